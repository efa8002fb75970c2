# Sourced by the build scripts: compile through ccache when it is installed. juce_core uses
# __DATE__, which ccache only lets through with this sloppiness; compiler_launcher holds the
# CMake arguments that put ccache in front of the compilers (none without ccache).
export CCACHE_SLOPPINESS=time_macros
compiler_launcher=()
if command -v ccache >/dev/null 2>&1; then
    compiler_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
