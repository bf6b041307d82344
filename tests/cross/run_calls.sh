#!/usr/bin/env bash
# Runs every call of a table (tests/cross/calls.txt) through korvalin-calc and writes a transcript:
# for each call its table line, then stdout, stderr and exit code exactly as the tool wrote them.
#
#   tests/cross/run_calls.sh [--expect EXPECTED] TABLE TRANSCRIPT [RUNNER...] TOOL
#
# RUNNER starts a tool built for another machine (qemu-aarch64 -L ..., scripts/wine-run.sh
# PREFIX). With --expect the transcript must be EXPECTED byte for byte; otherwise the differences
# are shown and the exit code is 1. A Windows tool (TOOL.exe) ends its lines with CR LF: that is
# the one difference taken out, as LF.
set -euo pipefail

expect=
if [ "${1:-}" = --expect ]; then
  expect=$2
  shift 2
fi
if [ "$#" -lt 3 ]; then
  echo "usage: $0 [--expect EXPECTED] TABLE TRANSCRIPT [RUNNER...] TOOL" >&2
  exit 2
fi
table=$1
transcript=$2
shift 2
command=("$@")
tool=${command[$#-1]}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wine stops its services when the last Windows program ends and starts them anew, a second or
# more, for the next one: keep the server of the runner's prefix (scripts/wine-run.sh PREFIX) and
# so the services up while the table runs. The calls still run one at a time, because programs
# running at once share one set of regional settings.
if [[ $tool == *.exe ]]; then
  "${command[@]}" --version >/dev/null # creates the prefix on first use
  WINEPREFIX=$(cd "${command[1]}" && pwd)
  export WINEPREFIX
  wineserver -w
  wineserver -p
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fi

# Writes FILE as it is, and says so when it does not end with a newline.
write_output() {
  if [[ $tool == *.exe ]]; then
    sed -i 's/\r$//' "$1"
  fi
  cat "$1"
  if [ -s "$1" ] && [ -n "$(tail -c 1 "$1")" ]; then
    printf '\n\\ no newline at end\n'
  fi
}

calls=0
: >"$transcript"
while IFS= read -r line || [ -n "$line" ]; do
  case $line in '' | '#'*) continue ;; esac
  words=()
  input=
  if [[ $line == *' <<< '* ]]; then
    eval "words=(${line%% <<< *})"
    eval "input=${line#* <<< }"
  else
    eval "words=($line)"
  fi
  printf '%s' "$input" >"$work/stdin"
  for attempt in 1 2 3; do
    status=0
    env -u LC_ALL -u LC_NUMERIC LANG="${words[0]}" "${command[@]}" "${words[@]:1}" \
      <"$work/stdin" >"$work/stdout" 2>"$work/stderr" || status=$?
    # The tool never fails without saying why. A silent failure under a runner is the runner's:
    # wine now and then (seen once in CI) ends a program with 1 before it has run. Starting the
    # same call again tells that apart from a fault of the tool, which would repeat.
    if ((${#command[@]} == 1 || status == 0)) || [ -s "$work/stdout" ] || [ -s "$work/stderr" ]; then
      break
    fi
    echo "run_calls: ${command[0]} ended \"$line\" silently with $status (start $attempt)" >&2
  done
  {
    printf '=== %s\n--- stdout\n' "$line"
    write_output "$work/stdout"
    printf -- '--- stderr\n'
    write_output "$work/stderr"
    printf -- '--- exit %d\n' "$status"
  } >>"$transcript"
  calls=$((calls + 1))
done <"$table"

if [ -z "$expect" ]; then
  echo "run_calls: $calls calls through $tool written to $transcript"
elif cmp -s "$expect" "$transcript"; then
  echo "run_calls: $tool writes $expect byte for byte in all $calls calls"
else
  echo "run_calls: $tool differs from $expect ($transcript):"
  diff -u "$expect" "$transcript" | head -n 60
  exit 1
fi
