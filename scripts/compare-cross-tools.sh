#!/usr/bin/env bash
# Runs one table of console-tool calls through korvalin-calc built for this machine, for arm64
# Linux (under qemu) and for Windows (under wine), and compares what each writes byte for byte:
# stdout, stderr and exit code. Windows ends its lines with CR LF; that is the only difference
# taken out before comparing.
#
#   scripts/compare-cross-tools.sh --native build/cli/korvalin-calc \
#       --arm64 build-arm64/cli/korvalin-calc --windows build-windows/cli/korvalin-calc.exe
#
# The first tool given is the reference. The table holds the documented cases, magnitudes from
# milliohms to far beyond 10 GΩ, values next to every power of ten, and a few hundred field texts
# from a fixed pseudo-random sequence (the same on every machine). Transcripts and differences are
# kept in --work (default: a fresh temporary directory).
set -euo pipefail

script_dir=$(cd "$(dirname "$0")" && pwd)
arm64_root=${KORVALIN_ARM64_ROOT:-/usr/aarch64-linux-gnu}
work=
tool_names=()
tool_paths=()

usage() {
  echo "usage: $0 [--native TOOL] [--arm64 TOOL] [--windows TOOL.exe] [--work DIR]" >&2
  exit 2
}

while [ "$#" -gt 0 ]; do
  case $1 in
    --native | --arm64 | --windows)
      [ "$#" -ge 2 ] || usage
      [ -x "$2" ] || { echo "$0: no program at $2" >&2; exit 1; }
      tool_names+=("${1#--}")
      tool_paths+=("$(cd "$(dirname "$2")" && pwd)/$(basename "$2")")
      shift 2
      ;;
    --work)
      [ "$#" -ge 2 ] || usage
      work=$2
      shift 2
      ;;
    *) usage ;;
  esac
done
[ "${#tool_names[@]}" -ge 2 ] || usage
if [ -z "$work" ]; then
  work=$(mktemp -d)
else
  rm -rf "$work" && mkdir -p "$work"
fi

# ---------------------------------------------------------------------------------------------
# The table: one call per entry, "LOCALE|ARGUMENT|ARGUMENT|...". LOCALE is the LANG the tool runs
# in (its regional decimal separator: "." in C.UTF-8, "," in de_DE.UTF-8).
cases=()
add() { cases+=("$1"); }

# The documented examples of the calculation and of reading numbers.
add "C.UTF-8|delta-to-star|40|60|20"
add "C.UTF-8|delta-to-star|40|60|20|10|20"
add "C.UTF-8|star-to-delta|20|10|5"
add "C.UTF-8|star-to-delta|20|10|6.6666666666666667"
add "C.UTF-8|delta-to-star|0|0|0"
add "C.UTF-8|delta-to-star|1|-1|0"
add "C.UTF-8|delta-to-star|10|10|-5"
add "C.UTF-8|star-to-delta|20|0|5"
add "C.UTF-8|star-to-delta|0|0|5"
add "C.UTF-8|delta-to-star|40|60|20|10|"
add "C.UTF-8|star-to-delta|20|-10|5|0|5"
add "C.UTF-8|delta-to-star|40|abc|20"
add "C.UTF-8|delta-to-star|1e10|1e10|1e10"
add "C.UTF-8|delta-to-star|10000000000|10000000000|10000000000|1|1"
add "C.UTF-8|delta-to-star|  40 |60|20"
add $'C.UTF-8|delta-to-star|\t40|60|20'
add "C.UTF-8|delta-to-star|.|1|2"
add "C.UTF-8|delta-to-star|-.|1|2"
add "C.UTF-8|delta-to-star|1e3|1E+3|1e"
add "C.UTF-8|delta-to-star|1e+|1|1"
add "C.UTF-8|delta-to-star|e3|1|1"
add "C.UTF-8|delta-to-star|1e3x|1|1"
add "C.UTF-8|delta-to-star|1e500|1|1"
add "C.UTF-8|delta-to-star|1e5000|1|1"
add "C.UTF-8|delta-to-star|1e400|1|1"
add "C.UTF-8|delta-to-star|1e-400|1|1"
add "C.UTF-8|delta-to-star|-0.00000000001|1e-11|1"
add "C.UTF-8|delta-to-star|1e308|1e308|1e308"
add "C.UTF-8|star-to-delta|1e300|1e-300|1e300"
add "C.UTF-8|delta-to-star|4.9e-324|4.9e-324|1"
add "C.UTF-8|delta-to-star||1|1"
add "C.UTF-8|delta-to-star|   |1|1"
add "C.UTF-8|delta-to-star|+|1|1"
add "C.UTF-8|delta-to-star|5 Ω|1|1"
add "C.UTF-8|delta-to-star|1,5|1|1"
add "de_DE.UTF-8|delta-to-star|2,5|1|1"
add "de_DE.UTF-8|delta-to-star|2.5|1|1"
add "de_DE.UTF-8|delta-to-star|,|-,|,5"
add "de_DE.UTF-8|delta-to-star|5,|5,0|5,00e0|1,5|2,5"
add "de_DE.UTF-8|-d|.|delta-to-star|2.5|1|1"
add "C.UTF-8|-d|,|star-to-delta|20|10|2,5"
add "C.UTF-8|--decimal-separator|,|star-to-delta|20|10|2,5"
add "C.UTF-8|-d|e|delta-to-star|1|1|1"
add "C.UTF-8|-d|,,|delta-to-star|1|1|1"
# Wrong use of the tool.
add "C.UTF-8|--help"
add "C.UTF-8|--version"
add "C.UTF-8"
add "C.UTF-8|delta-to-star|1|2"
add "C.UTF-8|delta-to-star|1|2|3|4"
add "C.UTF-8|sideways|1|2|3"
add "C.UTF-8|-d"

