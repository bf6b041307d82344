#!/usr/bin/env bash
# Writes the table of console-tool calls that scripts/compare-cross-tools.sh sends through every
# build of the tool, one call a line ("LOCALE|ARGUMENT|..."), to stdout: the table part of that
# script, run on its own.
set -euo pipefail
script=$(dirname "$0")/../../scripts/compare-cross-tools.sh
table=$(sed -n '/^cases=()$/,/^locales=(/p' "$script" | sed '$d')
[ -n "$table" ] || { echo "$0: no table found in $script" >&2; exit 1; }
eval "$table"
printf '%s\n' "${cases[@]}"
