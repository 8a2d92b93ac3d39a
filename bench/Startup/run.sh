#!/usr/bin/env bash
# Measures the game's start-up on the release build under a private Xvfb (1280 x 1024):
# launch to the first window mapped, to the title accepting taps, resident memory at the
# title, each beside /bin/true's start in the same run.
#   bench/Startup/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/setup
cmake --preset release >/dev/null
cmake --build --preset release --target StartupBench zelmora >/dev/null
disp=:$((90 + RANDOM % 100))
Xvfb $disp -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 & xpid=$!
trap 'kill $xpid 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$disp build/release/bench/Startup/StartupBench "$@"