# Magnitudes from milliohms to 10 GΩ and far beyond, in both directions and with a total.
for exponent in -12 -6 -3 0 1 2 3 4 5 6 7 8 9 10 11 12 13 15 17 18 19 20 22 25 28 29 30 35 50 100 200 300 307; do
  add "C.UTF-8|delta-to-star|4.7e$exponent|2.2e$exponent|3.3e$exponent"
  add "C.UTF-8|star-to-delta|1e$exponent|6.8e$exponent|1.5e$exponent"
  add "C.UTF-8|delta-to-star|1e$exponent|1e$exponent|1e$exponent|1e$exponent|2.7e$exponent"
  add "de_DE.UTF-8|star-to-delta|1,2e$exponent|5,6e$exponent|8,2e$exponent|3,9e$exponent|4,7e$exponent"
done

# Next to every power of ten, where the written digits change in count.
for exponent in $(seq 0 19); do
  add "C.UTF-8|delta-to-star|3e$exponent|3e$exponent|3e$exponent"
  add "C.UTF-8|delta-to-star|2.9999999999e$exponent|3e$exponent|3.0000000001e$exponent"
  add "C.UTF-8|star-to-delta|1e$exponent|1e$exponent|1e$exponent"
  add "C.UTF-8|delta-to-star|0.99999999999999e$exponent|1.00000000000001e$exponent|1e$exponent"
  add "C.UTF-8|star-to-delta|0.999999999999999999e$exponent|1.000000000000000001e$exponent|0.33333333333333333e$exponent"
done

# Pseudo-random field texts from a fixed linear congruential sequence.
state=20261215
next_random() { # next_random N: a number in [0, N) in $random
  state=$(((state * 1103515245 + 12345) & 0x7fffffff))
  random=$(((state >> 8) % $1))
}
random_text() { # random_text SEPARATOR: a field text in $text
  local digits="" count point
  next_random 14
  count=$((random + 1))
  for ((d = 0; d < count; d++)); do
    next_random 10
    digits+=$random
  done
  next_random $((count + 1))
  point=$random
  text=${digits:0:point}$1${digits:point}
  [ "$point" -eq "$count" ] && text=$digits
  next_random 4
  if [ "$random" -eq 0 ]; then
    next_random 30
    text+="e$((random - 8))"
  fi
  next_random 8
  [ "$random" -eq 0 ] && text="-$text"
  return 0
}
for ((i = 0; i < 160; i++)); do
  next_random 2
  direction=delta-to-star
  [ "$random" -eq 1 ] && direction=star-to-delta
  next_random 3
  locale=C.UTF-8 separator=.
  [ "$random" -eq 0 ] && locale=de_DE.UTF-8 separator=,
  next_random 2
  count=$((3 + 2 * random))
  entry="$locale|$direction"
  for ((v = 0; v < count; v++)); do
    random_text "$separator"
    entry+="|$text"
  done
  add "$entry"
done

# ---------------------------------------------------------------------------------------------
locales=(C.UTF-8 de_DE.UTF-8)
for entry in "${cases[@]}"; do
  case ${entry%%|*} in
    C.UTF-8 | de_DE.UTF-8) ;;
    *) echo "$0: table entry in an unknown locale: $entry" >&2; exit 2 ;;
  esac
done
printf '%s\n' "${cases[@]}" >"$work/table.txt"

