# Sourced by the scripts that drive the real window: a private Xvfb display and the program's
# window on it. Every wait below waits for the condition it names, with a deadline that only a
# broken run reaches.

# Seconds any one condition may take, generous so that a loaded machine does not fail a run.
xvfb_deadline=${XVFB_DEADLINE:-60}

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails after SECONDS.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# start_xvfb WIDTHxHEIGHT: starts Xvfb on a display the server itself finds free (-displayfd, so
# neither another test nor any other X server on the machine can collide with it), exports
# DISPLAY and stops the server (and the program, once started) when the calling script exits.
start_xvfb() {
  xvfb_dir=$(mktemp -d)
  trap 'kill ${program:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$xvfb_dir"' EXIT
  mkfifo "$xvfb_dir/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$xvfb_dir/display" >"$xvfb_dir/log" 2>&1 &
  xvfb=$!
  # The server writes its display number once it accepts connections; end of file means it died.
  local number=""
  read -r -t "$xvfb_deadline" number <"$xvfb_dir/display" || true
  if [ -z "$number" ]; then
    echo "FAIL: Xvfb did not start" >&2
    cat "$xvfb_dir/log" >&2
    return 1
  fi
  export DISPLAY=:$number
}

# window_id: the program's main window once it is mapped, empty before.
window_id() {
  xdotool search --onlyvisible --name '^KorvalinUmwandlung$' 2>/dev/null | head -n 1
}

# window_painted: true once two captures of $window in a row are identical and show more than one
# colour, so every control has been drawn and nothing is still changing.
window_painted() {
  local capture=$xvfb_dir/capture.ppm
  import -window "$window" "$capture" 2>/dev/null || return 1
  local sum
  sum=$(md5sum <"$capture")
  if [ "$sum" != "${last_capture:-}" ]; then
    last_capture=$sum
    return 1
  fi
  [ "$(convert "$capture" -format '%k' info:)" -gt 1 ]
}

# start_window BINARY: starts the program with the X11 platform and a neutral locale (further
# variables such as QT_SCALE_FACTOR pass through the environment), sets $program to its process
# and $window to its main window once that is shown and painted.
start_window() {
  QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$1" &
  program=$!
  window=""
  if ! wait_for "$xvfb_deadline" eval 'window=$(window_id); [ -n "$window" ]'; then
    echo "FAIL: window did not appear" >&2
    return 1
  fi
  last_capture=""
  if ! wait_for "$xvfb_deadline" window_painted; then
    echo "FAIL: window was not painted" >&2
    return 1
  fi
}

# wait_for_exit SECONDS: waits until $program has ended and sets $status to its exit code;
# fails if it is still running after SECONDS.
wait_for_exit() {
  if ! wait_for "$1" eval '! kill -0 "$program" 2>/dev/null'; then
    return 1
  fi
  status=0
  wait "$program" || status=$?
}
