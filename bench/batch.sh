#!/usr/bin/env bash
# Many networks through korvalin-calc, side by side in one run on the same input:
#   - 10,000 realistic lines through one `korvalin-calc --batch`,
#   - the same lines through `korvalin-calc -e --series=E24 --batch` (engineering notation and the
#     comparison with standard values: the cost of the two opt-ins),
#   - the same lines through `korvalin-calc -j --batch` (impedance arithmetic on real values) and
#     `korvalin-calc --tolerance=1% --batch` (the ranges after the results),
#   - the same values written as on parts (4k7, 2R2, 1M) through `korvalin-calc -e --batch`
#     (reading engineering texts against plain ones),
#   - the same 10,000 networks as 10,000 single invocations (through xargs),
#   - awk one-liners (each awk installed) doing the plain double arithmetic and %.10f on the lines,
# then lines per second of --batch (and of the fastest awk) on 10^6 lines.
# Batch and awk are timed REPEATS times in alternation and the medians are compared; the single
# invocations run once. The answers of batch and single mode are checked to be identical, the
# answers with the opt-ins to begin with the answers without them, those of -j and of the
# engineering texts to be the plain answers.
#   bench/batch.sh [build/cli/korvalin-calc] [REPEATS] [quick]
# "quick" leaves out the single invocations (minutes) and the 10^6 lines.
set -euo pipefail
calc=${1:-build/cli/korvalin-calc}
repeats=${2:-7}
quick=${3:-}
export LC_ALL=C
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Realistic lines: E12 values over six decades, written as people write them (4.7, 2200, 1e3,
# 0.33, 10k as 1e4), both directions, half of them with the bridge resistors R4 and R5.
generate() {
    awk -v count="$1" 'BEGIN {
        srand(20261215)
        split("1.0 1.2 1.5 1.8 2.2 2.7 3.3 3.9 4.7 5.6 6.8 8.2", e12, " ")
        for (line = 0; line < count; line++) {
            printf "%s", rand() < 0.5 ? "delta-to-star" : "star-to-delta"
            values = rand() < 0.5 ? 3 : 5
            for (v = 0; v < values; v++) {
                mantissa = e12[1 + int(rand() * 12)]
                decade = int(rand() * 6) - 1
                form = rand()
                if (form < 0.1) {
                    printf "\t%se%d", mantissa, decade
                } else {
                    printf "\t%.12g", mantissa * 10 ^ decade
                }
            }
            printf "\n"
        }
    }'
}

# shellcheck disable=SC2016 # awk's own $1, $2, ... in single quotes
# The plain double arithmetic of the conversion and the bridge, printed like the tool prints.
awk_program='BEGIN { FS = "\t" }
$1 == "delta-to-star" {
    s = $2 + $3 + $4; a = $2 * $3 / s; b = $3 * $4 / s; c = $2 * $4 / s
    out = sprintf("Rs1=%.10f\tRs2=%.10f\tRs3=%.10f", a, b, c)
}
$1 == "star-to-delta" {
    a = $2; b = $3; c = $4
    out = sprintf("Rd1=%.10f\tRd2=%.10f\tRd3=%.10f", a * c / b + a + c, a * b / c + a + b, b * c / a + b + c)
}
NF == 6 { p = c + $5; q = b + $6; out = out sprintf("\tRges=%.10f", p * q / (p + q) + a) }
{ print out }'

awks=()
for candidate in mawk gawk; do
    command -v "$candidate" >/dev/null && awks+=("$candidate")
done

# Microseconds of one run of "$@" with stdin from $1 and stdout to $2.
elapsed_us() {
    local input=$1 output=$2 start end
    shift 2
    start=${EPOCHREALTIME/./}
    "$@" <"$input" >"$output"
    end=${EPOCHREALTIME/./}
    echo $((end - start))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.2f ms", us / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" -v digits="${3:-1}" 'BEGIN { printf "%.*fx", digits, a / b }'; }

# The same lines with each value written in the letter code of IEC 60062: 4.7e3 as 4k7, 220 as
# 220R, 0.33 as 330m, 1e6 as 1M.
engineering() {
    awk 'BEGIN { FS = OFS = "\t"; split("m R k M G", letters, " ") }
    {
        for (i = 2; i <= NF; i++) {
            v = $i + 0
            p = v >= 1e9 ? 5 : v >= 1e6 ? 4 : v >= 1e3 ? 3 : v >= 1 ? 2 : 1
            text = sprintf("%.12g", v / 10 ^ (3 * (p - 2)))
            if (index(text, ".")) {
                sub(/\./, letters[p], text)
            } else {
                text = text letters[p]
            }
            $i = text
        }
        print
    }'
}

generate 10000 >"$tmp/lines.tsv"
engineering <"$tmp/lines.tsv" >"$tmp/engineering.tsv"
tr '\t' ' ' <"$tmp/lines.tsv" >"$tmp/lines.args"
echo "input: $(wc -l <"$tmp/lines.tsv") lines, $(wc -c <"$tmp/lines.tsv") bytes; $repeats rounds"

for ((round = 0; round < repeats; round++)); do
    elapsed_us "$tmp/lines.tsv" "$tmp/batch.out" "$calc" -d . --batch >>"$tmp/batch.us"
    elapsed_us "$tmp/lines.tsv" "$tmp/opt-ins.out" "$calc" -d . -e --series=E24 --batch >>"$tmp/opt-ins.us"
    elapsed_us "$tmp/lines.tsv" "$tmp/complex.out" "$calc" -d . -j --batch >>"$tmp/complex.us"
    elapsed_us "$tmp/lines.tsv" "$tmp/tolerance.out" "$calc" -d . --tolerance=1% --batch >>"$tmp/tolerance.us"
    elapsed_us "$tmp/engineering.tsv" "$tmp/engineering.out" "$calc" -d . -e --batch >>"$tmp/engineering.us"
    for tool in "${awks[@]}"; do
        elapsed_us "$tmp/lines.tsv" "$tmp/$tool.out" "$tool" "$awk_program" >>"$tmp/$tool.us"
    done
