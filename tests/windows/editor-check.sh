#!/usr/bin/env bash
# The Windows editor under Wine with a real X display (tests/windows/wine-session.sh --display):
# it opens at the scale stored in the all-users settings file, and that file holds the scale
# afterwards. Needs VERLANO_WINDOWS_HOST and VERLANO_WINDOWS_MODULE.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-path.sh"

# The product's own place for the file, not a test override.
unset VERLANO_SETTINGS_FOLDER
settings="$WINEPREFIX/drive_c/ProgramData/Verlano/Verlano.solviksettings"
module="$(windows_path "$VERLANO_WINDOWS_MODULE")"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
failures=0

# stored scale ("" = no settings file), expected editor size
cases=(
    "|1024 x 432"
    "0.75|768 x 324"
    "0.5|512 x 216"
)

for case in "${cases[@]}"; do
    stored="${case%%|*}"
    expected="${case#*|}"
    rm -f "$settings"

    if [ -n "$stored" ]; then
        mkdir -p "$(dirname "$settings")"
        printf '<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n  <VALUE name="scaleFactor" val="%s"/>\n</PROPERTIES>\n' \
            "$stored" > "$settings"
    fi

    # A file, not a pipe: Wine's helper processes inherit it and would hold a pipe open.
    "$WINE" "$VERLANO_WINDOWS_HOST" info "$module" --show-editor 1 > "$log" 2>&1 < /dev/null || true
    output="$(cat "$log")"
    size="$(sed -n 's/^editor: \([0-9]* x [0-9]*\).*/\1/p' <<< "$output" | tr -d '\r')"
    kept="$(sed -n 's/.*name="scaleFactor" val="\([^"]*\)".*/\1/p' "$settings" 2>/dev/null || true)"

    if [ "$size" = "$expected" ] && [ "$kept" = "${stored:-1.0}" ]; then
        echo "  ok: stored scale ${stored:-none}: opens at $size, file keeps $kept"
    else
        echo "  FAILED: stored scale ${stored:-none}: opens at '${size}', expected $expected; file keeps '${kept}'"
        tail -n 5 <<< "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ]
