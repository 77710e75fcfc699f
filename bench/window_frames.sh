#!/usr/bin/env bash
# The window's frame times: the gameplay scene with the truck driving (the autopilot at the
# wheel) at 1280x720 under Xvfb, Mesa's llvmpipe limited to 2 threads, read from --frame-stats;
# then the time from start to the first drawn frame from the start-up scene.
#   bench/window_frames.sh [BINROVIA] [CPUS]
# BINROVIA defaults to build/release/binrovia; CPUS (taskset's list, default 2,3,4) holds the
# game and its two rendering threads. Targets: median < 10 ms, p99 < 16.7 ms, draw calls < 150,
# first frame < 300 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binrovia=${1:-$here/build/release/binrovia}
cpus=${2:-2,3,4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/drive.cfg" <<'CFG'
set levels 1
scene gameplay
frames 2
click /gameplay/ui/selectcarcontrol/accelero
seconds 1
autopilot on
seconds 20
CFG
export LP_NUM_THREADS=2
run() { "$here/tests/desktop/run_in_xvfb.sh" taskset -c "$cpus" "$binrovia" "$@"; }
# Other work on the machine slows the window's frames: the figures go with the load they ran at.
load() { cut -d' ' -f1 /proc/loadavg; }
echo "machine:     $(nproc) cores, load $(load) (the last minute's average) at the start"
echo "driving:     $(run --data-dir "$work/drive" --exec "$work/drive.cfg" --frame-stats | grep '^frame stats')"
echo "start-up:    $(run --data-dir "$work/start" --frames 30 --frame-stats | grep '^frame stats')"
echo "machine:     load $(load) at the end"
