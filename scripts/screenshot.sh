#!/usr/bin/env bash
# Renders the real window under Xvfb and saves a screenshot.
#   scripts/screenshot.sh [BINARY] [OUTPUT.png] [SCALE]
# With CALCULATE=1 the start values are calculated (Enter) before the picture is taken.
set -euo pipefail
binary=${1:-build/app/korvalin}
output=${2:-docs/screenshot.png}
export QT_SCALE_FACTOR=${3:-1}
source "$(dirname "$0")/xvfb-window.sh"

start_xvfb 2200x1500
start_window "$binary"
sleep 1
if [ "${CALCULATE:-0}" = 1 ]; then
  xdotool windowfocus --sync "$window" key --window "$window" Return
  sleep 0.5
fi
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "wrote $output"
