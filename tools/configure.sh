#!/usr/bin/env bash
# Configures a build tree: tools/configure.sh <build-dir> [extra CMake arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"; shift

source "$root/tools/ccache.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${compiler_launcher[@]+"${compiler_launcher[@]}"} "$@"
