#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, playing and testing Brackenholt need,
# only those that are missing; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-wayland libgl-dev
  libqt6sql6-sqlite
  # SQLite's own header: the history's background check is interrupted through it.
  libsqlite3-dev
  qt6-l10n-tools qt6-translations-l10n
  libcanberra-dev sound-theme-freedesktop fonts-liberation
  # The history's charts: Qt Charts needs Qt's OpenGL headers, which its package does not bring.
  qt6-charts-dev libqt6opengl6-dev
)
for wanted in "$@"; do
  case "$wanted" in
    # dbus, at-spi2-core and python3-pyatspi: the journeys read the game as a screen reader does.
    # orca, speech-dispatcher, espeak-ng and openbox: the Orca journeys listen to the real screen reader,
    # speaking through speech-dispatcher's espeak-ng module as on a desktop (apt adds it to speech-dispatcher
    # as a recommended package, left out here).
    --test) packages+=(clang-format xvfb xdotool imagemagick x11-utils python3 libbenchmark-dev appstream desktop-file-utils dpkg-dev file lintian dbus at-spi2-core python3-pyatspi
                       orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng openbox locales) ;;
    # libFuzzer and the sanitizers' runtimes come with clang's runtime package.
    --hardened) packages+=(clang libclang-rt-14-dev) ;;
    *) echo "install-deps.sh: unknown option $wanted" >&2; exit 2 ;;
  esac
done

# Orca speaks German only where the German locale is generated.
ensure_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  [ -f /etc/locale.gen ] || return 0
  echo "Generating the de_DE.UTF-8 locale"
  $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
}
want_locale=0
for wanted in "$@"; do [ "$wanted" = --test ] && want_locale=1; done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ "$want_locale" -eq 0 ] || ensure_locale
