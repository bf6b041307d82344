#!/usr/bin/env bash
# Start-up of the real window against a bare Qt widget and one with a single label, from exec to
# the first frame with every child painted: RUNS alternating runs of each, first on the offscreen
# platform, then on a private X server (tests/system/xrun.sh).
#   bench/startup.sh [build/bench/startup_bench] [RUNS]
set -euo pipefail
binary=${1:-build/bench/startup_bench}
runs=${2:-25}

# Both platforms see the same neutral locale and no accessibility bridge.
export LANG=C.UTF-8
unset LC_ALL QT_LINUX_ACCESSIBILITY_ALWAYS_ON

QT_QPA_PLATFORM=offscreen "$binary" "$runs"
echo
QT_QPA_PLATFORM=xcb bash "$(dirname "$0")/../tests/system/xrun.sh" --screen 1280x1024 -- "$binary" "$runs"
