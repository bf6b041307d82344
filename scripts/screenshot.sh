#!/usr/bin/env bash
# Renders the real window on a private X server (tests/system/xrun.sh) and saves a screenshot.
#   scripts/screenshot.sh [BINARY] [OUTPUT.png] [SCALE]
# With CALCULATE=1 the start values are calculated (Enter) before the picture is taken.
set -euo pipefail
here=$(dirname "$0")
# Runs itself again on a display of its own.
if [ -z "${KORVALIN_XRUN_MARK:-}" ]; then
  exec bash "$here/../tests/system/xrun.sh" --screen 2200x1500 -- bash "$0" "$@"
fi
binary=${1:-build/app/korvalin}
output=${2:-docs/screenshot.png}
export QT_SCALE_FACTOR=${3:-1}
source "$here/../tests/system/window.sh"

start_window "$binary"
if [ "${CALCULATE:-0}" = 1 ]; then
  before=$(import -window "$window" rgb:- | md5sum)
  xdotool windowfocus --sync "$window" key --window "$window" Return
  # The results change the picture; then wait until it holds still.
  if ! wait_for "$window_deadline" eval '[ "$(import -window "$window" rgb:- | md5sum)" != "$before" ]' ||
     ! wait_for "$window_deadline" window_painted; then
    echo "FAIL: the calculation did not show" >&2
    exit 1
  fi
fi
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "wrote $output"
