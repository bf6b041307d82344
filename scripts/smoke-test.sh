#!/usr/bin/env bash
# Starts the real program under Xvfb, types into it with X key events, calculates with Enter,
# takes a screenshot and closes it with Alt+C; fails unless it exits with code 0.
#   scripts/smoke-test.sh BINARY [SCREENSHOT.png]
set -euo pipefail
binary=$1
shot=${2:-smoke-test.png}
source "$(dirname "$0")/xvfb-window.sh"

start_xvfb 1280x1024
start_window "$binary"
sleep 0.5
xdotool windowfocus --sync "$window"

# The focus starts in Rd1: replace 40 by 30, then calculate with Enter.
xdotool key --window "$window" ctrl+a
xdotool type --window "$window" --delay 30 "30"
xdotool key --window "$window" Return
sleep 0.5
import -window "$window" "$shot"
# The result field Rs1 (at 360,368, 137 x 28) must now hold lime digits on its black ground.
lime=$(convert "$shot" -crop 137x28+360+368 +repage -fuzz 25% -fill white -opaque '#00ff00' \
       -fill black +opaque white -format '%[fx:mean]' info:)
if ! awk -v share="$lime" 'BEGIN { exit !(share > 0.02) }'; then
  echo "FAIL: no result written into Rs1 (lime share $lime)" >&2
  exit 1
fi

xdotool key --window "$window" alt+c
status=0
for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then
  echo "FAIL: Alt+C did not close the window" >&2
  exit 1
fi
wait "$program" || status=$?
echo "exit code $status; screenshot $shot"
[ "$status" -eq 0 ]
