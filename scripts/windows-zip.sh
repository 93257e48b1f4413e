#!/usr/bin/env bash
# Lays out and zips the Windows programs of a make windows build:
# FOLDER/camsim-VERSION-windows-x86_64.zip, one folder camsim-VERSION inside.
# Usage: scripts/windows-zip.sh FOLDER VERSION PREFIX
#   FOLDER: the Windows build; PREFIX: where scripts/windows-deps.sh put the libraries (their
#   licences are in PREFIX/share/licenses)
set -euo pipefail
build=$1 version=$2 prefix=$3
root=$(cd "$(dirname "$0")/.." && pwd)
name=camsim-$version
stage=$build/zip/$name
rm -rf "$build/zip"
mkdir -p "$stage/locale" "$stage/fonts" "$stage/licenses"
cp "$build/camsim.exe" "$build/camsim-replay.exe" "$stage/"
cp -r "$build/locale/." "$stage/locale/"
cp "$build/fonts/fonts.conf" "$build/fonts/DejaVuSans.ttf" "$stage/fonts/"
cp "$root/README.md" "$root/README.ru.md" "$root/LICENSE" "$stage/"
# The documents beside the READMEs, as in the source, so that the READMEs' links lead to them.
mkdir -p "$stage/docs"
cp "$root"/docs/*.md "$root"/docs/*.png "$stage/docs/"
cp -r "$prefix"/share/licenses/. "$stage/licenses/"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/mingw-w64-runtime"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/gcc-mingw-w64"
cp /usr/share/doc/fonts-dejavu-core/copyright "$stage/licenses/fonts-dejavu-core"
cp /usr/share/doc/console-setup-linux/copyright "$stage/licenses/console-setup-linux"
cp "$root/packaging/windows/FONTS.txt" "$stage/"
# The same bytes for the same build: the files dated by the last commit, in name order.
stamp=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)
find "$stage" -exec touch -h -d "@$stamp" {} +
rm -f "$build/$name-windows-x86_64.zip"
(cd "$build/zip" && find "$name" | LC_ALL=C sort | zip -X -q -9 "../$name-windows-x86_64.zip" -@)
echo "$build/$name-windows-x86_64.zip"
