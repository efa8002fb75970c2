#!/usr/bin/env bash
# Configures a Windows cross-build tree: tools/windows/configure.sh <source-dir> <build-dir> [CMake arguments...]
# Expects the static libraries of tools/windows/build-deps.sh in build/windows-deps.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source_dir="$1"; build="$2"; shift 2

# The toolchain file confines package search to the Windows sysroot, so JUCE is named directly;
# its juceaide is a build-machine program and runs as it is.
juce_config_file="$(find /usr/lib -path '*/cmake/JUCE-*/JUCEConfig.cmake' 2>/dev/null | sort | head -n 1)"
if [ -z "$juce_config_file" ]; then
    echo "configure: JUCE's CMake package (JUCEConfig.cmake) is not installed; tools/install-deps.sh installs it" >&2
    exit 1
fi
juce_config="$(dirname "$juce_config_file")"

source "$root/tools/ccache.sh"

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/x86_64-w64-mingw32.cmake" \
    -DCMAKE_PROJECT_INCLUDE="$root/cmake/WindowsDependencies.cmake" \
    -DVERLANO_WINDOWS_DEPS="$root/build/windows-deps/prefix" \
    -DJUCE_DIR="$juce_config" \
    ${compiler_launcher[@]+"${compiler_launcher[@]}"} "$@"
