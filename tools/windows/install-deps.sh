#!/usr/bin/env bash
# Installs the Debian 12 packages the Windows cross-build and its Wine tests need, when any is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

exec "$root/tools/install-deps.sh" \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    libz-mingw-w64-dev \
    dpkg-dev \
    wine64 python3
