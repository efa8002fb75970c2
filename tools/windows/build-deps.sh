#!/usr/bin/env bash
# Cross-builds static Windows libpng and libjpeg-turbo from Debian's source packages, and
# GoogleTest from the sources that libgtest-dev ships, into <deps-dir>/prefix, once:
#   tools/windows/build-deps.sh <deps-dir>
# zlib comes prebuilt from libz-mingw-w64-dev. Debian's JUCE has its bundled copies of these
# libraries removed, so the Windows build needs its own.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mkdir -p "$1"
deps="$(cd "$1" && pwd)"
prefix="$deps/prefix"
stamp="$prefix/.complete"
toolchain="$root/cmake/toolchains/x86_64-w64-mingw32.cmake"
sysroot=/usr/x86_64-w64-mingw32

if [ -f "$stamp" ] && [ "$stamp" -nt "$0" ] && [ "$stamp" -nt "$toolchain" ]; then
    exit 0
fi
rm -rf "$prefix" "$deps/build"

# A source tree unpacked earlier is reused; a half-unpacked one is fetched again.
find_source() { find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" 2>/dev/null | sort | tail -n 1; }
if [ -z "$(find_source libpng1.6)" ] || [ -z "$(find_source libjpeg-turbo)" ] || [ ! -f "$deps/src/.complete" ]; then
    rm -rf "$deps/src"
    "$root/tools/windows/fetch-source.sh" "$deps/apt" "$deps/src" libpng1.6 libjpeg-turbo
    touch "$deps/src/.complete"
fi

source "$root/tools/ccache.sh"
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain"
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON
        ${compiler_launcher[@]+"${compiler_launcher[@]}"})

# The static zlib, not libz.dll.a, so no zlib1.dll is needed at run time.
cmake -S "$(find_source libpng1.6)" -B "$deps/build/libpng" "${common[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include"
cmake --build "$deps/build/libpng" -j "${VERLANO_JOBS:-8}"
cmake --install "$deps/build/libpng"

# No SIMD: it needs nasm, and JUCE only decodes small embedded images.
jpeg_src="$(find_source libjpeg-turbo)"
cmake -S "$jpeg_src" -B "$deps/build/libjpeg" "${common[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
cmake --build "$deps/build/libjpeg" -j "${VERLANO_JOBS:-8}"
cmake --install "$deps/build/libjpeg"

# JUCE defines JPEG_INTERNALS, so jpeglib.h includes the otherwise uninstalled jpegint.h.
install -m 644 "$jpeg_src/jpegint.h" "$prefix/include/"

# JUCE includes jpeglib.h inside a namespace after <windows.h>; the header skips its own
# "boolean" once rpcndr.h was read, leaving the namespace without it. Declare it always.
jconfig="$prefix/include/jconfig.h"
sed -i '/^#ifndef __RPCNDR_H__/{N;N;s/^#ifndef __RPCNDR_H__[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' "$jconfig"
if grep -q '__RPCNDR_H__' "$jconfig" || ! grep -q '^typedef unsigned char boolean;' "$jconfig"; then
    echo "build-deps: could not make jconfig.h declare boolean unconditionally" >&2
    exit 1
fi

# For the test suites that run under Wine.
cmake -S /usr/src/googletest -B "$deps/build/googletest" "${common[@]}" -DCMAKE_CXX_STANDARD=20 \
    -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF
cmake --build "$deps/build/googletest" -j "${VERLANO_JOBS:-8}"
cmake --install "$deps/build/googletest"

touch "$stamp"
