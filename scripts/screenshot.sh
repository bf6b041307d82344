#!/usr/bin/env bash
# Renders the real window under Xvfb and saves a screenshot.
#   scripts/screenshot.sh [BINARY] [OUTPUT.png] [SCALE]
# With CALCULATE=1 the start values are calculated (Enter) before the picture is taken.
set -euo pipefail
binary=${1:-build/app/korvalin}
output=${2:-docs/screenshot.png}
scale=${3:-1}
display=:$((90 + RANDOM % 9))

Xvfb "$display" -screen 0 2200x1500x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "${program:-}" "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale LANG=C.UTF-8 "$binary" &
program=$!
window=""
for _ in $(seq 100); do
  window=$(DISPLAY=$display xdotool search --name '^KorvalinUmwandlung$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "window did not appear" >&2; exit 1; }
sleep 1
if [ "${CALCULATE:-0}" = 1 ]; then
  DISPLAY=$display xdotool windowfocus --sync "$window" key --window "$window" Return
  sleep 0.5
fi
mkdir -p "$(dirname "$output")"
DISPLAY=$display import -window "$window" "$output"
echo "wrote $output"
