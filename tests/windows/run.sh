#!/usr/bin/env bash
# Tests the Windows build (tools/windows/build.sh) under Wine: tests/windows/run.sh
# The comparison with Linux also needs the Linux build in build/release (tools/build.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
win="$root/build/windows"

export VERLANO_WINDOWS_MODULE="$win/processor/Verlano_artefacts/Release/VST3/Verlano.vst3/Contents/x86_64-win/Verlano.vst3"
export VERLANO_WINDOWS_HOST="$win/tools/host/verlano-host_artefacts/Release/verlano-host.exe"
export VERLANO_WINDOWS_UNIT_TESTS="$win/tests/dsp/dsp_tests.exe"
export VERLANO_LINUX_BUNDLE="$root/build/release/processor/Verlano_artefacts/Release/VST3/Verlano.vst3"
export VERLANO_LINUX_HOST="$root/build/release/tools/host/verlano-host_artefacts/Release/verlano-host"

section() { printf '\n== %s\n' "$1"; }

section "PE tables"
"$here/check-imports.sh" "$VERLANO_WINDOWS_MODULE" GetPluginFactory InitDll ExitDll
"$here/check-imports.sh" "$VERLANO_WINDOWS_HOST"

section "codecs"
"$root/tools/windows/configure.sh" "$here/codecs" "$root/build/windows-codecs" >/dev/null
CCACHE_SLOPPINESS=time_macros cmake --build "$root/build/windows-codecs" -j "${VERLANO_JOBS:-8}" >/dev/null

# Everything that needs no window shares one session with Wine's null graphics driver.
section "under Wine"
"$here/wine-session.sh" "$here/wine-checks.sh" \
    "$root/build/windows-codecs/verlano_windows_codecs_artefacts/Release/verlano_windows_codecs.exe"

section "editor under Wine and Xvfb"
"$here/wine-session.sh" --display "$here/editor-check.sh"
