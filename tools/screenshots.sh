#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's pictures of the real game in a private Xvfb server.
#
#   tools/screenshots.sh [BUILD_DIR [FOLDER]]
#
# BUILD_DIR holds the built game (default: build), FOLDER receives the PNGs (default:
# docs/screenshots).  Needs Xvfb, xdotool and ImageMagick's import (tools/install-deps.sh --test).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
folder=${2:-$root/docs/screenshots}
python=/usr/bin/python3
[ -x "$python" ] || python=python3
exec "$python" "$root/tests/e2e/screenshots.py" "$build/app/brackenholt" "$folder"
