#!/usr/bin/env bash
# Cross-builds the 64-bit Windows VST3, the command-line host and the unit tests that run under
# Wine, from the same CMake project, into build/windows: tools/windows/build.sh [CMake arguments...]
# The static libraries it needs are built once into build/windows-deps.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/windows"
deps="$root/build/windows-deps"

"$root/tools/windows/install-deps.sh"
"$root/tools/windows/build-deps.sh" "$deps"

# A cross-built test program cannot be listed at build time, only under Wine.
"$root/tools/windows/configure.sh" "$root" "$build" \
    -DVERLANO_BUILD_TESTS=ON -DVERLANO_BUILD_BENCHMARKS=OFF \
    -DGTest_DIR="$deps/prefix/lib/cmake/GTest" \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST "$@"

# Only what runs on Windows or under Wine; the other test suites need Linux (X11, glibc hooks).
wanted=(Verlano_VST3 verlano-host dsp_tests)
known="$(cmake --build "$build" --target help | sed -n 's/^\([^:]*\): .*/\1/p')"
targets=()
for t in "${wanted[@]}"; do
    if grep -qxF "$t" <<< "$known"; then
        targets+=("$t")
    else
        echo "build: no target $t yet, skipped"
    fi
done

export CCACHE_SLOPPINESS=time_macros
cmake --build "$build" -j "${VERLANO_JOBS:-8}" --target "${targets[@]}"
