#!/usr/bin/env bash
# Sound latency and buffer regularity in the window: the autopilot plays level 1 under Xvfb with
# llvmpipe on 2 threads, paced at 60 frames per second, with SDL's dummy audio driver (a real
# audio thread pulling buffers on the clock). Prints the sound stats (pickup press to the mixer
# and to its first mixed buffer; the longest gap between two buffers) and the frame stats.
#   bench/sound_latency.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
export BINROVIA_SOUND_STATS=1 XDG_CONFIG_HOME="$data/config"
xvfb-run -a -n $((100 + RANDOM % 3000)) -s "-screen 0 1920x1080x24 -nolisten tcp" \
  "$build/binrovia" --data-dir "$data" --autoplay 1 --frame-stats | grep -E "^(sound|frame) stats"
