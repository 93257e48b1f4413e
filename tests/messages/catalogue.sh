#!/usr/bin/env bash
# Every message that the sources mark is in the template and translated (not fuzzy) in every
# po/LANG.po: a message added without its translation fails here, naming it.
# Usage: catalogue.sh SOURCE-DIR WORKDIR
set -uo pipefail
source_dir=$1 work=$2
mkdir -p "$work"
fresh=$work/fresh.pot
"$source_dir/scripts/update-po.sh" "$fresh" || exit 1
failures=0
msgcmp --use-untranslated "$source_dir/po/camsim.pot" "$fresh" ||
    { echo "FAIL: po/camsim.pot lacks messages of the sources: run scripts/update-po.sh"; failures=$((failures + 1)); }
for po in "$source_dir"/po/*.po; do
    msgcmp "$po" "$fresh" || { echo "FAIL: $(basename "$po") lacks translations of the messages above"; failures=$((failures + 1)); }
    msgfmt --check -o "$work/check.mo" "$po" || { echo "FAIL: $(basename "$po") does not compile"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] && echo "messages catalogue: passed"
[ "$failures" = 0 ]
