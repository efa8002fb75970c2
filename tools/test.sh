#!/usr/bin/env bash
# Builds everything and runs every test suite, in build/release. Other passes, each in a build
# tree of its own:
#   VERLANO_SANITIZE=1        every suite under AddressSanitizer and UndefinedBehaviorSanitizer,
#                             with JUCE's assertions compiled in: one that fires fails its test
#   VERLANO_SANITIZE=thread   the tests where threads meet (audio, message and host threads
#                             around an open editor) under ThreadSanitizer; any report fails
#   VERLANO_SIMD_SCALAR=1     the signal path's tests with the plain (non-SIMD) form of its lanes
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"

# What to build (nothing named: everything), which folder of the build tree to run CTest in and
# which of its tests.
targets=()
tests_dir=""
tests_regex=""
sanitize="${VERLANO_SANITIZE:-0}"

if [ "$sanitize" = "thread" ]; then
    build="$root/build/tsan"
    "$root/tools/configure.sh" "$build" -DVERLANO_SANITIZE_THREAD=ON -DVERLANO_JUCE_ASSERTIONS=ON \
        -DVERLANO_BUILD_BENCHMARKS=OFF
    targets=(editor_tests)
    tests_dir="tests/editor"
    tests_regex='^(EditorLifetime\.|Controls\.OpeningOnAHostThread)'
    # The first report ends the test program with a failing exit code.
    export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:${TSAN_OPTIONS:-}"
elif [ "$sanitize" = "1" ]; then
    build="$root/build/sanitize"
    "$root/tools/configure.sh" "$build" -DVERLANO_SANITIZE=ON -DVERLANO_JUCE_ASSERTIONS=ON \
        -DVERLANO_BUILD_BENCHMARKS=OFF
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
elif [ "${VERLANO_SIMD_SCALAR:-0}" = "1" ]; then
    build="$root/build/scalar"
    "$root/tools/configure.sh" "$build" -DVERLANO_SIMD_SCALAR=ON -DVERLANO_BUILD_BENCHMARKS=OFF
    targets=(dsp_tests)
    tests_dir="tests/dsp"
else
    build="$root/build/release"
    "$root/tools/configure.sh" "$build"
fi

source "$root/tools/ccache.sh"
cmake --build "$build" ${VERLANO_JOBS:+-j "$VERLANO_JOBS"} ${targets[@]+--target "${targets[@]}"}

# Every editor a test opens, in this process or a hosted one, keeps its settings here and never
# touches the machine's or the user's real settings files.
export VERLANO_SETTINGS_FOLDER="$build/test-settings"
mkdir -p "$VERLANO_SETTINGS_FOLDER"

# Component tests need an X display for real windows and mouse input; bring our own when there is none.
run=(ctest --test-dir "$build/$tests_dir" --output-on-failure -j "$(nproc)" ${tests_regex:+-R "$tests_regex"})
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
    "${run[@]}"
fi
