#!/usr/bin/env bash
# Every message that the sources mark is in the template and translated (not fuzzy) in every
# po/LANG.po, and every source that marks messages is in po/POTFILES: a message added without its
# translation fails here, naming it. A translation that is its English message word for word is
# one left untranslated, unless the message is listed below as one that reads the same in every
# language.
# Usage: catalogue.sh SOURCE-DIR WORKDIR
set -uo pipefail
source_dir=$1 work=$2
mkdir -p "$work"
fresh=$work/fresh.pot
"$source_dir/scripts/update-po.sh" "$fresh" || exit 1
failures=0
# A source that marks messages but is missing from po/POTFILES would keep them out of the
# template, and the comparisons below would not see them.
for file in $(cd "$source_dir" && grep -rlE '(^|[^A-Za-z0-9_])N?_\(' app core display messages sim screens host report tools \
        --include='*.cpp' --include='*.h' | grep -v '^messages/messages\.h$' | sort); do
    grep -qx "$file" "$source_dir/po/POTFILES" ||
        { echo "FAIL: $file marks messages but is not in po/POTFILES"; failures=$((failures + 1)); }
done
msgcmp --use-untranslated "$source_dir/po/camsim.pot" "$fresh" ||
    { echo "FAIL: po/camsim.pot lacks messages of the sources: run scripts/update-po.sh"; failures=$((failures + 1)); }
# Messages that stay as they are in every language (a format without words, a name): none yet.
same_everywhere=()
for po in "$source_dir"/po/*.po; do
    msgcmp "$po" "$fresh" || { echo "FAIL: $(basename "$po") lacks translations of the messages above"; failures=$((failures + 1)); }
    # msgexec gives each entry's translation on standard input and its message in MSGEXEC_MSGID.
    while IFS= read -r -d '' message; do
        for same in "${same_everywhere[@]}"; do [ "$message" = "$same" ] && continue 2; done
        echo "FAIL: $(basename "$po") leaves this message in English: $message"
        failures=$((failures + 1))
    done < <(msgexec -i "$po" sh -c 'translation=$(cat; echo x)
        [ -n "$MSGEXEC_MSGID" ] && [ "${translation%x}" = "$MSGEXEC_MSGID" ] && printf "%s\0" "$MSGEXEC_MSGID"; true')
    msgfmt --check -o "$work/check.mo" "$po" || { echo "FAIL: $(basename "$po") does not compile"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] && echo "messages catalogue: passed"
[ "$failures" = 0 ]
