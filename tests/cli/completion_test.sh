#!/usr/bin/env bash
# Calls the bash completion of korvalin-calc as bash would, for a table of command lines.
#   completion_test.sh cli/korvalin-calc.bash-completion
set -u
# shellcheck source=/dev/null
source "$1"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/netze.tsv" "$scratch/notizen.txt"

failures=0
# expect "WORDS (the last one is being completed)" "EXPECTED REPLIES, sorted, space-separated"
expect() {
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _korvalin_calc
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
    if [[ $got != "$2" ]]; then
        echo "FAIL: '$1' -> '$got', expected '$2'"
        failures=$((failures + 1))
    fi
}

expect "korvalin-calc " "delta-to-star star-to-delta"
expect "korvalin-calc st" "star-to-delta"
expect "korvalin-calc --" "-- --batch --complex --decimal-separator --engineering --help --line-buffered --polar --series --tolerance --version"
expect "korvalin-calc --co" "--complex"
expect "korvalin-calc -j --p" "--polar"
expect "korvalin-calc --tolerance " "0.1% 0.5% 1% 10% 2% 20% 5%"
expect "korvalin-calc --tolerance=1" "--tolerance=1% --tolerance=10%"
expect "korvalin-calc --tolerance = 5" "5%"
expect "korvalin-calc --tolerance 1% " "delta-to-star star-to-delta"
expect "korvalin-calc --tolerance = 1% --series E24 --batch $scratch/ne" "$scratch/netze.tsv"
expect "korvalin-calc -j --polar -e st" "star-to-delta"
expect "korvalin-calc -j delta-to-star 3+4j " ""
expect "korvalin-calc --e" "--engineering"
expect "korvalin-calc --series " "E12 E192 E24 E3 E48 E6 E96"
expect "korvalin-calc --series E1" "E12 E192"
expect "korvalin-calc --series=E4" "--series=E48"
expect "korvalin-calc --series = E9" "E96"
expect "korvalin-calc --series E24 " "delta-to-star star-to-delta"
expect "korvalin-calc --series = E24 -e st" "star-to-delta"
expect "korvalin-calc -e --series=E24 --batch $scratch/ne" "$scratch/netze.tsv"
expect "korvalin-calc -e delta-to-star 4k" ""
expect "korvalin-calc --l" "--line-buffered"
expect "korvalin-calc -d " ", ."
expect "korvalin-calc -d , " "delta-to-star star-to-delta"
expect "korvalin-calc --decimal-separator , de" "delta-to-star"
expect "korvalin-calc -- " "delta-to-star star-to-delta"
expect "korvalin-calc -- delta-to-star " ""
expect "korvalin-calc -- -" ""
expect "korvalin-calc delta-to-star " ""
expect "korvalin-calc delta-to-star -" ""
expect "korvalin-calc star-to-delta 1 2 " ""
expect "korvalin-calc --batch $scratch/n" "$scratch/netze.tsv $scratch/notizen.txt"
expect "korvalin-calc --batch $scratch/ne" "$scratch/netze.tsv"
expect "korvalin-calc -d , --batch --l" "--line-buffered"
expect "korvalin-calc --batch $scratch/netze.tsv " ""

if ((failures)); then
    exit 1
fi
echo "bash completion: all cases pass"
