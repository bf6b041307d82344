#!/usr/bin/env bash
# Writes the console-tool calls of tests/cross/calls.txt, which every build of the tool must answer
# alike, one call a line ("LOCALE|ARGUMENT|..."), to stdout. Calls that read stdin, and calls with
# a "|" or a line break in an argument, have no line of this form and are left out.
set -euo pipefail
calls=$(dirname "$0")/../cross/calls.txt
count=0
while IFS= read -r line || [ -n "$line" ]; do
  case $line in '' | '#'*) continue ;; esac
  [[ $line == *' <<< '* ]] && continue
  # The file is the project's own, in bash's quoting ($'\t40', ''), which eval reads back.
  eval "words=($line)"
  joined=$(IFS='|'; printf '%s' "${words[*]}")
  for word in "${words[@]}"; do
    [[ $word == *'|'* || $word == *$'\n'* ]] && continue 2
  done
  printf '%s\n' "$joined"
  count=$((count + 1))
done <"$calls"
[ "$count" -gt 0 ] || { echo "$0: no calls in $calls" >&2; exit 1; }
