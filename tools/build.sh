#!/usr/bin/env bash
# Builds the product in build/release.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/configure.sh" "$root/build/release"
export CCACHE_SLOPPINESS=time_macros
cmake --build "$root/build/release"
