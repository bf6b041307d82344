#!/usr/bin/env bash
# Runs one command on a private X server: the one way every test here, and every script that
# shows the real window, gets a display.
#   tests/system/xrun.sh [--screen WIDTHxHEIGHT] [--wm] [--a11y] -- COMMAND [ARGUMENT...]
#
# The server is Xvfb (screen 1280x1024 at 24 bits unless --screen says otherwise). It picks a free
# display itself (-displayfd), so it collides neither with another test nor with any X server on
# the machine; DISPLAY names it for COMMAND. It never resets (-noreset): by default a server resets
# whenever its last client leaves, and a client connecting during that reset is refused.
#   --wm    openbox manages the windows; COMMAND starts once it has announced itself on the root
#           window.
#   --a11y  a private D-Bus session (DBUS_SESSION_BUS_ADDRESS), in which the accessibility bus
#           already runs: neither COMMAND nor the program it starts touches the user's session.
#
# Exits with COMMAND's exit code and, when that is not 0, prints the server's log (and the window
# manager's and the bus's). Everything started here is stopped when COMMAND ends, and when the
# runner is interrupted or terminated.
set -euo pipefail

usage() {
  echo "usage: tests/system/xrun.sh [--screen WIDTHxHEIGHT] [--wm] [--a11y] -- COMMAND [ARGUMENT...]" >&2
  exit 2
}

screen=1280x1024
with_wm=false
with_a11y=false
while [ $# -gt 0 ]; do
  case $1 in
    --screen)
      [ $# -ge 2 ] || usage
      screen=$2
      shift 2
      ;;
    --screen=*)
      screen=${1#--screen=}
      shift
      ;;
    --wm) with_wm=true; shift ;;
    --a11y) with_a11y=true; shift ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
