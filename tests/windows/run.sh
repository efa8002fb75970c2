#!/usr/bin/env bash
# Tests the Windows build (tools/windows/build.sh) under Wine: tests/windows/run.sh
# The comparison with Linux also needs the Linux build in build/release (tools/build.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
export CCACHE_SLOPPINESS=time_macros
win="$root/build/windows"

export VERLANO_WINDOWS_MODULE="$win/processor/Verlano_artefacts/Release/VST3/Verlano.vst3/Contents/x86_64-win/Verlano.vst3"
export VERLANO_WINDOWS_HOST="$win/tools/host/verlano-host_artefacts/Release/verlano-host.exe"
export VERLANO_WINDOWS_UNIT_TESTS="$root/build/windows-unit/tests/dsp/dsp_tests.exe"
export VERLANO_WINDOWS_CODECS="$root/build/windows-codecs/verlano_windows_codecs_artefacts/Release/verlano_windows_codecs.exe"
export VERLANO_LINUX_BUNDLE="$root/build/release/processor/Verlano_artefacts/Release/VST3/Verlano.vst3"
export VERLANO_LINUX_HOST="$root/build/release/tools/host/verlano-host_artefacts/Release/verlano-host"

for f in "$VERLANO_WINDOWS_MODULE" "$VERLANO_WINDOWS_HOST"; do
    [ -f "$f" ] || { echo "run: $f missing; build it with tools/windows/build.sh" >&2; exit 1; }
done
for f in "$VERLANO_LINUX_BUNDLE" "$VERLANO_LINUX_HOST"; do
    [ -e "$f" ] || { echo "run: $f missing; build the Linux product with tools/build.sh" >&2; exit 1; }
done

failed=()
run() {
    local name="$1" start=$SECONDS; shift
    printf '\n== %s\n' "$name"
    "$@" || failed+=("$name")
    printf '== %s: %d s\n' "$name" $((SECONDS - start))
}

run "PE tables of the module" "$here/check-imports.sh" "$VERLANO_WINDOWS_MODULE" GetPluginFactory InitDll ExitDll
run "PE tables of the host" "$here/check-imports.sh" "$VERLANO_WINDOWS_HOST"

# Test programs of their own: the codec check and the signal-path unit tests.
build_test_program() {
    "$root/tools/windows/configure.sh" "$1" "$2" "${@:3}" >/dev/null && cmake --build "$2" -j "${VERLANO_JOBS:-8}"
}
run "codec check build" build_test_program "$here/codecs" "$root/build/windows-codecs"
run "unit test build" build_test_program "$here/unit" "$root/build/windows-unit" \
    -DGTest_DIR="$root/build/windows-deps/prefix/lib/cmake/GTest"

# Everything that needs no window shares one session with Wine's null graphics driver.
run "under Wine" "$here/wine-session.sh" "$here/wine-checks.sh"

# The whole session, wineboot included, inside one Xvfb server, so the editor's window opens.
run "editor under Wine and Xvfb" "$here/wine-session.sh" --display "$here/editor-check.sh"

if [ ${#failed[@]} -ne 0 ]; then
    printf '\nWindows checks failed: %s\n' "$(IFS=,; echo "${failed[*]}")" >&2
    exit 1
fi
printf '\nWindows checks passed\n'
