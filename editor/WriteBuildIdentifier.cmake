# Writes the header that holds the build identifier: the first seven hexadecimal digits of the
# source revision, or a fixed fallback when there is no git or no repository.
# Usage: cmake -DSOURCE_DIR=<source tree> -DOUTPUT=<header> -P WriteBuildIdentifier.cmake
set(build_id "0000000")

find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(
        COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse HEAD
        OUTPUT_VARIABLE revision
        RESULT_VARIABLE result
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
    string(TOLOWER "${revision}" revision)
    if(result EQUAL 0 AND revision MATCHES "^[0-9a-f]+$")
        string(LENGTH "${revision}" length)
        if(length GREATER_EQUAL 7)
            string(SUBSTRING "${revision}" 0 7 build_id)
        endif()
    endif()
endif()

set(content "#pragma once\n\n#define VERLANO_BUILD_IDENTIFIER \"${build_id}\"\n")

# Rewriting an unchanged header would recompile its users at every build.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" existing)
    if(existing STREQUAL content)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
