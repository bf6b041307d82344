# Sourced by the scripts that drive the real window: the program's window on the display that
# tests/system/xrun.sh started for them. Every wait below waits for the condition it names, with a
# deadline that only a broken run reaches.

if [ -z "${KORVALIN_XRUN_MARK:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "FAIL: not on a private display: run this under tests/system/xrun.sh" >&2
  exit 2
fi

# Seconds any one condition may take, generous so that a loaded machine does not fail a run.
window_deadline=${XRUN_DEADLINE:-60}

# Scratch space for captures; removed, and the program stopped, when the sourcing script exits.
window_dir=$(mktemp -d "${TMPDIR:-/tmp}/window.XXXXXX")
trap 'kill ${program:-} 2>/dev/null || true; rm -rf "$window_dir"' EXIT

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails after SECONDS.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# window_id: the program's main window once it is mapped, empty before.
window_id() {
  xdotool search --onlyvisible --name '^KorvalinUmwandlung$' 2>/dev/null | head -n 1
}

# window_painted: true once two captures of $window in a row are identical and show more than one
# colour, so every control has been drawn and nothing is still changing.
window_painted() {
  local capture=$window_dir/capture.ppm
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
  if ! wait_for "$window_deadline" eval 'window=$(window_id); [ -n "$window" ] || ! kill -0 "$program" 2>/dev/null'; then
    echo "FAIL: window did not appear on $DISPLAY" >&2
    return 1
  fi
  if [ -z "$window" ]; then
    echo "FAIL: the program ended before its window appeared on $DISPLAY" >&2
    xdpyinfo >/dev/null && echo "(the display answers xdpyinfo)" >&2
    return 1
  fi
  last_capture=""
  if ! wait_for "$window_deadline" window_painted; then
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
