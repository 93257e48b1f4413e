#!/usr/bin/env bash
# The Debian package as a user gets it: unpacked into a scratch folder (never installed on this
# machine), its programs run from there without a display, its desktop entry, icons and manual
# pages checked, its documents' links followed, lintian asked for errors, and the tree of
# `make install` compared with it.
# Usage: package_test.sh PACKAGE.deb INSTALLED_TREE SCRATCH_FOLDER
set -uo pipefail
deb=$1
installed=$2
scratch=$3
unpacked="$scratch/unpacked"
source "$(dirname "$0")/check.sh"

[ -f "$deb" ] || { echo "package_test: no package at $deb"; exit 1; }
rm -rf "$unpacked"
mkdir -p "$unpacked"
dpkg-deb -x "$deb" "$unpacked" || { echo "package_test: dpkg-deb -x failed"; exit 1; }
version=$(dpkg-deb -f "$deb" Version)

# README.md, its translations and the documents of docs/ with their pictures, as they are in the
# source tree.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
documents=()
for document in "$source_dir"/README.md "$source_dir"/README.*.md "$source_dir"/docs/*.md "$source_dir"/docs/*.png; do
    [ -f "$document" ] && documents+=("usr/share/doc/camsim/${document#"$source_dir"/}")
done

# A catalogue of messages for every po/LANG.po.
catalogues=()
for po in "$source_dir"/po/*.po; do
    catalogues+=("usr/share/locale/$(basename "$po" .po)/LC_MESSAGES/camsim.mo")
done

# Every file a user's system gets, and nothing else.
expected_files() {
    printf '%s\n' usr/bin/camsim usr/bin/camsim-classset usr/bin/camsim-replay usr/share/applications/camsim.desktop \
        usr/share/doc/camsim/changelog.gz usr/share/doc/camsim/copyright "${documents[@]}" \
        usr/share/icons/hicolor/256x256/apps/camsim.png usr/share/icons/hicolor/48x48/apps/camsim.png \
        usr/share/camsim/camsim.html "${catalogues[@]}" \
        usr/share/man/man1/camsim-classset.1.gz usr/share/man/man1/camsim-replay.1.gz usr/share/man/man1/camsim.1.gz \
        usr/share/man/ru/man1/camsim-classset.1.gz usr/share/man/ru/man1/camsim-replay.1.gz \
        usr/share/man/ru/man1/camsim.1.gz
}
files_of() { (cd "$1" && find . -type f -o -type l | sed 's,^\./,,' | LC_ALL=C sort); }
check "the package holds exactly the programs, desktop entry, icons, manual pages and documents" \
    diff <(expected_files | LC_ALL=C sort) <(files_of "$unpacked")

# The programs, run from the unpacked tree with no display, as `camsim --version` in a terminal;
# in English, whatever the locale of the shell that runs the test.
bin="$unpacked/usr/bin"
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE LC_ALL=C)
expect_output() {  # expect_output EXPECTED_STATUS EXPECTED_STDOUT_PATTERN COMMAND...
    local status=$1 pattern=$2 out rc
    shift 2
    out=$("$@" 2>"$scratch/stderr")
    rc=$?
    [ "$rc" -eq "$status" ] || { echo "status $rc, not $status; stderr: $(cat "$scratch/stderr")"; return 1; }
    grep -Eq "$pattern" <<<"$out" || { echo "output does not match /$pattern/:"; echo "$out"; return 1; }
}
check "camsim --version prints camsim $version" \
    expect_output 0 "^camsim $version\$" "${nodisplay[@]}" "$bin/camsim" --version
check "camsim --help prints the usage" \
    expect_output 0 '^Usage: camsim ' "${nodisplay[@]}" "$bin/camsim" --help
refused() {
    "${nodisplay[@]}" "$bin/camsim" --frames 10 >"$scratch/stdout" 2>"$scratch/stderr"
    local rc=$?
    [ "$rc" -eq 2 ] && [ ! -s "$scratch/stdout" ] && [ "$(wc -l <"$scratch/stderr")" -eq 1 ] ||
        { echo "status $rc; stdout: $(cat "$scratch/stdout"); stderr: $(cat "$scratch/stderr")"; return 1; }
}
check "camsim refuses another argument in one line with status 2" refused
check "camsim-replay --version prints camsim-replay $version" \
    expect_output 0 "^camsim-replay $version\$" "$bin/camsim-replay" --version
# A short replay: the menu, then 30 frames of the simulation; the data window shows the default
# speed of 30 degrees a second.
replay() {
    "$bin/camsim-replay" --keys "x 1" --frames 30 --text "$scratch/replay.txt" &&
        grep -q "^ dfi= 30 grad/sec" "$scratch/replay.txt" && [ "$(wc -l <"$scratch/replay.txt")" -eq 43 ] ||
        { echo "replay text:"; cat "$scratch/replay.txt" 2>/dev/null; return 1; }
}
check "camsim-replay runs a short replay of the simulation screen" replay
# A class of two from the installed program: the handout's QR code and the key, in Russian.
class_set() {
    "$bin/camsim-classset" --students 2 --address https://school.example/cam/ --handout "$scratch/class.pdf" \
        --key-csv "$scratch/key.csv" &&
        [ "$(pdfinfo "$scratch/class.pdf" | awk '/^Pages:/ { print $2 }')" = 2 ] &&
        pdftotext "$scratch/class.pdf" - | grep 'Вариант 2' >/dev/null &&
        [ "$(wc -l <"$scratch/key.csv")" -eq 3 ] || { echo "the class set:"; cat "$scratch/key.csv" 2>/dev/null; return 1; }
}
check "camsim-classset writes a class set" class_set

# Under a Russian locale the installed programs find their catalogue in ../share/locale beside
# usr/bin: their refusals and their usage come in Russian. The locale is made here with
# localedef, so that the machine needs none installed.
russian_refusals() {
    localedef -i ru_RU -f UTF-8 "$scratch/ru_RU.UTF-8" 2>"$scratch/localedef.txt" ||
        { echo "localedef could not make ru_RU.UTF-8: $(cat "$scratch/localedef.txt")"; return 1; }
    local ru=(env -i PATH="$PATH" LOCPATH="$scratch" LANG=ru_RU.UTF-8) err
    err=$("${ru[@]}" "$bin/camsim" --set M=zz 2>&1 >/dev/null)
    [ "$err" = "camsim: недопустимое значение для --set: M=zz (M должно быть конечным числом); см. camsim --help" ] ||
        { echo "camsim: $err"; return 1; }
    err=$("${ru[@]}" "$bin/camsim-replay" --frames x 2>&1 >/dev/null)
    [ "$err" = "camsim-replay: недопустимое значение для --frames: x (целое число не меньше 0); см. camsim-replay --help" ] ||
        { echo "camsim-replay: $err"; return 1; }
}
check "the unpacked programs refuse in Russian under a Russian locale" russian_refusals

# The unpacked programs under a Russian locale (made here with localedef, so that the machine needs
# none installed) speak Russian: they find their catalogue in ../share/locale beside them, as the
# installed ones do.
russian() {
    localedef -i ru_RU -f UTF-8 "$scratch/ru_RU.UTF-8" 2>"$scratch/localedef.txt" || { cat "$scratch/localedef.txt"; return 1; }
    local russian_env=(env -i LOCPATH="$scratch" LANG=ru_RU.UTF-8)
    expect_output 0 '^Использование: camsim \[--lang ru|en\] \[--set ИМЯ=ЗНАЧЕНИЕ\]' "${russian_env[@]}" "$bin/camsim" --help &&
        expect_output 0 '^Использование: camsim-replay \[КЛЮЧ\]' "${russian_env[@]}" "$bin/camsim-replay" --help &&
        expect_output 1 '^$' "${russian_env[@]}" "$bin/camsim" &&
        grep -q '^camsim: не удаётся открыть окно: ' "$scratch/stderr" || { cat "$scratch/stderr"; return 1; }
}
check "the unpacked programs speak Russian under a Russian locale" russian

# The run-time libraries of docs/installing-and-packaging (both languages) are the package's Depends.
depends() {
    local expected readme listed
    expected=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/(.*//; s/ //g' | grep . | sort)
    for readme in "$source_dir"/docs/installing-and-packaging.md "$source_dir"/docs/installing-and-packaging.ru.md; do
        listed=$(grep -A4 '`dpkg-shlibdeps`' "$readme" | grep -o '`lib[^`]*`' | tr -d '`' | sort -u)
        [ "$listed" = "$expected" ] || { echo "$(basename "$readme") lists: $(echo $listed); Depends: $(echo $expected)"; return 1; }
    done
}
check "the documents' run-time libraries are the package's Depends" depends

