#!/usr/bin/env bash
# Builds the plug-in and verlano-host in build/release, installs Verlano.vst3 into the user's
# VST3 folder (~/.vst3, or VERLANO_VST3_DIR), and renders a short demo through the installed
# copy. Safe to run again: it rebuilds what changed and replaces the installed bundle.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
log="$build/build.log"
mkdir -p "$build"

"$root/tools/install-deps.sh"

# Quiet unless something fails; then the end of the log says why.
step() {
    if ! "$@" >>"$log" 2>&1; then
        echo "build.sh: failed: $*" >&2
        tail -n 40 "$log" >&2
        echo "build.sh: full log in $log" >&2
        exit 1
    fi
}

: >"$log"
source "$root/tools/ccache.sh"
step "$root/tools/configure.sh" "$build"
# VERLANO_JOBS sets the number of parallel jobs, as in the Windows scripts; unset, Ninja chooses.
step cmake --build "$build" ${VERLANO_JOBS:+-j "$VERLANO_JOBS"} --target Verlano_VST3 verlano-host

bundle="$build/processor/Verlano_artefacts/Release/VST3/Verlano.vst3"
host="$build/tools/host/verlano-host_artefacts/Release/verlano-host"

vst3_dir="${VERLANO_VST3_DIR:-$HOME/.vst3}"
installed="$vst3_dir/Verlano.vst3"
mkdir -p "$vst3_dir"
rm -rf "$installed.new"
cp -R "$bundle" "$installed.new"
rm -rf "$installed"
mv "$installed.new" "$installed"

# Eight seconds (four bars at 120 bpm) of chords and drums, with the LFO synced to two bars,
# and the same passage bypassed for comparison.
demo="$build/demo"
mkdir -p "$demo"
settings=(LFOSync=On LFOSyncSpeed=2 LFOWidth=0.35 MODLfo=0.8 MODRnd=0.3 RNDSpeed=0.35
          MAINFrequency=0.45 MAINFeedback=0.72 "TONEStages=8 :2 + 4 + 6 + 8" TONEPolarimix=0.85)
render=("$host" render "$installed" --signal groove --duration 8 --level -3 --bpm 120 --no-progress)
step "${render[@]}" --output "$demo/verlano-demo.wav" "${settings[@]}"
step "${render[@]}" --output "$demo/verlano-demo-dry.wav" byps=On

version="$("$host" info "$installed" | sed -n 's/^version: //p')"
echo "Verlano - Orbinalia $version"
echo "  installed: $installed"
echo "  host:      $host"
echo "  demo:      $demo/verlano-demo.wav (8 s through the installed plug-in)"
echo "  dry:       $demo/verlano-demo-dry.wav (the same, bypassed)"
echo "  editor:    $host info \"$installed\" --show-editor   (opens the editor window; needs a display)"