# Runs the cases FIRST, FIRST+STEP, ... that run in LOCALE with one tool and writes their
# transcript.
run_share() {
  local kind=$1 tool=$2 first=$3 step=$4 phase_locale=$5 out=$6
  local -a runner=()
  case $kind in
    arm64) runner=(qemu-aarch64 -L "$arm64_root") ;;
    windows) runner=("$script_dir/wine-run.sh" "$(dirname "$tool")/../wine-prefix") ;;
  esac
  local i entry locale rest rc
  local -a args
  for ((i = first; i < ${#cases[@]}; i += step)); do
    entry=${cases[i]}
    locale=${entry%%|*}
    [ "$locale" = "$phase_locale" ] || continue
    args=()
    if [[ $entry == *'|'* ]]; then
      rest=${entry#*|}
      while [[ $rest == *'|'* ]]; do
        args+=("${rest%%|*}")
        rest=${rest#*|}
      done
      args+=("$rest")
    fi
    rc=0
    env -u LC_ALL -u LC_NUMERIC LANG="$locale" "${runner[@]}" "$tool" "${args[@]}" \
      >"$out.stdout" 2>"$out.stderr" || rc=$?
    if [ "$kind" = windows ]; then
      sed -i 's/\r$//' "$out.stdout" "$out.stderr"
    fi
    {
      printf '=== case %d: LANG=%s korvalin-calc' "$i" "$locale"
      printf ' %q' "${args[@]}"
      printf '\n--- stdout\n'
      cat "$out.stdout"
      printf -- '--- stderr\n'
      cat "$out.stderr"
      printf -- '--- exit %d\n' "$rc"
    } >>"$out"
  done
  rm -f "$out.stdout" "$out.stderr"
}

# Wine starts its server and services anew whenever the last Windows program has ended, which
# costs seconds a call: keep one server running for the whole table.
for t in "${!tool_names[@]}"; do
  if [ "${tool_names[t]}" = windows ]; then
    wine_prefix=$(dirname "${tool_paths[t]}")/../wine-prefix
    "$script_dir/wine-run.sh" "$wine_prefix" "${tool_paths[t]}" --version >/dev/null
    WINEPREFIX=$(cd "$wine_prefix" && pwd)
    export WINEPREFIX
    wineserver -w
    wineserver -p
    trap 'wineserver -k || true' EXIT
  fi
done

# Two shares per tool run side by side; the emulated tools take a good part of a second a call.
# All calls in one locale end before the next locale's begin: wine keeps the user's regional
# settings in its server, shared by all programs running at the same time.
shares=2
for t in "${!tool_names[@]}"; do
  for ((s = 0; s < shares; s++)); do
    : >"$work/${tool_names[t]}.$s"
  done
done
for phase_locale in "${locales[@]}"; do
  pids=()
  for t in "${!tool_names[@]}"; do
    for ((s = 0; s < shares; s++)); do
      run_share "${tool_names[t]}" "${tool_paths[t]}" "$s" "$shares" "$phase_locale" "$work/${tool_names[t]}.$s" &
      pids+=($!)
    done
  done
  for pid in "${pids[@]}"; do
    wait "$pid"
  done
done

# Put each tool's shares back into table order.
for t in "${!tool_names[@]}"; do
  name=${tool_names[t]}
  awk -v shares="$shares" -v prefix="$work/$name." '
    BEGIN {
      for (s = 0; s < shares; s++) {
        file = prefix s
        while ((getline line < file) > 0) {
          if (line ~ /^=== case [0-9]+:/) { split(line, parts, /[ :]/); n = parts[3] }
          text[n] = text[n] line "\n"
          if (n + 1 > count) count = n + 1
        }
      }
      for (n = 0; n < count; n++) printf "%s", text[n]
    }' >"$work/$name.txt"
  rm -f "$work/$name".[0-9]*
done

reference=${tool_names[0]}
echo "compare-cross-tools: ${#cases[@]} calls through ${tool_names[*]}; transcripts in $work"

# The table must really have been calculated: a tool that does not start at all would otherwise
# give the same failure everywhere.
for line in 'Rs3=6.6666666667' 'Rges=30.7142857143' 'Rs1=3333333333.3333334920' 'Rd2=110.0000000000'; do
  if ! grep -qxF "$line" "$work/$reference.txt"; then
    echo "compare-cross-tools: $reference did not write $line; see $work/$reference.txt" >&2
    exit 1
  fi
done

# Number of calls whose transcript blocks differ between two transcripts.
differing_calls() {
  awk '
    /^=== case [0-9]+:/ { split($0, parts, /[ :]/); n = parts[3] }
    FNR == NR { a[n] = a[n] $0 "\n"; next }
    { b[n] = b[n] $0 "\n" }
    END { for (k in a) if (a[k] != b[k]) d++; for (k in b) if (!(k in a)) d++; print d + 0 }
  ' "$1" "$2"
}

failed=0
for name in "${tool_names[@]:1}"; do
  if cmp -s "$work/$reference.txt" "$work/$name.txt"; then
    echo "compare-cross-tools: $name writes the same bytes as $reference in all ${#cases[@]} calls"
  else
    failed=1
    diff -u "$work/$reference.txt" "$work/$name.txt" >"$work/$name.diff" || true
    echo "compare-cross-tools: $name DIFFERS from $reference in" \
      "$(differing_calls "$work/$reference.txt" "$work/$name.txt") of ${#cases[@]} calls ($work/$name.diff):"
    head -n 40 "$work/$name.diff"
  fi
done
exit "$failed"
