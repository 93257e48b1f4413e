#!/usr/bin/env bash
# man-page.sh SOURCE FALLBACKS OUTPUT.gz: the manual page as installed, gzipped without a name or a
# time inside (-n), with the Cyrillic fallbacks read in just before its .TH line, after the leading
# comments (a Russian page's coding line must stay the first).
set -euo pipefail
awk -v fallbacks="$2" '
    !done && /^\.TH / { while ((getline line < fallbacks) > 0) print line; done = 1 }
    { print }
    END { if (!done) { print "man-page.sh: no .TH line in " FILENAME > "/dev/stderr"; exit 1 } }
' "$1" | gzip -9nc > "$3.part"
mv "$3.part" "$3"