desktop="$unpacked/usr/share/applications/camsim.desktop"
validate() {  # desktop-file-validate exits 0 on hints; an error or a warning fails here too
    local out
    out=$(desktop-file-validate "$desktop" 2>&1) || { echo "$out"; return 1; }
    ! grep -Eq ': (error|warning):' <<<"$out" || { echo "$out"; return 1; }
}
check "desktop-file-validate accepts camsim.desktop" validate
entry() {
    grep -qx 'Exec=camsim' "$desktop" && [ -x "$bin/camsim" ] && grep -qx 'Icon=camsim' "$desktop" &&
        grep -qx 'Name\[ru\]=Расчёт кулачка' "$desktop" && grep -q '^Comment\[ru\]=.*коромысл' "$desktop" &&
        grep -qx 'Terminal=false' "$desktop" &&
        grep -qx 'Categories=Education;Science;Engineering;' "$desktop" || { cat "$desktop"; return 1; }
}
check "the desktop entry starts camsim with its icon, Russian name and comment, and categories" entry

png_size() {  # the width and height of a PNG from its header
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'
}
icons() {
    local size got
    for size in 256 48; do
        got=$(png_size "$unpacked/usr/share/icons/hicolor/${size}x$size/apps/camsim.png")
        [ "$got" = "${size}x$size" ] || { echo "the ${size}x$size icon is $got"; return 1; }
    done
}
check "the icons are 256 x 256 and 48 x 48 pictures" icons

