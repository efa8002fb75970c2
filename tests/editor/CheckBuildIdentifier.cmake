# Runs the build identifier step on a folder outside any repository and on the source tree,
# and checks the headers it writes. Usage: cmake -DSCRIPT=<WriteBuildIdentifier.cmake>
#   -DSOURCE_DIR=<source tree> -P CheckBuildIdentifier.cmake
# The scratch folder lies in the system's temporary folder: inside the build tree it would be
# part of the source repository.
if(DEFINED ENV{TMPDIR})
    set(temporary "$ENV{TMPDIR}")
else()
    set(temporary "/tmp")
endif()
string(RANDOM LENGTH 12 suffix)
set(WORK_DIR "${temporary}/verlano-build-identifier-${suffix}")
file(MAKE_DIRECTORY "${WORK_DIR}/no-repository")

function(identifier_for source_dir result)
    set(header "${WORK_DIR}/BuildIdentifierValue.h")
    file(REMOVE "${header}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${source_dir}" "-DOUTPUT=${header}" -P "${SCRIPT}"
        RESULT_VARIABLE exit_code)
    if(NOT exit_code EQUAL 0)
        message(FATAL_ERROR "the build identifier step failed for ${source_dir}")
    endif()
    file(READ "${header}" content)
    string(REGEX MATCH "\"([^\"]*)\"" found "${content}")
    set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

identifier_for("${WORK_DIR}/no-repository" outside)
if(NOT outside STREQUAL "0000000")
    message(FATAL_ERROR "outside a repository: expected 0000000, got '${outside}'")
endif()

find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse HEAD
        OUTPUT_VARIABLE revision RESULT_VARIABLE git_result OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(git_result EQUAL 0)
        identifier_for("${SOURCE_DIR}" inside)
        string(SUBSTRING "${revision}" 0 7 expected)
        if(NOT inside STREQUAL expected)
            message(FATAL_ERROR "in the repository: expected ${expected}, got '${inside}'")
        endif()
    endif()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
