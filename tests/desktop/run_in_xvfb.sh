#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, drawn by Mesa's software renderer (llvmpipe).
#   run_in_xvfb.sh COMMAND [ARGS...]
set -euo pipefail
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# xvfb-run -a takes the first display number without a lock file, so tests started at the same
# moment (here or in another checkout) can pick the same one: starting the search at a random
# number keeps them apart.
exec xvfb-run -a -n $((100 + RANDOM % 3000)) -s "-screen 0 1920x1080x24 -nolisten tcp" "$@"
