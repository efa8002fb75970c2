# Windows shows a binary's product name, vendor and version in its file properties only when
# the binary carries a version resource, which JUCE adds to GUI applications alone.
set(VERLANO_VERSION_RESOURCE_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/VersionResource.rc.in")

# verlano_add_version_resource(<target> PRODUCT <JUCE target> ROLE <text>)
# Gives <target> a version resource with the name, company and version that the JUCE target
# PRODUCT was declared with, so that they have a single source; its description is the product's
# name and ROLE ("VST3 plug-in"). Does nothing off Windows.
function(verlano_add_version_resource target)
    if(NOT WIN32)
        return()
    endif()

    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PRODUCT;ROLE" "")

    get_target_property(VERLANO_RC_PRODUCT ${arg_PRODUCT} JUCE_PLUGIN_NAME)
    get_target_property(VERLANO_RC_COMPANY ${arg_PRODUCT} JUCE_COMPANY_NAME)
    get_target_property(VERLANO_RC_VERSION ${arg_PRODUCT} JUCE_VERSION)
    set(VERLANO_RC_DESCRIPTION "${VERLANO_RC_PRODUCT} ${arg_ROLE}")
    set(VERLANO_RC_TARGET ${target})

    # FILEVERSION takes four numbers: 1.1.0 becomes 1,1,0,0.
    string(REGEX MATCHALL "[0-9]+" numbers "${VERLANO_RC_VERSION}")
    list(APPEND numbers 0 0 0 0)
    list(SUBLIST numbers 0 4 numbers)
    list(JOIN numbers "," VERLANO_RC_VERSION_NUMBERS)

    get_target_property(type ${target} TYPE)

    if(type STREQUAL "EXECUTABLE")
        set(VERLANO_RC_FILE_TYPE VFT_APP)
    else()
        set(VERLANO_RC_FILE_TYPE VFT_DLL)
    endif()

    # Configured now, then generated with the file name the target ends up with.
    set(configured "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.in")
    set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
    configure_file("${VERLANO_VERSION_RESOURCE_TEMPLATE}" "${configured}" @ONLY)
    file(GENERATE OUTPUT "${generated}" INPUT "${configured}")
    target_sources(${target} PRIVATE "${generated}")
endfunction()
