#!/usr/bin/env bash
# Starts the program on a private Xvfb display and checks that the desktop entry's StartupWMClass
# is the class part of the window's WM_CLASS, so docks and task switchers can tie the running
# window to its menu entry and icon.
#   scripts/check-wm-class.sh BINARY DESKTOP_ENTRY
set -euo pipefail
binary=$1
entry=$2

# Xvfb picks a free display itself and writes its number into the pipe.
exec {display_fd}< <(Xvfb -displayfd 1 -screen 0 800x700x24 -nolisten tcp 2>/dev/null & echo "xvfb $!"; wait)
read -r _ xvfb <&"$display_fd"
program=""
trap 'kill $program $xvfb 2>/dev/null || true' EXIT
read -r -t 30 number <&"$display_fd" || { echo "FAIL: Xvfb reported no display" >&2; exit 1; }
export DISPLAY=:$number

QT_QPA_PLATFORM=xcb "$binary" &
program=$!
window=""
for _ in $(seq 150); do
  window=$(xdotool search --name '^KorvalinUmwandlung$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || { echo "FAIL: the program ended before its window appeared" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: window did not appear" >&2; exit 1; }

wm_class=$(xprop -id "$window" WM_CLASS)
echo "$wm_class"
# WM_CLASS(STRING) = "instance", "Class"
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
echo "StartupWMClass=$startup_class"
if [ -z "$class" ] || [ "$class" != "$startup_class" ]; then
  echo "FAIL: the window's class '$class' is not the entry's StartupWMClass '$startup_class'" >&2
  exit 1
fi
echo "window class matches the desktop entry"
