#!/usr/bin/env bash
# The window on screens of every common scale: at scale 1 it stands at its designed place; at
# any scale its frame lies within the screen, moved up and left where the designed place would
# put part of it off the screen. Runs on the display and window manager its caller provides.
#   window_position_test.sh BINARY
set -euo pipefail
binary=$1
deadline=60

read -r screen_width screen_height < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
echo "screen ${screen_width}x${screen_height}"

# frame_geometry WINDOW: "left top width height" of the window with the frame the window manager
# drew around it, in screen pixels.
frame_geometry() {
  local info extents
  info=$(xwininfo -id "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p')
  local left right top bottom
  read -r left right top bottom <<<"${extents:-0 0 0 0}"
  local x y width height
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

window_id() {
  { xdotool search --onlyvisible --name '^KorvalinUmwandlung$' 2>/dev/null || true; } | head -n 1
}

failures=0
for scale in 1 1.25 1.5 2; do
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale LANG=C.UTF-8 "$binary" &
  program=$!
  window=""
  end=$((SECONDS + deadline))
  # The window counts once it is mapped and framed, and has stopped moving.
  previous=""
  while :; do
    window=$(window_id)
    if [ -n "$window" ]; then
      geometry=$(frame_geometry "$window" 2>/dev/null || true)
      [ -n "$geometry" ] && [ "$geometry" = "$previous" ] && break
      previous=$geometry
    fi
    if [ "$SECONDS" -ge "$end" ] || ! kill -0 "$program" 2>/dev/null; then
      echo "FAIL: scale $scale: no window" >&2
      kill "$program" 2>/dev/null || true
      exit 1
    fi
    sleep 0.2
  done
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
  wait "$program" || true
done
[ "$failures" -eq 0 ]
