#!/usr/bin/env bash
# Runs a command inside a throw-away 64-bit Wine session:
#   tests/windows/wine-session.sh [--display] command [args...]
# The command finds Wine in $WINE. Without --display Wine uses its null graphics driver (audio
# and parameters need no windows); with --display the whole session, from wineboot to the end of
# its wineserver, runs inside one Xvfb server, so windows can really open.
set -euo pipefail

display=0
if [ "${1:-}" = "--display" ]; then
    display=1
    shift
fi

if [ "$display" -eq 1 ] && [ -z "${VERLANO_WINE_IN_XVFB:-}" ]; then
    export VERLANO_WINE_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --display "$@"
fi

find_first() {
    for candidate in "$@"; do
        if command -v "$candidate" >/dev/null 2>&1; then
            command -v "$candidate"
            return 0
        fi
    done
    return 1
}

WINE="$(find_first wine64 /usr/lib/wine/wine64 wine)" || { echo "wine-session: wine64 not found" >&2; exit 1; }
wineserver="$(find_first wineserver64 /usr/lib/wine/wineserver64 wineserver /usr/lib/wine/wineserver)" \
    || { echo "wine-session: wineserver not found" >&2; exit 1; }
export WINE

WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/verlano-wine.XXXXXX")"
export WINEPREFIX WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts: nothing here needs .NET or a browser engine.
export WINEDLLOVERRIDES="mscoree,mshtml="

cleanup() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# Creating a fresh prefix now and then fails on a loaded machine ("could not load kernel32.dll",
# status c0000135) and succeeds when simply started again, so it gets a few tries.
bootlog="$(mktemp "${TMPDIR:-/tmp}/verlano-wineboot.XXXXXX")"
booted=0
for attempt in 1 2 3; do
    if "$WINE" wineboot -i >"$bootlog" 2>&1; then
        booted=1
        break
    fi
    echo "wine-session: wineboot attempt $attempt failed:" >&2
    tail -n 5 "$bootlog" >&2
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    find "$WINEPREFIX" -mindepth 1 -delete
done
rm -f "$bootlog"
[ "$booted" -eq 1 ] || { echo "wine-session: wineboot failed in $WINEPREFIX" >&2; exit 1; }
if [ "$display" -eq 0 ]; then
    "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
fi

"$@"
