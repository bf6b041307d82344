#!/bin/sh
# Runs a Windows program under wine in a prefix of its own:
#   scripts/wine-run.sh PREFIX-DIRECTORY PROGRAM.exe [ARGUMENTS...]
# The first call creates the prefix (about half a minute) while later calls wait for it, so tests
# started side by side never see a half-made prefix. Wine's own diagnostics stay off, so stdout
# and stderr carry only what the program writes.
set -eu
if [ "$#" -lt 2 ]; then
  echo "usage: $0 PREFIX-DIRECTORY PROGRAM.exe [ARGUMENTS...]" >&2
  exit 2
fi
prefix=$1
shift

WINEPREFIX=$(mkdir -p "$prefix" && cd "$prefix" && pwd)
export WINEPREFIX
export WINEDEBUG=-all
# No Mono or Gecko installer on creation, no menu entries or file associations in the user's home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

ready="$WINEPREFIX/.korvalin-ready"
if [ ! -e "$ready" ]; then
  (
    flock 9
    if [ ! -e "$ready" ]; then
      log="$WINEPREFIX/.korvalin-wineboot.log"
      if ! { wine wineboot -i && wineserver -w; } >"$log" 2>&1; then
        echo "wine-run.sh: creating the wine prefix in $WINEPREFIX failed:" >&2
        cat "$log" >&2
        exit 1
      fi
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

exec wine "$@"
