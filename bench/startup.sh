#!/usr/bin/env bash
# Compares start-up of the real window with an empty Qt widget and with that widget showing one
# label: median time to first paint and
# median peak memory over RUNS alternating runs of each.
#   bench/startup.sh [build/bench/startup_bench] [RUNS]
set -euo pipefail
binary=${1:-build/bench/startup_bench}
runs=${2:-25}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for _ in $(seq "$runs"); do
  "$binary" form 2>/dev/null >>"$tmp/form"
  "$binary" bare 2>/dev/null >>"$tmp/bare"
  "$binary" text 2>/dev/null >>"$tmp/text"
done
median() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for kind in form bare text; do
  printf '%-5s first paint %8s ms   peak RSS %8s kB\n' "$kind" "$(median first_paint_ms "$tmp/$kind")" \
    "$(median peak_rss_kb "$tmp/$kind")"
done
for base in bare text; do
  awk -v ft="$(median first_paint_ms "$tmp/form")" -v bt="$(median first_paint_ms "$tmp/$base")" \
      -v fm="$(median peak_rss_kb "$tmp/form")" -v bm="$(median peak_rss_kb "$tmp/$base")" -v base="$base" \
      'BEGIN { printf "form / %s: first paint %.3f, peak RSS %.3f (platform %s)\n", base, ft / bt, fm / bm, ENVIRON["QT_QPA_PLATFORM"] }'
done
