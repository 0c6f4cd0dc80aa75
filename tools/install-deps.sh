#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Brackenholt need,
# only those that are missing; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-wayland libgl-dev
  libcanberra-dev sound-theme-freedesktop fonts-liberation
)
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb xdotool imagemagick x11-utils python3 libbenchmark-dev appstream desktop-file-utils dpkg-dev file)
fi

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
