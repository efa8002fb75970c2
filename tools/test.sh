#!/usr/bin/env bash
# Builds everything and runs every test suite. VERLANO_SANITIZE=1 runs them under
# AddressSanitizer and UndefinedBehaviorSanitizer in a build tree of their own.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"

if [ "${VERLANO_SANITIZE:-0}" = "1" ]; then
    build="$root/build/sanitize"
    "$root/tools/configure.sh" "$build" -DVERLANO_SANITIZE=ON -DVERLANO_BUILD_BENCHMARKS=OFF
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
else
    build="$root/build/release"
    "$root/tools/configure.sh" "$build"
fi

export CCACHE_SLOPPINESS=time_macros
cmake --build "$build" ${VERLANO_JOBS:+-j "$VERLANO_JOBS"}

# Every editor a test opens, in this process or a hosted one, keeps its settings here and never
# touches the machine's or the user's real settings files.
export VERLANO_SETTINGS_FOLDER="$build/test-settings"
mkdir -p "$VERLANO_SETTINGS_FOLDER"

# Component tests need an X display for real windows and mouse input; bring our own when there is none.
run=(ctest --test-dir "$build" --output-on-failure -j "$(nproc)")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
    "${run[@]}"
fi
