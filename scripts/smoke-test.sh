#!/usr/bin/env bash
# Starts the real program under Xvfb, types into it with X key events, calculates with Enter,
# takes a screenshot and closes it with Alt+C; fails unless it exits with code 0.
#   scripts/smoke-test.sh BINARY [SCREENSHOT.png]
set -euo pipefail
binary=$1
shot=${2:-smoke-test.png}
source "$(dirname "$0")/xvfb-window.sh"

# Share of lime pixels in the result field Rs1 (at 360,368, 137 x 28) of screenshot $1.
rs1_lime_share() {
  convert "$1" -crop 137x28+360+368 +repage -fuzz 25% -fill white -opaque '#00ff00' \
    -fill black +opaque white -format '%[fx:mean]' info:
}

# True once the window's screenshot shows lime digits in Rs1 on its black ground.
rs1_written() {
  import -window "$window" "$shot" && awk -v share="$(rs1_lime_share "$shot")" 'BEGIN { exit !(share > 0.02) }'
}

start_xvfb 1280x1024
start_window "$binary"
xdotool windowfocus --sync "$window"
if rs1_written; then
  echo "FAIL: Rs1 shows a result before any calculation" >&2
  exit 1
fi

# The focus starts in Rd1: replace 40 by 30, then calculate with Enter.
xdotool key --window "$window" ctrl+a
xdotool type --window "$window" --delay 30 "30"
xdotool key --window "$window" Return
if ! wait_for "$xvfb_deadline" rs1_written; then
  echo "FAIL: no result written into Rs1 (lime share $(rs1_lime_share "$shot"))" >&2
  exit 1
fi

xdotool key --window "$window" alt+c
if ! wait_for_exit "$xvfb_deadline"; then
  echo "FAIL: Alt+C did not close the window" >&2
  exit 1
fi
echo "exit code $status; screenshot $shot"
[ "$status" -eq 0 ]
