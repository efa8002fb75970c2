# Warnings for our own code only; JUCE's module sources keep JUCE's own settings.
set(VERLANO_WARNING_OPTIONS -Wall -Wextra -Wshadow)

# verlano_set_warnings (target): every source of a target that compiles only our code.
# verlano_set_warnings (target SOURCES ...): those sources alone, for a target that also compiles
# JUCE's module sources (the shared-code target, the kit's tests, the tools built on JUCE).
function(verlano_set_warnings target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES")

    if(arg_SOURCES)
        set_source_files_properties(${arg_SOURCES} TARGET_DIRECTORY ${target}
            PROPERTIES COMPILE_OPTIONS "${VERLANO_WARNING_OPTIONS}")
    else()
        target_compile_options(${target} PRIVATE ${VERLANO_WARNING_OPTIONS})
    endif()
endfunction()
