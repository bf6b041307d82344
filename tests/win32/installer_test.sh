#!/bin/sh
# The installer under wine: /S installs korvalin.exe and korvalin-calc.exe, the Start-menu entry
# and the uninstall entry that "Apps & Features" lists; the uninstaller's /S removes them all.
# While the installed program runs, setup and uninstaller fail and change nothing.
#   tests/win32/installer_test.sh WINE-RUN PREFIX-DIRECTORY korvalin-setup.exe
# Installs into a directory of its own, so it never touches another test's files. DISPLAY must
# name an X display with a window manager (the X runner's), for the running program's window.
set -eu
wine_run=$1
prefix=$2
setup=$3
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvalin'
failures=0
check() {
  if "$@"; then
    echo "ok - $description"
  else
    echo "not ok - $description"
    failures=$((failures + 1))
  fi
}
run() { "$wine_run" "$prefix" "$@"; }
# The installed tree as the Linux side sees it.
unix_dir="$prefix/drive_c/korvalin-installer-test-$$"
windows_dir="C:\\korvalin-installer-test-$$"
start_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Korvalin.lnk"
trap 'rm -rf "$unix_dir"' EXIT

run "$setup" /S "/D=$windows_dir"
description="silent install puts both programs and the uninstaller in the chosen directory"
check test -s "$unix_dir/korvalin.exe" -a -s "$unix_dir/korvalin-calc.exe" -a -s "$unix_dir/uninstall.exe"
description="silent install creates the Start-menu entry"
check test -s "$start_menu"
description="silent install registers the uninstaller with its quiet form"
check sh -c "'$wine_run' '$prefix' reg query '$key' /v QuietUninstallString | tr -d '\r' | grep -qF '\"$windows_dir\\uninstall.exe\" /S'"
description="the installed console tool calculates"
check sh -c "'$wine_run' '$prefix' '$unix_dir/korvalin-calc.exe' delta-to-star 40 60 20 | tr -d '\r' | grep -qx 'Rs3=6.6666666667'"

# While the program runs: started from its installed place, its window shown.
run "$unix_dir/korvalin.exe" >/dev/null 2>&1 &
program=$!
shown() { xdotool search --name '^KorvalinUmwandlung$' >/dev/null 2>&1; }
until shown; do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
description="the installed program runs and shows its window"
check shown
installed=$(cksum <"$unix_dir/korvalin.exe")
status=0
run "$setup" /S "/D=$windows_dir" || status=$?
description="silent install over the running program fails (exit code $status)"
check test "$status" -ne 0
description="... and leaves the installed program as it was"
check test "$(cksum <"$unix_dir/korvalin.exe")" = "$installed"
# "_?=" runs the uninstaller in place rather than from a temporary copy, so its exit code is the
# removal's.
status=0
run "$unix_dir/uninstall.exe" /S "_?=$windows_dir" || status=$?
description="silent uninstall while the program runs fails (exit code $status)"
check test "$status" -ne 0
description="... and removes nothing: programs, uninstaller, Start-menu entry and uninstall entry stay"
check sh -c "test -s '$unix_dir/korvalin.exe' -a -s '$unix_dir/korvalin-calc.exe' -a -s '$unix_dir/uninstall.exe' -a -s '$start_menu' && '$wine_run' '$prefix' reg query '$key' >/dev/null 2>&1"
# Closed as the user closes it: Alt+F4 in its window.
window=$(xdotool search --name '^KorvalinUmwandlung$' | head -n 1)
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait "$program" || true
description="the program ends on Alt+F4"
check sh -c '! xdotool search --name "^KorvalinUmwandlung\$" >/dev/null 2>&1'

# As "Apps & Features" does: the uninstaller copies itself to a temporary file, starts that and
# returns at once, so the removal is waited for.
run "$unix_dir/uninstall.exe" /S
gone() {
  end=$(($(date +%s) + 60))
  while [ -e "$1" ]; do
    [ "$(date +%s)" -lt "$end" ] || return 1
    sleep 0.1
  done
}
description="silent uninstall removes the programs, the uninstaller and the directory"
check gone "$unix_dir"
description="silent uninstall removes the Start-menu entry"
check test ! -e "$start_menu"
description="silent uninstall removes the uninstall entry"
check sh -c "! '$wine_run' '$prefix' reg query '$key' >/dev/null 2>&1"
[ "$failures" -eq 0 ]
