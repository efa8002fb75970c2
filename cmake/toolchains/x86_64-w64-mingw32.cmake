# 64-bit Windows with Debian's mingw-w64 GCC. The posix threading variant is required:
# the win32 one has no std::mutex, which JUCE needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(VERLANO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VERLANO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VERLANO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VERLANO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VERLANO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime, so the binaries import Windows system DLLs only.
set(VERLANO_MINGW_STATIC "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${VERLANO_MINGW_STATIC}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${VERLANO_MINGW_STATIC}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${VERLANO_MINGW_STATIC}")

# Release binaries as a user installs them: no symbol table (it would nearly double the module).
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_MODULE_LINKER_FLAGS_RELEASE_INIT "-s")
