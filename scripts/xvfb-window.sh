# Sourced by the scripts that drive the real window: a private Xvfb display and the program's
# window on it.

# start_xvfb WIDTHxHEIGHT: starts Xvfb on a free-looking display, exports DISPLAY and stops the
# server (and the program, once started) when the calling script exits.
start_xvfb() {
  export DISPLAY=:$((90 + RANDOM % 100))
  Xvfb "$DISPLAY" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "${program:-}" "$xvfb" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "FAIL: Xvfb did not start on $DISPLAY" >&2
  return 1
}

# start_window BINARY: starts the program with the X11 platform and a neutral locale (further
# variables such as QT_SCALE_FACTOR pass through the environment), sets $program to its process
# and $window to its main window once that is shown.
start_window() {
  QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$1" &
  program=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^KorvalinUmwandlung$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "FAIL: window did not appear" >&2
    return 1
  fi
}
