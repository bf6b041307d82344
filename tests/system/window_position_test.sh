#!/usr/bin/env bash
# The window on screens of every common scale: at scale 1 it stands at its designed place; at
# any scale its frame lies within the screen, moved up and left where the designed place would
# put part of it off the screen. Runs on the display and window manager its caller provides.
#   window_position_test.sh BINARY
set -euo pipefail
binary=$1
source "$(dirname "$0")/window.sh"

read -r screen_width screen_height < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
echo "screen ${screen_width}x${screen_height}"

# frame_geometry: "left top width height" of $window with the frame the window manager drew
# around it, in screen pixels.
frame_geometry() {
  local info extents
  info=$(xwininfo -id "$window")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p')
  local left right top bottom
  read -r left right top bottom <<<"${extents:-0 0 0 0}"
  local x y width height
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# frame_settled: true once the framed window has stood still between two looks; sets $geometry.
frame_settled() {
  local now
  now=$(frame_geometry 2>/dev/null) || return 1
  if [ "$now" != "${geometry:-}" ]; then
    geometry=$now
    return 1
  fi
}

failures=0
for scale in 1 1.25 1.5 2; do
  QT_SCALE_FACTOR=$scale start_window "$binary"
  geometry=""
  if ! wait_for "$window_deadline" frame_settled; then
    echo "FAIL: scale $scale: the window's frame did not settle" >&2
    exit 1
  fi
  read -r left top width height <<<"$geometry"
  verdict=ok
  # The title bar stays reachable: the frame's top and left edges lie on the screen. A frame that
  # fits lies within the screen; one larger than the screen starts at its edge.
  for axis in "$left $width $screen_width" "$top $height $screen_height"; do
    read -r start length room <<<"$axis"
    if [ "$start" -lt 0 ] || { [ "$length" -le "$room" ] && [ $((start + length)) -gt "$room" ]; } ||
       { [ "$length" -gt "$room" ] && [ "$start" -ne 0 ]; }; then
      verdict="FAIL: off the screen"
    fi
  done
  if [ "$scale" = 1 ] && [ "$left $top" != "337 117" ]; then
    verdict="FAIL: not at the designed place 337 117"
  fi
  echo "scale $scale: frame ${width}x${height} at $left,$top: $verdict"
  [ "$verdict" = ok ] || failures=$((failures + 1))
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 || kill "$program"
  wait_for_exit "$window_deadline" || kill "$program"
done
[ "$failures" -eq 0 ]
