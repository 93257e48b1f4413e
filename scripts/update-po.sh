#!/usr/bin/env bash
# Collects the messages marked with _() and N_() into po/camsim.pot and merges them into every
# po/LANG.po; the translations are then written into the .po files by hand. Entries name their
# files but not their lines, and messages no source holds any more are dropped, so that a
# change of the catalogues shows only messages that changed.
# Usage: scripts/update-po.sh [OUTPUT.pot]   (with OUTPUT, only writes the template there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
template="${1:-po/camsim.pot}"
# The sources of both programs that print for people; their list is the one in po/POTFILES.
mapfile -t sources < <(grep -v '^#' po/POTFILES | grep .)
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
xgettext --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ --add-comments=TRANSLATORS: --add-location=file \
    --package-name=camsim --package-version=1.0.0 --msgid-bugs-address=camsim@example.org \
    --sort-by-file -o "$fresh" "${sources[@]}"
# The same messages keep the template as it was, its date included.
same_but_date() { diff -q <(grep -v '^"POT-Creation-Date:' "$1") <(grep -v '^"POT-Creation-Date:' "$2") >/dev/null; }
[ -f "$template" ] && same_but_date "$fresh" "$template" || cp "$fresh" "$template"
[ $# -gt 0 ] && exit 0
for po in po/*.po; do
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file "$po" "$template"
    msgattrib --no-obsolete --add-location=file -o "$po" "$po"
done
