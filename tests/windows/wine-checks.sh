#!/usr/bin/env bash
# The checks that need no window, run inside one Wine session (tests/windows/wine-session.sh)
# by tests/windows/run.sh, which sets the programs' paths.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-path.sh"
failures=0

# The suites find the module through VERLANO_VST3, in the form Windows reads.
export VERLANO_VST3="$(windows_path "$VERLANO_WINDOWS_MODULE")"

echo "codecs (zlib, libpng, libjpeg as linked into the Windows build)"
"$WINE" "$VERLANO_WINDOWS_CODECS" || failures=$((failures + 1))

for suite in dsp/dsp_tests tools/factory_tests; do
    echo "$suite, MinGW build"
    "$WINE" "$VERLANO_WINDOWS_TESTS/$suite.exe" --gtest_brief=1 < /dev/null || failures=$((failures + 1))
done

python3 "$here/compare_with_linux.py" || failures=$((failures + 1))

[ "$failures" -eq 0 ]
