#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from an already-built build folder and checks what a user would
# get from it: the dependencies it declares, the files it installs, what Debian's lintian finds,
# the desktop entry and the AppStream description as installed, and one journey of the installed
# binary under Xvfb.
#
#   tools/check-package.sh BUILD_DIR
#
# The package is made in BUILD_DIR (cpack's usual place) and unpacked into a temporary root
# that is removed at the end.  Exits non-zero on any failure; prints each check as it goes.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/CPackConfig.cmake" ]; then
  echo "usage: $0 BUILD_DIR   (a configured and built folder holding CPackConfig.cmake)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
app_id=org.brackenholt.Brackenholt
journey=${BH_PACKAGE_JOURNEY:-win}
# The maintainer address a build gets when nobody sets BH_PACKAGE_MAINTAINER: a placeholder that
# lintian rightly reports, in the Maintainer field and in the changelog's signature.
placeholder_address=brackenholt@localhost

failures=()
pass() { echo "  ok    $*"; }
fail() { echo "  FAIL  $*"; failures+=("$*"); }

root=$(mktemp -d "${TMPDIR:-/tmp}/bh-package-root.XXXXXX")
trap 'rm -rf "$root"' EXIT

echo "== Package: cpack -G DEB in $build"
cpack_log=$root.cpack.log
if ! (cd "$build" && cpack -G DEB) >"$cpack_log" 2>&1; then
  cat "$cpack_log"
  rm -f "$cpack_log"
  echo "FAIL: cpack could not make the package" >&2
  exit 1
fi
# cpack names the file it made; an older package lying in the folder must not be checked instead.
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$cpack_log" | tail -n 1)
rm -f "$cpack_log"
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "FAIL: cpack reported no .deb" >&2
  exit 1
fi
echo "  made  $deb ($(stat -c %s "$deb") bytes)"

echo "== Declared dependencies (dpkg -I)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "  Depends: $depends"
# Every alternative's package name, without its version: "libqt6gui6 (>= 6.1.2)" -> libqt6gui6.
names=$(echo "$depends" | tr ',|' '\n' | sed 's/(.*)//; s/:.*//; s/[[:space:]]//g' | grep -v '^$' || true)
# The history: Qt SQL with its SQLite driver, and Qt Charts for its charts.
for wanted in libqt6widgets6 libqt6gui6 libqt6core6 libcanberra0 qt6-qpa-plugins fonts-liberation \
              libqt6sql6 libqt6sql6-sqlite libqt6charts6; do
  if grep -qx -- "$wanted" <<<"$names"; then pass "depends on $wanted"; else fail "Depends does not name $wanted"; fi
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "  Recommends: $recommends"
# Qt's own texts (standard buttons, the file dialog) in the player's language.
if grep -qw -- qt6-translations-l10n <<<"$recommends"; then pass "recommends qt6-translations-l10n"; else fail "Recommends does not name qt6-translations-l10n"; fi

echo "== Contents (dpkg -x into a temporary root)"
dpkg -x "$deb" "$root"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' || true)
if [ -z "$outside" ]; then pass "every file under /usr"; else fail "files outside /usr: $outside"; fi

binary=$root/usr/games/brackenholt
desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
manual=$root/usr/share/man/man6/brackenholt.6.gz
doc=$root/usr/share/doc/brackenholt
if [ -x "$binary" ]; then pass "usr/games/brackenholt (executable)"; else fail "no executable usr/games/brackenholt"; fi
for f in "$desktop" "$metainfo" "$manual" "$doc/changelog.gz" "$doc/copyright"; do
  if [ -s "$f" ]; then pass "${f#"$root"/}"; else fail "missing ${f#"$root"/}"; fi
done
if grep -q '^License: GPL-3.0-or-later$' "$doc/copyright" 2>/dev/null; then
  pass "copyright: GPL-3.0-or-later"
else
  fail "usr/share/doc/brackenholt/copyright does not license the files under GPL-3.0-or-later"
fi
if [ -s "$manual" ] && zcat "$manual" | grep -q '^\.SH NAME'; then
  pass "manual page has a NAME section"
else
  fail "usr/share/man/man6/brackenholt.6.gz is no manual page"
fi

