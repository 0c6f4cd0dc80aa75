#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keeps translations/brackenholt_<language>.ts in step with the texts in the code.
#
#   tools/update-translations.sh            reads the sources again into every .ts: new texts
#                                           arrive untranslated, texts gone from the code go
#   tools/update-translations.sh --new fr   starts the file of a new language (here French)
#   tools/update-translations.sh --check    changes nothing; fails when any text of the code
#                                           lacks its translation or a .ts holds texts the code
#                                           no longer has (the translations_complete test)
#
# An optional last argument names the lupdate to use.  Translate with Qt Linguist or any
# text editor: fill in each <translation> and drop its type="unfinished".
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
mode=update
language=""
case "${1:-}" in
  --check) mode=check; shift ;;
  --new) mode=new; language="${2:?--new needs a language code such as fr or pt_BR}"; shift 2 ;;
esac
lupdate="${1:-}"
if [ -z "$lupdate" ]; then
  lupdate="$(command -v lupdate || true)"
  [ -n "$lupdate" ] || [ ! -x /usr/lib/qt6/bin/lupdate ] || lupdate=/usr/lib/qt6/bin/lupdate
fi
[ -n "$lupdate" ] || { echo "lupdate not found: install qt6-l10n-tools (tools/install-deps.sh)" >&2; exit 2; }

# Every layer's sources; the tests and tools show no text to the player.
sources=(app ui core store platform)
read_sources() { # ts-file [lupdate options...]
  local ts="$1"; shift
  # English is the code's own language: its file holds only the plural forms of texts with a count.
  case "$(basename "$ts")" in brackenholt_en.ts) set -- -pluralonly "$@" ;; esac
  (cd "$root" && "$lupdate" -silent -I . -extensions cpp,h -locations none "$@" "${sources[@]}" -ts "$ts")
  # lupdate writes the file anew; the licence line goes back under the XML declaration.
  sed -i '2{/SPDX-License-Identifier/!i <!-- SPDX-License-Identifier: GPL-3.0-or-later -->
}' "$ts"
}

case "$mode" in
  new)
    ts="$root/translations/brackenholt_$language.ts"
    [ ! -e "$ts" ] || { echo "$ts exists already" >&2; exit 2; }
    read_sources "$ts" -target-language "$language"
    echo "Started $ts: translate it, then build; the game picks it by the player's locale."
    ;;
  update)
    for ts in "$root"/translations/brackenholt_*.ts; do
      read_sources "$ts" -no-obsolete
      left=$(grep -c 'type="unfinished"' "$ts" || true)
      echo "$(basename "$ts"): $left text(s) to translate"
    done
    ;;
  check)
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    status=0
    for ts in "$root"/translations/brackenholt_*.ts; do
      copy="$scratch/$(basename "$ts")"
      cp "$ts" "$copy"
      read_sources "$copy"
      # What lupdate marks: texts without a translation, texts the code no longer has.
      problems=$(grep -n -B3 -E 'type="(unfinished|vanished|obsolete)"|<translation></translation>|<translation/>' "$copy" \
        | grep -E '<source>|type=' || true)
      if [ -n "$problems" ]; then
        echo "$(basename "$ts") is not complete; run tools/update-translations.sh and translate:" >&2
        echo "$problems" >&2
        status=1
      fi
    done
    [ "$status" -eq 0 ] && echo "Every text of the code is translated in every language."
    exit "$status"
    ;;
esac
