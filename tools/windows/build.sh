#!/usr/bin/env bash
# Cross-builds the 64-bit Windows VST3 and the command-line host from the same CMake project
# into build/windows: tools/windows/build.sh [CMake arguments...]
# The static libraries it needs are built once into build/windows-deps.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/windows"
deps="$root/build/windows-deps"

"$root/tools/windows/install-deps.sh"
"$root/tools/windows/build-deps.sh" "$deps"

# Tests off: tests/windows/run.sh adds the suites that run under Wine to this same tree.
"$root/tools/windows/configure.sh" "$root" "$build" \
    -DVERLANO_BUILD_TESTS=OFF -DVERLANO_BUILD_BENCHMARKS=OFF "$@"

source "$root/tools/ccache.sh"
# The product and its host only: the other tools are build-machine helpers.
cmake --build "$build" -j "${VERLANO_JOBS:-8}" --target Verlano_VST3 verlano-host