done

batch_us=$(median <"$tmp/batch.us")
opt_ins_us=$(median <"$tmp/opt-ins.us")
# Each answer with the opt-ins: the same results, then the comparison's items.
awk 'NR == FNR { plain[FNR] = $0; next }
     index($0, plain[FNR] "\t") != 1 || $0 !~ /\t(Rs|Rd)1_E24=/ { bad++ }
     END { exit bad > 0 }' "$tmp/batch.out" "$tmp/opt-ins.out" \
    || { echo "answers with -e --series=E24 do not begin with the plain answers" >&2; exit 1; }
echo "answers with -e --series=E24: the plain answers, then the comparison"
complex_us=$(median <"$tmp/complex.us")
tolerance_us=$(median <"$tmp/tolerance.us")
engineering_us=$(median <"$tmp/engineering.us")
cmp -s "$tmp/batch.out" "$tmp/complex.out" || { echo "answers with -j differ from the plain answers" >&2; exit 1; }
cmp -s "$tmp/batch.out" "$tmp/engineering.out" \
    || { echo "answers to the engineering texts differ from the plain answers" >&2; exit 1; }
awk 'NR == FNR { plain[FNR] = $0; next }
     index($0, plain[FNR] "\t") != 1 || $0 !~ /\t(Rs|Rd)1_min=/ { bad++ }
     END { exit bad > 0 }' "$tmp/batch.out" "$tmp/tolerance.out" \
    || { echo "answers with --tolerance=1% do not begin with the plain answers" >&2; exit 1; }
echo "answers with -j and to the engineering texts: the plain answers; with --tolerance: then the ranges"
printf '%-34s %12s\n' "10,000 lines through --batch" "$(ms "$batch_us")"
printf '%-34s %12s   %s the time of --batch\n' "the same with -e --series=E24" "$(ms "$opt_ins_us")" \
    "$(ratio "$opt_ins_us" "$batch_us" 2)"
printf '%-34s %12s   %s the time of --batch\n' "the same with -j" "$(ms "$complex_us")" \
    "$(ratio "$complex_us" "$batch_us" 2)"
printf '%-34s %12s   %s the time of --batch\n' "the same with --tolerance=1%" "$(ms "$tolerance_us")" \
    "$(ratio "$tolerance_us" "$batch_us" 2)"
printf '%-34s %12s   %s the time of --batch\n' "as on parts (4k7) with -e" "$(ms "$engineering_us")" \
    "$(ratio "$engineering_us" "$batch_us" 2)"
if [ -z "$quick" ]; then
    single_us=$(elapsed_us "$tmp/lines.args" "$tmp/single.out" xargs -L 1 "$calc" -d .)
    tr '\t' '\n' <"$tmp/batch.out" | cmp -s - "$tmp/single.out" \
        || { echo "batch and single answers differ" >&2; exit 1; }
    echo "answers of --batch and of the single invocations: identical"
    printf '%-34s %12s   batch is %s faster\n' "10,000 single invocations" "$(ms "$single_us")" \
        "$(ratio "$single_us" "$batch_us")"
fi
best_awk=""
best_awk_us=0
for tool in "${awks[@]}"; do
    tool_us=$(median <"$tmp/$tool.us")
    differing=$(paste "$tmp/batch.out" "$tmp/$tool.out" | awk -F'\t' '{ h = NF / 2; for (i = 1; i <= h; i++) if ($i != $(i + h)) { n++; break } } END { print n + 0 }')
    printf '%-34s %12s   batch is %s faster; %s lines differ\n' "10,000 lines through $tool" "$(ms "$tool_us")" \
        "$(ratio "$tool_us" "$batch_us")" "$differing"
    if [ -z "$best_awk" ] || [ "$tool_us" -lt "$best_awk_us" ]; then
        best_awk=$tool
        best_awk_us=$tool_us
    fi
done

[ -n "$quick" ] && exit 0
generate 1000000 >"$tmp/million.tsv"
for ((round = 0; round < 3; round++)); do
    elapsed_us "$tmp/million.tsv" /dev/null "$calc" -d . --batch >>"$tmp/million-batch.us"
    [ -n "$best_awk" ] && elapsed_us "$tmp/million.tsv" /dev/null "$best_awk" "$awk_program" >>"$tmp/million-awk.us"
done
million_us=$(median <"$tmp/million-batch.us")
awk -v us="$million_us" 'BEGIN { printf "%-34s %12.0f lines/s (%.0f ms)\n", "10^6 lines through --batch", 1e12 / us, us / 1000 }'
if [ -n "$best_awk" ]; then
    awk -v us="$(median <"$tmp/million-awk.us")" -v tool="$best_awk" \
        'BEGIN { printf "%-34s %12.0f lines/s (%.0f ms)\n", "10^6 lines through " tool, 1e12 / us, us / 1000 }'
fi
if [ -x /usr/bin/time ]; then
    peak=$( { /usr/bin/time -f %M "$calc" -d . --batch <"$tmp/million.tsv" >/dev/null; } 2>&1)
    echo "peak memory of --batch on 10^6 lines: $peak kB"
fi
