#!/usr/bin/env bash
# The checks that open windows, run inside one Wine session with an X display
# (tests/windows/wine-session.sh --display) by tests/windows/run.sh, which sets the paths.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-path.sh"
failures=0

# The VST3 boundary suite hosts the module in-process and through the host, editor included.
export VERLANO_VST3="$(windows_path "$VERLANO_WINDOWS_MODULE")"
export VERLANO_HOST="$(windows_path "$VERLANO_WINDOWS_HOST")"

echo "tools/host_tests, MinGW build"
"$WINE" "$VERLANO_WINDOWS_TESTS/tools/host_tests.exe" --gtest_brief=1 < /dev/null || failures=$((failures + 1))

echo "editor scale"
"$here/editor-check.sh" || failures=$((failures + 1))

[ "$failures" -eq 0 ]
