#!/usr/bin/env bash
# Builds, once, the libraries that camsim.exe and camsim-replay.exe link statically: SDL2 and
# zlib, libpng, giflib, expat, FreeType, pixman, fontconfig and cairo, each from Debian's own
# source package (the same versions as the Linux build's libraries, with Debian's patches),
# cross-compiled by Debian's mingw-w64 with POSIX threads.
#
# Usage: scripts/windows-deps.sh [CACHE]   (CACHE: $CAMSIM_WINDOWS_CACHE, else
#                                           ~/.cache/camsim-windows)
# Prints the prefix the libraries are in, CACHE/prefix. The sources are fetched with apt-get
# source through an apt configuration of the cache's own (deb-src lines made from the system's
# deb lines), so that the system's apt stays as it is. A prefix built by this same script is
# used as it stands; cost.txt in the cache says what the build took.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:-${CAMSIM_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/camsim-windows}}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
prefix=$cache/prefix
# The recipe is this script, the toolchain file and the patches: their contents, not where the
# tree that holds them is.
recipe=$(cat "$0" "$here/../cmake/windows-toolchain.cmake" "$here"/../packaging/windows/*.patch | sha256sum | cut -c1-16)
# One build of the cache at a time: another waits for it, then finds it built.
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.built-$recipe" ]; then
    echo "$prefix"
    exit 0
fi

"$here/install-deps.sh" run g++-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev gperf patch >&2

host=x86_64-w64-mingw32
export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib STRIP=$host-strip \
    WINDRES=$host-windres RC=$host-windres
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
# mingw-w64's own printf, as the programs have it: Windows' rounds the halves of the last digit
# away from zero where glibc rounds them to even (cairo writes the SVG figure's numbers by it).
export CPPFLAGS="-I$prefix/include -D__USE_MINGW_ANSI_STDIO=1" LDFLAGS="-L$prefix/lib" CFLAGS="-O2"
jobs=${JOBS:-4}
toolchain=$here/../cmake/windows-toolchain.cmake

rm -rf "$prefix" "$cache/src"
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$cache/src"
apt=$cache/apt
mkdir -p "$apt/sources.list.d" "$apt/state/lists/partial" "$apt/cache/archives/partial"
: >"$apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$apt/sources.list"
done
rm -f "$apt"/sources.list.d/*
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*\bdeb\b.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
done
cat >"$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::State "$apt/state";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$apt/cache";
EOF
export APT_CONFIG=$apt/apt.conf

log=$cache/build.log
: >"$log"
cost=$cache/cost.txt
start=$SECONDS
APT_CONFIG=$apt/apt.conf apt-get update -qq >>"$log" 2>&1

# Fetches and unpacks a source package into src/, Debian's patches applied; prints its folder.
# Where the mirror lacks a package's Debian changes, its upstream tarball alone is unpacked.
fetch() {
    local package=$1 folder
    (
        cd "$cache/src"
        if ! apt-get source -qq "$package" >>"$log" 2>&1; then
            echo "windows-deps: $package without Debian's changes (the mirror lacks them): its upstream tarball" >&2
            apt-get source -qq --download-only --tar-only "$package" >>"$log" 2>&1
            tar -xf "$package"_*.orig.tar.*
        fi
    )
    folder=$(find "$cache/src" -maxdepth 1 -type d -name "$package-*" | head -1)
    [ -n "$folder" ] || { echo "windows-deps: no source of $package" >&2; exit 1; }
    echo "$folder"
}

configure_make() {
    ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static "$@" >>"$log" 2>&1
    make -j "$jobs" >>"$log" 2>&1
    make install >>"$log" 2>&1
}

# Builds one package by its recipe, adding its time to cost.txt.
build() {
    local package=$1 recipe=$2 folder t0=$SECONDS
    echo "windows-deps: $package" >&2
    folder=$(fetch "$package")
    # A subshell of its own, so that set -e stops the recipe at its first failure.
    local status
    set +e
    (
        set -e
        cd "$folder"
        "$recipe"
    )
    status=$?
    set -e
    if [ "$status" -ne 0 ]; then
        echo "windows-deps: $package failed; the end of $log:" >&2
        tail -30 "$log" >&2
        exit 1
    fi
    # Its terms go into the zip: Debian's copyright file, or upstream's where Debian's is missing.
    mkdir -p "$prefix/share/licenses"
    if [ -f "$folder/debian/copyright" ]; then
        cp "$folder/debian/copyright" "$prefix/share/licenses/$package"
    else
        cp "$folder/COPYING" "$prefix/share/licenses/$package"
    fi
    echo "$package $(basename "$folder") $((SECONDS - t0)) s" >>"$cost.part"
}

# Debian's zlib lacks the win32 makefiles; its configure knows mingw from CHOST.
zlib_recipe() {
    CHOST=$host ./configure --static --prefix="$prefix" >>"$log" 2>&1
    make -j "$jobs" libz.a >>"$log" 2>&1
    make install >>"$log" 2>&1
}
libpng_recipe() { configure_make; }
# giflib's own Makefile builds the shared library and the utilities too: the library's files alone.
giflib_recipe() {
    local objects=() c
    for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
        "$CC" $CFLAGS -c "$c.c" -o "$c.o" >>"$log" 2>&1
        objects+=("$c.o")
    done
    "$AR" rcs "$prefix/lib/libgif.a" "${objects[@]}"
    cp gif_lib.h "$prefix/include/"
}
cmake_configure() {
    cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCAMSIM_WINDOWS_PREFIX="$prefix" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@" >>"$log" 2>&1
}
cmake_install() {
    cmake --build build -j "$jobs" >>"$log" 2>&1
    cmake --install build >>"$log" 2>&1
}
# Debian's expat is a tree without configure: its CMake build, whose configuration header
# defines XML_DTD and XML_NS as configure's does (Debian's patches test them for 1).
expat_recipe() {
    cd expat
    cmake_configure -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
        -DEXPAT_BUILD_DOCS=OFF
    sed -i 's/^#define XML_DTD$/#define XML_DTD 1/; s/^#define XML_NS$/#define XML_NS 1/' build/expat_config.h
    cmake_install
}
freetype_recipe() { configure_make --without-harfbuzz --without-brotli --without-bzip2 --without-png --with-zlib=yes; }
pixman_recipe() { configure_make --disable-gtk --disable-libpng --disable-openmp; }
fontconfig_recipe() {
    configure_make --disable-docs --disable-nls --disable-cache-build --disable-iconv --with-default-fonts=CUSTOMFONTDIR
}
# The figure's surfaces only, and FreeType's fonts through fontconfig as on Linux (not Windows'
# own font backend, which would draw other glyphs).
# Debian's patches touch configure.ac: the generated files are dated with it, so that make does
# not ask for automake.
cairo_recipe() {
    find . -name Makefile.in -o -name configure -o -name aclocal.m4 -o -name config.h.in -o -name configure.ac |
        xargs touch -d "@$(date +%s)"
    # cairo takes Windows' own _snprintf for any Windows compiler; mingw-w64 has snprintf, whose
    # halves round as glibc's do.
    sed -i 's/^#if (defined(__WIN32__) \&\& !defined(__WINE__)) || defined(_MSC_VER)$/#if defined(_MSC_VER)/' \
        src/cairo-compiler-private.h
    patch -p1 <"$here/../packaging/windows/cairo-pdf-subset-tag.patch" >>"$log"
    CFLAGS="$CFLAGS -DCAIRO_WIN32_STATIC_BUILD" ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
        --disable-xlib --disable-xcb --disable-win32 --disable-win32-font --disable-gobject --disable-trace \
        --disable-interpreter --disable-script --disable-valgrind --disable-symbol-lookup --disable-gtk-doc \
        --enable-ft --enable-fc --enable-png --enable-svg --enable-pdf --enable-ps >>"$log" 2>&1
    make -C src -j "$jobs" >>"$log" 2>&1
    make -C src install >>"$log" 2>&1
    make install-pkgconfigDATA >>"$log" 2>&1 || true
    # configure compiles with _FORTIFY_SOURCE, whose checks mingw-w64 keeps in libssp.
    sed -i 's/^Libs.private:.*/& -lssp/' "$prefix/lib/pkgconfig/cairo.pc"
}
sdl2_recipe() {
    cmake_configure -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    cmake_install
}

: >"$cost.part"
build zlib zlib_recipe
build libpng1.6 libpng_recipe
build giflib giflib_recipe
build expat expat_recipe
build freetype freetype_recipe
build pixman pixman_recipe
build fontconfig fontconfig_recipe
build cairo cairo_recipe
build libsdl2 sdl2_recipe

{
    cat "$cost.part"
    echo "total $((SECONDS - start)) s, sources $(du -sm "$apt/cache" "$cache/src" | awk '{s += $1} END {print s}') MB" \
        "unpacked and built, prefix $(du -sm "$prefix" | cut -f1) MB"
} >"$cost"
rm -f "$cost.part"
rm -rf "$cache/src"
touch "$prefix/.built-$recipe"
cat "$cost" >&2
echo "$prefix"
