#!/usr/bin/env bash
# Sound latency and underruns in the window: the autopilot plays levels 1 to LEVEL under Xvfb with
# llvmpipe on 2 threads, paced at 60 frames per second, with SDL's dummy audio driver (a real
# audio thread calling the mixer on the clock, one buffer at a time). Each pickup press is the
# Space key put into SDL's event queue at a random moment of a frame. Prints the machine, the
# sound stats (see bench/README.md for what they time) and the frame stats.
#   bench/sound_latency.sh [BUILD_DIR [LEVEL [WxH]]]   (default build/release 1 1280x720)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
level=${2:-1}
size=${3:-1280x720}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
export BINROVIA_SOUND_STATS=1 XDG_CONFIG_HOME="$data/config"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
xvfb-run -a -n $((100 + RANDOM % 3000)) -s "-screen 0 1920x1080x24 -nolisten tcp" \
  "$build/binrovia" --data-dir "$data" --autoplay "$level" --window-size "$size" --frame-stats |
  grep -E "^(sound|frame) stats|level .* won"
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
