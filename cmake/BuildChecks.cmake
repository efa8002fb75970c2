# Variants of the build that only checking passes use.

# Release builds compile JUCE's assertions away. Logged, they print
# "JUCE Assertion failure in <file>:<line>", which the tests treat as a failure (tests/CMakeLists.txt).
# Defined for every target, so the plug-in module, the host and the test programs all keep them.
if(VERLANO_JUCE_ASSERTIONS)
    add_compile_definitions(JUCE_LOG_ASSERTIONS=1)
endif()

# The plain form of dsp/SimdLanes.h, which targets without SSE2 get, checked on one that has it.
if(VERLANO_SIMD_SCALAR)
    add_compile_definitions(VERLANO_SIMD_SCALAR=1)
endif()
