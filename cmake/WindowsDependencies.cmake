# Debian's JUCE has its bundled zlib, libpng and libjpeg removed and only links the system ones
# on Linux. For a Windows cross-build this links static Windows builds of them into JUCE's
# module targets. Read after project() through CMAKE_PROJECT_INCLUDE, which
# tools/windows/configure.sh sets.
if(NOT WIN32)
    return()
endif()

set(VERLANO_WINDOWS_DEPS "" CACHE PATH "Prefix holding the cross-built static libpng and libjpeg")

if(NOT IS_DIRECTORY "${VERLANO_WINDOWS_DEPS}/include")
    message(FATAL_ERROR "VERLANO_WINDOWS_DEPS must name the prefix made by tools/windows/build-deps.sh")
endif()

# Static archives by file name: the import library libz.dll.a would make the DLL need zlib1.dll.
find_library(VERLANO_WINDOWS_ZLIB NAMES libz.a REQUIRED)
find_library(VERLANO_WINDOWS_PNG NAMES libpng16.a PATHS "${VERLANO_WINDOWS_DEPS}/lib"
             NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_library(VERLANO_WINDOWS_JPEG NAMES libjpeg.a PATHS "${VERLANO_WINDOWS_DEPS}/lib"
             NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

add_library(verlano_windows_zlib STATIC IMPORTED GLOBAL)
set_target_properties(verlano_windows_zlib PROPERTIES IMPORTED_LOCATION "${VERLANO_WINDOWS_ZLIB}")

add_library(verlano_windows_png STATIC IMPORTED GLOBAL)
set_target_properties(verlano_windows_png PROPERTIES
    IMPORTED_LOCATION "${VERLANO_WINDOWS_PNG}"
    INTERFACE_INCLUDE_DIRECTORIES "${VERLANO_WINDOWS_DEPS}/include"
    INTERFACE_LINK_LIBRARIES verlano_windows_zlib)

add_library(verlano_windows_jpeg STATIC IMPORTED GLOBAL)
set_target_properties(verlano_windows_jpeg PROPERTIES
    IMPORTED_LOCATION "${VERLANO_WINDOWS_JPEG}"
    INTERFACE_INCLUDE_DIRECTORIES "${VERLANO_WINDOWS_DEPS}/include")

# JUCE's module targets only exist once the project has called find_package (JUCE); a project
# without JUCE needs none of this. A missing link shows up as undefined png/jpeg/zlib symbols.
function(verlano_link_windows_dependencies)
    if(TARGET juce_core)
        target_link_libraries(juce_core INTERFACE verlano_windows_zlib)
    endif()

    if(TARGET juce_graphics)
        target_link_libraries(juce_graphics INTERFACE verlano_windows_png verlano_windows_jpeg)
    endif()
endfunction()

cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL verlano_link_windows_dependencies)
