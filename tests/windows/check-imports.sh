#!/usr/bin/env bash
# Checks a Windows binary's PE tables: tests/windows/check-imports.sh <binary> [export...]
# Every imported DLL must be a Windows system DLL (one that Wine reimplements) and not a MinGW
# runtime or third-party DLL, which a user's machine would lack. Given export names, the binary
# must export exactly those: the linker exports every symbol when nothing is marked for export.
set -euo pipefail
binary="$1"; shift
objdump=x86_64-w64-mingw32-objdump

system_dlls=""
for dir in /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows; do
    [ -d "$dir" ] && system_dlls="$(ls "$dir" | tr '[:upper:]' '[:lower:]')" && break
done
if [ -z "$system_dlls" ]; then
    echo "check-imports: Wine's Windows DLL directory not found" >&2
    exit 1
fi

table="$("$objdump" -p "$binary")"
failures=0

imports="$(sed -n 's/^[[:space:]]*DLL Name: //p' <<< "$table")"
echo "$(basename "$binary"): $(stat -c %s "$binary") bytes; imports: $(tr '\n' ' ' <<< "$imports")"
for dll in $imports; do
    lower="$(tr '[:upper:]' '[:lower:]' <<< "$dll")"
    if [[ "$lower" == lib* ]] || ! grep -qxF "$lower" <<< "$system_dlls"; then
        echo "  not a Windows system DLL: $dll"
        failures=$((failures + 1))
    fi
done

# The export name table lists "[ordinal] name" rows after its heading.
exports="$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<< "$table" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')"
if [ $# -gt 0 ]; then
    echo "  exports: $(tr '\n' ' ' <<< "$exports")"
    expected="$(printf '%s\n' "$@" | sort)"
    if [ "$(sort <<< "$exports")" != "$expected" ]; then
        echo "  expected exactly: $(tr '\n' ' ' <<< "$expected")"
        failures=$((failures + 1))
    fi
fi

[ "$failures" -eq 0 ]
