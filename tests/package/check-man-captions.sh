#!/usr/bin/env bash
# Checks that a manual page, rendered as a terminal shows it, names each caption exactly: as a whole
# word sequence, letter for letter. A misspelt caption can still be valid roff, so the lint does
# not catch it.
#   tests/package/check-man-captions.sh PAGE CAPTION...
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: tests/package/check-man-captions.sh PAGE CAPTION..." >&2
  exit 2
fi
page=$1
shift

# UTF-8 for the rendering and for sed and grep, so "ß" is one letter; the overstrikes that mark
# bold and underlined text are dropped.
export LC_ALL=C.UTF-8
rendered=$(mandoc -Tutf8 "$page" | sed 's/.\x08//g')

missing=0
for caption in "$@"; do
  if ! grep -qwF -- "$caption" <<<"$rendered"; then
    echo "$page: caption '$caption' not found in the rendered page" >&2
    missing=1
  fi
done
exit "$missing"
