#!/usr/bin/env bash
# The checks that need no window, run inside one Wine session (tests/windows/wine-session.sh)
# by tests/windows/run.sh, which sets the programs' paths.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
failures=0

echo "codecs (zlib, libpng, libjpeg as linked into the Windows build)"
"$WINE" "$VERLANO_WINDOWS_CODECS" || failures=$((failures + 1))

echo "signal-path unit tests, MinGW build"
"$WINE" "$VERLANO_WINDOWS_UNIT_TESTS" --gtest_brief=1 || failures=$((failures + 1))

python3 "$here/host_checks.py" || failures=$((failures + 1))

[ "$failures" -eq 0 ]
