#!/usr/bin/env bash
# Cross-builds the 64-bit Windows VST3 and the command-line host from the same CMake project
# into build/windows: tools/windows/build.sh [extra CMake arguments...]
# The static libpng and libjpeg are built once into build/windows-deps.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

"$root/tools/windows/install-deps.sh"
"$root/tools/windows/build-deps.sh" "$root/build/windows-deps"
"$root/tools/windows/configure.sh" "$root" "$root/build/windows" \
    -DVERLANO_BUILD_TESTS=OFF -DVERLANO_BUILD_BENCHMARKS=OFF "$@"

export CCACHE_SLOPPINESS=time_macros
cmake --build "$root/build/windows" -j "${VERLANO_JOBS:-8}"
