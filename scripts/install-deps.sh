#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, and the German locale that the
# tests read numbers in. Quick when everything is present: it only calls apt-get for what is missing.
#   scripts/install-deps.sh            everything: build, tests, benchmarks, fuzzing
#   scripts/install-deps.sh --package  only what `make package` needs
set -euo pipefail

# Building the programs, their icons and manual pages, and packaging them.
package_set=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev libgl-dev qt6-svg-dev
  librsvg2-bin dpkg-dev fakeroot file
)

if [ "${1:-}" = "--package" ]; then
  packages=("${package_set[@]}")
  need_locale=false
else
  packages=(
    "${package_set[@]}"
    clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    locales
    xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core fonts-liberation2
    desktop-file-utils appstream lintian man-db
  )
  need_locale=true
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q -o DPkg::Lock::Timeout=900 --no-install-recommends "${missing[@]}"
fi

if "$need_locale" && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating locale de_DE.UTF-8"
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
