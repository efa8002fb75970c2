# VERLANO_VERSION: the product's version as the top-level project() states it, for the projects
# that can also be built on their own (the artwork preview, the Windows codec check), so that the
# version is written in one place only.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt" verlano_project_line REGEX "^project\\(Verlano VERSION ")
string(REGEX MATCH "VERSION ([0-9]+(\\.[0-9]+)*)" verlano_version_match "${verlano_project_line}")
if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "No version found in the top-level project() line")
endif()
set(VERLANO_VERSION "${CMAKE_MATCH_1}")
