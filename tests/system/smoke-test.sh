#!/usr/bin/env bash
# Starts the real program on the display xrun.sh provides, types into it with X key events,
# calculates with Enter, takes a screenshot and closes it with Alt+C; fails unless it exits with
# code 0.
#   tests/system/xrun.sh --screen 1280x1024 -- tests/system/smoke-test.sh BINARY [SCREENSHOT.png]
set -euo pipefail
binary=$1
shot=${2:-smoke-test.png}
source "$(dirname "$0")/window.sh"

# Share of lime pixels in the result field Rs1 (at 360,368, 137 x 28) of screenshot $1.
rs1_lime_share() {
  convert "$1" -crop 137x28+360+368 +repage -fuzz 25% -fill white -opaque '#00ff00' \
    -fill black +opaque white -format '%[fx:mean]' info:
}

# True once the window's screenshot shows lime digits in Rs1 on its black ground.
rs1_written() {
  import -window "$window" "$shot" && awk -v share="$(rs1_lime_share "$shot")" 'BEGIN { exit !(share > 0.02) }'
}

start_window "$binary"
xdotool windowfocus --sync "$window"
if rs1_written; then
  echo "FAIL: Rs1 shows a result before any calculation" >&2
  exit 1
fi

# The focus starts in Rd1 with its text selected: typing 30 replaces 40. Calculate with Enter.
xdotool type --window "$window" --delay 30 "30"
xdotool key --window "$window" Return
if ! wait_for "$window_deadline" rs1_written; then
  echo "FAIL: no result written into Rs1 (lime share $(rs1_lime_share "$shot"))" >&2
  exit 1
fi
# Rd1 (56,360, 145 x 28) shows two digits, not the four of «4030»: the width of its dark text
# inside the frame, caret included, stays well under that of four digits.
rd1_text_width=$(convert "$shot" -crop 137x18+60+365 +repage -threshold 50% -negate -trim -format '%w' info:)
if [ "$rd1_text_width" -ge 28 ]; then
  echo "FAIL: typing at start did not replace Rd1 (text $rd1_text_width px wide)" >&2
  exit 1
fi

# Wide results: Rd 40000/60000/20000 give Rs1 «20000.0000000000» and Rs2 «10000.0000000000»,
# both wider than their fields. Shown from their first digit, the two fields differ; scrolled to
# their ends, both would show the same «0000.0000000000».
convert "$shot" -crop 137x28+360+368 +repage "$shot.first.png"
xdotool key --window "$window" shift+Tab Tab  # out of Rd1 and back: its text is selected again
xdotool type --window "$window" --delay 20 "40000"
xdotool key --window "$window" Tab
xdotool type --window "$window" --delay 20 "60000"
xdotool key --window "$window" Tab
xdotool type --window "$window" --delay 20 "20000"
xdotool key --window "$window" Return
fields_differ() {
  import -window "$window" "$shot" || return 1
  convert "$shot" -crop 137x28+360+368 +repage "$shot.rs1.png" || return 1
  convert "$shot" -crop 137x28+360+400 +repage "$shot.rs2.png" || return 1
  # the new results are there (Rs1 changed) and they are told apart
  [ "$(compare -metric AE "$shot.rs1.png" "$shot.first.png" null: 2>&1 || true)" != 0 ] &&
  [ "$(compare -metric AE "$shot.rs1.png" "$shot.rs2.png" null: 2>&1 || true)" != 0 ]
}
if ! wait_for "$window_deadline" fields_differ; then
  echo "FAIL: Rs1 and Rs2 of 20000 and 10000 look the same: leading digits hidden" >&2
  exit 1
fi
rm -f "$shot.rs1.png" "$shot.rs2.png" "$shot.first.png"

xdotool key --window "$window" alt+c
if ! wait_for_exit "$window_deadline"; then
  echo "FAIL: Alt+C did not close the window" >&2
  exit 1
fi
echo "exit code $status; screenshot $shot"
[ "$status" -eq 0 ]
