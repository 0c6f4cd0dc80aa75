#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, playing and testing Brackenholt need,
# only those that are missing; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-wayland libgl-dev
  qt6-l10n-tools qt6-translations-l10n
  libcanberra-dev sound-theme-freedesktop fonts-liberation
)
for wanted in "$@"; do
  case "$wanted" in
    # dbus, at-spi2-core and python3-pyatspi: the journeys read the game as a screen reader does.
    --test) packages+=(clang-format xvfb xdotool imagemagick x11-utils python3 libbenchmark-dev appstream desktop-file-utils dpkg-dev file lintian dbus at-spi2-core python3-pyatspi) ;;
    # libFuzzer and the sanitizers' runtimes come with clang's runtime package.
    --hardened) packages+=(clang libclang-rt-14-dev) ;;
    *) echo "install-deps.sh: unknown option $wanted" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
