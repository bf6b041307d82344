#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks that every file lands where a Linux desktop
# looks for it, and that the installed console tool runs.
#   scripts/check-install.sh BUILD_DIR SCRATCH_DIR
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
  share/man/man1/korvalin-calc.1
  share/man/de/man1/korvalin-calc.1
  share/bash-completion/completions/korvalin-calc
  share/doc/korvalin/screenshot.png
)
status=0
for file in "${expected[@]}"; do
  if [ ! -s "$prefix/$file" ]; then
    echo "missing: $file"
    status=1
  fi
done
for program in bin/korvalin bin/korvalin-calc; do
  [ -x "$prefix/$program" ] || { echo "not executable: $program"; status=1; }
done
# Nothing but the program's own files: no tests, benchmarks or libraries of the build.
unexpected=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort | grep -vxF -f <(printf '%s\n' "${expected[@]}") || true)
if [ -n "$unexpected" ]; then
  echo "unexpected files:"
  echo "$unexpected"
  status=1
fi
grep -q '^Icon='"$app_id"'$' "$prefix/share/applications/$app_id.desktop" || { echo "desktop entry names another icon"; status=1; }
output=$("$prefix/bin/korvalin-calc" delta-to-star 40 60 20)
[ "$output" = $'Rs1=20.0000000000\nRs2=10.0000000000\nRs3=6.6666666667' ] || { echo "installed korvalin-calc: $output"; status=1; }
man -l "$prefix/share/man/man1/korvalin-calc.1" >/dev/null 2>&1 || { command -v man >/dev/null && { echo "manual page does not render"; status=1; }; }
[ "$status" -eq 0 ] && echo "installed tree complete: ${#expected[@]} files"
exit "$status"
