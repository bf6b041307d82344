#!/usr/bin/env bash
# Starts the program on the display xrun.sh provides and checks that the desktop entry's
# StartupWMClass is the class part of the window's WM_CLASS, so docks and task switchers can tie
# the running window to its menu entry and icon.
#   tests/system/xrun.sh --screen 800x700 -- tests/system/check-wm-class.sh BINARY DESKTOP_ENTRY
set -euo pipefail
binary=$1
entry=$2
source "$(dirname "$0")/window.sh"

start_window "$binary"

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