png_size() {
  # Width x height from a PNG's header, which sits at a fixed place.
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not-a-png")' "$1"
}
for size in 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if [ ! -f "$icon" ]; then
    fail "missing icon ${icon#"$root"/}"
  elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
    fail "${icon#"$root"/} is $(png_size "$icon"), not ${size}x${size}"
  else
    pass "icon ${size}x${size}"
  fi
done
svg=$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg
if [ -s "$svg" ] && grep -q '<svg' "$svg"; then pass "icon scalable (SVG)"; else fail "missing or empty scalable icon ${svg#"$root"/}"; fi

echo "== Debian's checker (lintian)"
if command -v lintian >/dev/null; then
  # Errors and warnings fail the check; information tags are shown for the record. The tags are
  # judged here, so lintian fails only when it could not run (its note on running as root is dropped).
  maintainer=$(dpkg-deb -f "$deb" Maintainer)
  failures_before=${#failures[@]}
  if ! lintian_out=$(lintian --fail-on none --no-tag-display-limit --display-info "$deb" 2>"$root.lintian.err"); then
    fail "lintian could not check the package: $(grep -v 'root privileges' "$root.lintian.err")"
  fi
  rm -f "$root.lintian.err"
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    tag=$(awk '{print $3}' <<<"$line")
    case "${line%%:*}:$tag" in
      E:bogus-mail-host | E:bogus-mail-host-in-debian-changelog)
        if [[ "$maintainer" == *"<$placeholder_address>"* ]]; then
          echo "  note  $line (the default maintainer: set BH_PACKAGE_MAINTAINER)"
        else
          fail "lintian: $line"
        fi
        ;;
      E:* | W:*) fail "lintian: $line" ;;
      *) echo "  note  $line" ;;
    esac
  done <<<"$lintian_out"
  if [ ${#failures[@]} -eq "$failures_before" ]; then pass "lintian: no other error or warning"; fi
else
  echo "  skip  lintian (not installed)"
fi

echo "== Desktop entry and AppStream description as installed"
if [ -f "$desktop" ]; then
  # The menu starts what Exec names, looked up on PATH (which holds /usr/games on Debian): it
  # must be the binary the package installs.
  exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop" | head -n 1)
  if [ -x "$root/usr/games/$exec_cmd" ]; then pass "Exec=$exec_cmd is installed in usr/games"; else fail "Exec=$exec_cmd is not in usr/games"; fi
  icon_name=$(sed -n 's/^Icon=//p' "$desktop" | head -n 1)
  if [ "$icon_name" = "$app_id" ]; then pass "Icon=$icon_name names the installed icons"; else fail "Icon=$icon_name, the icons are named $app_id"; fi
  if command -v desktop-file-validate >/dev/null; then
    if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
      pass "desktop-file-validate"
    else
      fail "desktop-file-validate: $out"
    fi
  else
    echo "  skip  desktop-file-validate (not installed)"
  fi
fi
if [ -f "$metainfo" ]; then
  if grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"; then
    pass "metainfo launches $app_id.desktop"
  else
    fail "metainfo does not name $app_id.desktop as its launchable"
  fi
  if command -v appstreamcli >/dev/null; then
    if out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1); then
      pass "appstreamcli validate --no-net --pedantic"
    else
      fail "appstreamcli validate --no-net --pedantic: $out"
    fi
  else
    echo "  skip  appstreamcli validate (not installed)"
  fi
fi

echo "== The installed binary"
if [ -x "$binary" ]; then
  missing_libs=$(ldd "$binary" 2>&1 | grep 'not found' || true)
  if [ -z "$missing_libs" ]; then pass "ldd finds every library"; else fail "ldd: $missing_libs"; fi

  python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  set +e
  "$python" "$source_dir/tests/e2e/journeys.py" "$binary" "$journey"
  code=$?
  set -e
  case $code in
    0) pass "journey $journey with usr/games/brackenholt from the package" ;;
    77) echo "  skip  journey $journey (Xvfb or xdotool not installed)" ;;
    *) fail "journey $journey with usr/games/brackenholt from the package (exit $code)" ;;
  esac
fi

echo
if [ ${#failures[@]} -gt 0 ]; then
  echo "Package check FAILED (${#failures[@]}):"
  printf '  - %s\n' "${failures[@]}"
  exit 1
fi
echo "Package check passed: $(basename "$deb")"