# render MANPAGE.gz SECTION: groff with every warning and no output on stderr, and the page holds
# SECTION. The Russian pages are UTF-8, which groff reads through preconv (-k), as man does. The
# text is read without the terminal's bold and underlining (-P-bou), which are a letter, a backspace
# and the letter again: so no byte of a Cyrillic letter is taken for a character in any locale.
render() {
    local errors text
    errors=$(zcat "$1" | groff -k -man -Tutf8 -ww -z 2>&1) && [ -z "$errors" ] || { echo "$errors"; return 1; }
    text=$(zcat "$1" | groff -k -man -Tutf8 -ww -P-bou 2>/dev/null)
    grep -q "^$2" <<<"$text" || { echo "no section $2"; return 1; }
}
for page in camsim camsim-replay camsim-classset; do
    check "the manual page $page(1) renders without warnings" \
        render "$unpacked/usr/share/man/man1/$page.1.gz" 'EXIT STATUS'
    check "the Russian manual page $page(1) renders without warnings" \
        render "$unpacked/usr/share/man/ru/man1/$page.1.gz" 'КОД ЗАВЕРШЕНИЯ'
done

# man itself, as a reader gets each page, in a locale without a character set, in C.UTF-8 and in a
# Russian one (made with localedef, as above): no warning, and the window's Cyrillic title shown, as
# Cyrillic where the terminal has it and transliterated where it has only ASCII.
man_in_locales() {
    localedef -i ru_RU -f UTF-8 "$scratch/ru_RU.UTF-8" 2>"$scratch/localedef.txt" || { cat "$scratch/localedef.txt"; return 1; }
    local page=$1 expected_ascii=$2 expected_utf8=$3 locale out errors expected
    for locale in unset POSIX C.UTF-8 ru_RU.UTF-8; do
        local reader=(env -i PATH="$PATH" MANWIDTH=80 MANPAGER=cat)
        case "$locale" in
        unset) expected=$expected_ascii ;;
        POSIX) reader+=(LANG=POSIX); expected=$expected_ascii ;;
        C.UTF-8) reader+=(LANG=C.UTF-8); expected=$expected_utf8 ;;
        *) reader+=(LOCPATH="$scratch" LANG="$locale"); expected=$expected_utf8 ;;
        esac
        out=$("${reader[@]}" man -l "$page" 2>"$scratch/man-errors.txt")
        errors=$(cat "$scratch/man-errors.txt")
        [ -z "$errors" ] || { echo "under $locale, man says:"; echo "$errors"; return 1; }
        grep -q "$expected" <<<"$out" || { echo "under $locale, the page does not show $expected:"; echo "$out"; return 1; }
    done
}
for page in camsim camsim-replay camsim-classset; do
    check "man shows $page(1) in every locale without a warning" \
        man_in_locales "$unpacked/usr/share/man/man1/$page.1.gz" 'EXIT STATUS' 'EXIT STATUS'
    check "man shows the Russian $page(1) in every locale without a warning" \
        man_in_locales "$unpacked/usr/share/man/ru/man1/$page.1.gz" 'KOD ZAVERSHENIYA' 'КОД ЗАВЕРШЕНИЯ'
done
check "man shows the window's title in Cyrillic, and transliterated in an ASCII locale" \
    man_in_locales "$unpacked/usr/share/man/man1/camsim.1.gz" 'RASCHET *KULACHKA' 'РАСЧЕТ *КУЛАЧКА'

notices() {
    grep -q '^License: Expat' "$unpacked/usr/share/doc/camsim/copyright" &&
        grep -q 'console-setup-linux' "$unpacked/usr/share/doc/camsim/copyright" &&
        grep -q "^camsim ($version)" <<<"$(zcat "$unpacked/usr/share/doc/camsim/changelog.gz")"
}
check "the copyright names the MIT licence and the fonts' origin; the changelog this version" notices
same_documents() {
    local document
    for document in "${documents[@]}"; do
        cmp "$unpacked/$document" "$source_dir/${document#usr/share/doc/camsim/}" || return 1
    done
}
check "the READMEs and the documents are the project's" same_documents
# The documents are read where they are installed: each link leads to a file of the package.
links_resolve() { "$source_dir/tests/package/links_resolve.sh" "$unpacked"; }
check "every link of the installed documents leads to an installed file" links_resolve

no_lintian_errors() {
    local out
    out=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root privileges')
    [ -n "$out" ] && sed 's/^/    lintian: /' <<<"$out" >&2
    ! grep -q '^E: ' <<<"$out"
}
check "lintian finds no error in the package" no_lintian_errors

# make install lays out the same files; the programs differ only in being stripped in the package.
same_files() {
    diff <(files_of "$unpacked") <(files_of "$installed") || return 1
    local file
    while read -r file; do
        case "$file" in usr/bin/*) continue ;; esac
        cmp "$unpacked/$file" "$installed/$file" || return 1
    done < <(files_of "$unpacked")
    "$installed/usr/bin/camsim" --version | grep -qx "camsim $version"
}
check "make install DESTDIR=... lays out the same files as the package" same_files

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
