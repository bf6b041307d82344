#!/usr/bin/env bash
# Builds the Debian package from a configured build and checks it the way Debian does: lintian
# with pedantic tags must report no error and no warning, and every override must still match.
#   tests/package/check-package.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
package=$(ls "$scratch"/korvalin_*.deb)
echo "lintian --pedantic $(basename "$package"):"
# Judged from the report rather than the exit status: with --show-overrides, lintian 2.116 also
# fails on overridden errors. Its warning about running as root (as in containers) is dropped.
report=$(lintian --pedantic --show-overrides --fail-on none "$package" 2>&1 |
         grep -v 'running with root privileges is not recommended' || true)
[ -z "$report" ] || echo "$report"
if grep -Eq '^[EW]: ' <<<"$report"; then
  echo "FAIL: lintian reports errors or warnings" >&2
  exit 1
fi
if grep -Eq '^[EWIP]: korvalin: (unused|mismatched)-override' <<<"$report"; then
  echo "FAIL: an override no longer matches what lintian finds" >&2
  exit 1
fi
echo "lintian: no error, no warning"
