#!/bin/sh
# Runs a command on a private X display with a window manager:
#   tests/win32/xrun_placeholder.sh COMMAND [ARGUMENTS...]
# Xvfb picks a free display itself (-displayfd) and never resets (-noreset: a client connecting
# while the server resets after its last client left would fail). A stand-in until the project's
# one X runner takes over the registration.
set -eu
dir=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT INT TERM
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
number=""
read -r number <"$dir/display" || true
if [ -z "$number" ]; then
  echo "xrun: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
DISPLAY=:$number
export DISPLAY
openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm=$!
# The window manager has taken over once it owns the screen's WM selection.
end=$(($(date +%s) + 60))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  if [ "$(date +%s)" -ge "$end" ]; then
    echo "xrun: openbox did not start" >&2
    cat "$dir/openbox.log" >&2
    exit 1
  fi
  sleep 0.05
done
"$@"
