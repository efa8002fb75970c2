#!/usr/bin/env bash
# Tests the Windows build (tools/windows/build.sh) under Wine: tests/windows/run.sh
# The comparison with Linux also needs the Linux build in build/release (tools/build.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/tools/ccache.sh"
win="$root/build/windows"

export VERLANO_WINDOWS_MODULE="$win/processor/Verlano_artefacts/Release/VST3/Verlano.vst3/Contents/x86_64-win/Verlano.vst3"
export VERLANO_WINDOWS_HOST="$win/tools/host/verlano-host_artefacts/Release/verlano-host.exe"
export VERLANO_WINDOWS_TESTS="$win/tests"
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

# The file properties Windows shows: the product's name, vendor and version, as the plug-in
# built from the same sources reports them to a host.
mapfile -t identity < <("$VERLANO_LINUX_HOST" info "$VERLANO_LINUX_BUNDLE" --json \
    | python3 -c 'import json, sys; r = json.load(sys.stdin); print(r["name"], r["vendor"], r["version"], sep="\n")')
run "version resource of the module" python3 "$here/check-version.py" "$VERLANO_WINDOWS_MODULE" "${identity[@]}"
run "version resource of the host" python3 "$here/check-version.py" "$VERLANO_WINDOWS_HOST" "${identity[@]}"

# The project's own suites that run on Windows, in the product's build tree: the signal path,
# the raw factory and the VST3 boundary; the others need Linux.
build_suites() {
    "$root/tools/windows/configure.sh" "$root" "$win" -DVERLANO_BUILD_TESTS=ON -DVERLANO_BUILD_BENCHMARKS=OFF \
        -DGTest_DIR="$root/build/windows-deps/prefix/lib/cmake/GTest" \
        -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null \
        && cmake --build "$win" -j "${VERLANO_JOBS:-8}" --target dsp_tests factory_tests host_tests
}
run "test suite build" build_suites

# A project of its own: the cross-built zlib, libpng and libjpeg, which nothing else exercises.
build_codecs() {
    "$root/tools/windows/configure.sh" "$here/codecs" "$root/build/windows-codecs" >/dev/null \
        && cmake --build "$root/build/windows-codecs" -j "${VERLANO_JOBS:-8}"
}
run "codec check build" build_codecs

# What needs no window shares one session with Wine's null graphics driver.
run "under Wine" "$here/wine-session.sh" "$here/wine-checks.sh"

# Windows that really open need the whole session, wineboot included, inside one Xvfb server.
run "under Wine and Xvfb" "$here/wine-session.sh" --display "$here/display-checks.sh"

if [ ${#failed[@]} -ne 0 ]; then
    printf '\nWindows checks failed: %s\n' "$(IFS=,; echo "${failed[*]}")" >&2
    exit 1
fi
printf '\nWindows checks passed\n'
