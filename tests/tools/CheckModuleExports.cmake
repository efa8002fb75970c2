# Checks that a Linux plug-in module exports exactly the given symbols and nothing else.
# Usage: cmake -DNM=<nm> -DMODULE=<module.so> -DEXPECTED=<name,name...> -P CheckModuleExports.cmake
execute_process(
    COMMAND "${NM}" --dynamic --defined-only --format=posix "${MODULE}"
    OUTPUT_VARIABLE table
    RESULT_VARIABLE exit_code)
if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()

# posix format: "name type value size", one symbol a line.
string(REGEX REPLACE "\n$" "" table "${table}")
string(REPLACE "\n" ";" lines "${table}")
set(exported "")
foreach(line IN LISTS lines)
    string(REGEX MATCH "^[^ ]+" name "${line}")
    list(APPEND exported "${name}")
endforeach()

string(REPLACE "," ";" expected "${EXPECTED}")
list(SORT exported)
list(SORT expected)
if(NOT exported STREQUAL expected)
    list(JOIN exported "\n  " shown)
    message(FATAL_ERROR "${MODULE} exports\n  ${shown}\nand should export exactly: ${expected}")
endif()
message(STATUS "exports exactly: ${exported}")