[ $# -gt 0 ] || usage
[[ $screen =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || usage

# Seconds any one condition may take, generous so that a loaded machine does not fail a run.
deadline=${XRUN_DEADLINE:-60}

work=$(mktemp -d "${TMPDIR:-/tmp}/xrun.XXXXXX")
# Every process started here leads a process group of its own, which takes along what it starts
# in turn; the groups are stopped in reverse order, COMMAND's first, the server's last.
groups=()
declare -A pids=()  # the helpers' process ids by name: xvfb, bus, wm
# Each process started here inherits this mark, also the ones a started program leaves behind in a
# session or process group of their own (services the bus starts on demand).
export KORVALIN_XRUN_MARK=$work

# start_group NAME COMMAND...: starts COMMAND in the background as the leader of a new session
# (and so process group), its output into $work/NAME.log, descriptor 3 into $work/NAME if that
# is a pipe; $started is its process id.
start_group() {
  local name=$1
  shift
  if [ -p "$work/$name" ]; then
    setsid "$@" 3>"$work/$name" >"$work/$name.log" 2>&1 </dev/null &
  else
    setsid "$@" >"$work/$name.log" 2>&1 </dev/null &
  fi
  started=$!
  groups+=("$started")
  pids[$name]=$started
}

# stop_group GROUP: asks every process of GROUP to end, and kills what has not ended after a
# few seconds.
stop_group() {
  kill -TERM -- "-$1" 2>/dev/null || return 0
  local end=$((SECONDS + 5))
  while kill -0 -- "-$1" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do
    sleep 0.05
  done
  kill -KILL -- "-$1" 2>/dev/null || true
}

# marked_processes: processes that carry this run's mark (read with builtins only, so the search
# starts no marked process itself).
marked_processes() {
  local entry variable
  local -a environment
  for entry in /proc/[0-9]*; do
    mapfile -d '' environment 2>/dev/null <"$entry/environ" || continue
    for variable in "${environment[@]}"; do
      if [ "$variable" = "KORVALIN_XRUN_MARK=$work" ]; then
        echo "${entry#/proc/}"
        break
      fi
    done
  done
}

stop_everything() {
  local index alive end
  # One after the other, so that no client sees its server go first.
  for ((index = ${#groups[@]} - 1; index >= 0; index--)); do
    stop_group "${groups[index]}"
  done
  # Whatever left its group ends with what it served; what has not ended by now is killed.
  alive=$(marked_processes)
  if [ -n "$alive" ]; then
    # shellcheck disable=SC2086
    kill -TERM $alive 2>/dev/null || true
    end=$((SECONDS + 5))
    while alive=$(marked_processes) && [ -n "$alive" ] && [ "$SECONDS" -lt "$end" ]; do
      sleep 0.05
    done
    # shellcheck disable=SC2086
    [ -z "$alive" ] || kill -KILL $alive 2>/dev/null || true
  fi
  wait 2>/dev/null || true
}

show_logs() {
  local log
  for log in xvfb wm bus; do
    if [ -s "$work/$log.log" ]; then
      echo "--- xrun: $log log (DISPLAY=${DISPLAY:-none}) ---" >&2
      cat "$work/$log.log" >&2
    fi
  done
}

# report_early_ends: names each process started here that ended before it was stopped, with its
# exit status (128 + N: killed by signal N), so that a server that died is told from a test that
# failed.
report_early_ends() {
  local name pid code
  for name in "${!pids[@]}"; do
    pid=${pids[$name]}
    if ! kill -0 "$pid" 2>/dev/null; then
      code=0
      wait "$pid" 2>/dev/null || code=$?
      echo "xrun: $name ended before the command did, exit status $code" >&2
    fi
  done
}

finish() {
  local status=$1
  trap - EXIT INT TERM HUP
  [ "$status" -eq 0 ] || report_early_ends
  stop_everything
  [ "$status" -eq 0 ] || show_logs
  rm -rf "$work"
  exit "$status"
}
trap 'finish $?' EXIT
trap 'finish 130' INT
trap 'finish 143' TERM
trap 'finish 129' HUP

fail() {
  echo "xrun: $*" >&2
  exit 1
}

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails after SECONDS.
wait_until() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# --- The X server ---------------------------------------------------------------------------------
mkfifo "$work/xvfb"
start_group xvfb Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${screen}x24"
# The server writes its display number once it accepts connections; end of file means it died.
number=""
read -r -t "$deadline" number <"$work/xvfb" || true
[ -n "$number" ] || fail "Xvfb did not start"
export DISPLAY=:$number
unset WAYLAND_DISPLAY

# --- The private D-Bus session and its accessibility bus -------------------------------------------
if $with_a11y; then
  mkfifo "$work/bus"
  start_group bus dbus-daemon --session --nofork --nopidfile --print-address=3
  address=""
  read -r -t "$deadline" address <"$work/bus" || true
  [ -n "$address" ] || fail "the D-Bus session did not start"
  export DBUS_SESSION_BUS_ADDRESS=$address
  # The bus starts the accessibility bus launcher on the first question for its address, and
  # answers once the accessibility bus runs.
  dbus-send --session --print-reply --reply-timeout=$((deadline * 1000)) --dest=org.a11y.Bus \
    /org/a11y/bus org.a11y.Bus.GetAddress >"$work/a11y-address" 2>>"$work/bus.log" ||
    fail "the accessibility bus did not start"
fi

# --- The window manager ----------------------------------------------------------------------------
wm_announced() {
  kill -0 "$wm" 2>/dev/null || fail "openbox ended before it managed the screen"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
if $with_wm; then
  start_group wm openbox --sm-disable
  wm=$started
  wait_until "$deadline" wm_announced || fail "openbox did not announce itself on $DISPLAY"
fi

# --- The command -----------------------------------------------------------------------------------
# In a group of its own too, so that what it leaves running is stopped with it; its input stays
# the runner's.
setsid "$@" <&0 &
command_pid=$!
groups+=("$command_pid")
status=0
wait "$command_pid" || status=$?
exit "$status"
