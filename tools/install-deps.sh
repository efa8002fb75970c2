#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is missing:
# tools/install-deps.sh [further packages...]
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# On a busy machine another package installation may hold apt's locks: wait for it, up to five
# minutes, rather than fail. dpkg's lock takes a timeout; the package lists' lock has none, so
# the update is tried again while that lock is what stops it.
lock_wait=300
apt=(apt-get -o "DPkg::Lock::Timeout=$lock_wait")
[ "$(id -u)" -eq 0 ] || apt=(sudo "${apt[@]}")
export DEBIAN_FRONTEND=noninteractive

deadline=$((SECONDS + lock_wait))
until output="$("${apt[@]}" update 2>&1)"; do
    if ! grep -q "Could not get lock" <<< "$output" || [ "$SECONDS" -ge "$deadline" ]; then
        echo "$output" >&2
        exit 1
    fi
    sleep 5
done
echo "$output"
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
