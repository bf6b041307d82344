#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks that every file lands where a Linux desktop
# and Debian look for it, that the manual pages and changelog are compressed and readable, that
# the programs carry no RUNPATH, and that the installed console tool runs.
#   tests/package/check-install.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
prefix=$2/usr
rm -rf "$2"
cmake --install "$build" --prefix "$prefix" >/dev/null

app_id=de.korvalin.Korvalin
expected=(
  bin/korvalin
  bin/korvalin-calc
  share/applications/$app_id.desktop
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/metainfo/$app_id.metainfo.xml
  share/man/man1/korvalin.1.gz
  share/man/man1/korvalin-calc.1.gz
  share/man/de/man1/korvalin.1.gz
  share/man/de/man1/korvalin-calc.1.gz
  share/doc/korvalin/changelog.gz
  share/doc/korvalin/copyright
  share/bash-completion/completions/korvalin-calc
  share/doc/korvalin/screenshot.png
)
icon_sizes=(16 24 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
# Present only while the maintainer address is the placeholder.
optional=(share/lintian/overrides/korvalin)

status=0
fail() { echo "$*"; status=1; }
for file in "${expected[@]}"; do
  [ -s "$prefix/$file" ] || fail "missing: $file"
done
for program in bin/korvalin bin/korvalin-calc; do
  [ -x "$prefix/$program" ] || fail "not executable: $program"
  if readelf -d "$prefix/$program" | grep -Eq '\((RUNPATH|RPATH)\)'; then
    fail "carries a RUNPATH: $program"
  fi
done
# Nothing but the program's own files: no tests, benchmarks or libraries of the build.
unexpected=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort |
             grep -vxF -f <(printf '%s\n' "${expected[@]}" "${optional[@]}") || true)
[ -z "$unexpected" ] || fail "unexpected files:"$'\n'"$unexpected"

for size in "${icon_sizes[@]}"; do
  file=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -s "$file" ] || continue
  actual=$(file -b "$file" | grep -o '[0-9]* x [0-9]*' || true)
  [ "$actual" = "$size x $size" ] || fail "icon ${size}x${size} is $actual"
done

desktop=$prefix/share/applications/$app_id.desktop
grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry names another icon"

for file in share/man/man1/korvalin.1.gz share/man/man1/korvalin-calc.1.gz \
            share/man/de/man1/korvalin.1.gz share/man/de/man1/korvalin-calc.1.gz \
            share/doc/korvalin/changelog.gz; do
  [ -s "$prefix/$file" ] || continue
  gzip -t "$prefix/$file" || fail "not gzip: $file"
done
changelog_head=$(gzip -dc "$prefix/share/doc/korvalin/changelog.gz" | head -n 1)
version=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$prefix/share/metainfo/$app_id.metainfo.xml" | head -n 1)
[[ "$changelog_head" == "korvalin ($version) "* ]] ||
  fail "changelog starts with '$changelog_head', metainfo's newest release is '$version'"
if command -v man >/dev/null; then
  for page in man1/korvalin.1.gz man1/korvalin-calc.1.gz de/man1/korvalin.1.gz de/man1/korvalin-calc.1.gz; do
    man -l "$prefix/share/man/$page" >/dev/null 2>&1 || fail "manual page does not render: $page"
  done
fi

output=$("$prefix/bin/korvalin-calc" delta-to-star 40 60 20)
[ "$output" = $'Rs1=20.0000000000\nRs2=10.0000000000\nRs3=6.6666666667' ] || fail "installed korvalin-calc: $output"
[ "$status" -eq 0 ] && echo "installed tree complete: ${#expected[@]} files"
exit "$status"
