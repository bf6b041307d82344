#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, and the German locale that the
# tests read numbers in. Quick when everything is present: it only calls apt-get for what is missing.
#   scripts/install-deps.sh            everything `make run` and `make test` need
#   scripts/install-deps.sh --package  only what `make package` needs
#   scripts/install-deps.sh --cross    everything, and the cross compilers, qemu, wine, NSIS, xclip
#                                      and GoogleTest's sources that `make test-cross` needs
#   scripts/install-deps.sh --web      what `make web` and `make test-web` need: emscripten, rsvg-convert,
#                                      pngquant and zopflipng for the icons, the console tool's build,
#                                      Chromium, poppler's pdftotext and pdftoppm for the printed page,
#                                      and node (npm for the lock file)
set -euo pipefail

# Building the programs, their icons and manual pages, and packaging them.
package_set=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev libgl-dev qt6-svg-dev
  librsvg2-bin dpkg-dev fakeroot file
)

# Building and running every test, benchmark and fuzz target.
development_set=(
  "${package_set[@]}"
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libfast-float-dev
  qt6-translations-l10n
  locales
  xvfb xauth xdotool x11-utils openbox imagemagick fonts-dejavu-core fonts-liberation2
  dbus-daemon dbus-bin at-spi2-core python3 python3-pyatspi
  desktop-file-utils appstream lintian man-db mandoc
)

need_locale=true
case "${1:-}" in
  "") packages=("${development_set[@]}") ;;
  --package)
    packages=("${package_set[@]}")
    need_locale=false
    ;;
  --cross)
    packages=(
      "${development_set[@]}"
      g++-aarch64-linux-gnu qemu-user
      g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 nsis xclip
      googletest
    )
    ;;
  --web)
    # nodejs may already be there from another source (its npm with it); only a missing one is
    # installed from Debian, with Debian's npm.
    packages=(cmake ninja-build g++ make emscripten chromium fonts-liberation2 librsvg2-bin pngquant zopfli poppler-utils)
    if ! command -v node >/dev/null 2>&1; then
      packages+=(nodejs npm)
    fi
    need_locale=false
    ;;
  *)
    echo "usage: scripts/install-deps.sh [--package | --cross | --web]" >&2
    exit 2
    ;;
esac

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
