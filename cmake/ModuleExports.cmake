# A Linux plug-in module exports only its VST3 entry points. Hidden visibility covers our own
# code, but the standard library's templates keep default visibility and would otherwise be
# exported as weak and unique symbols: another module in the same host could then bind to our
# copies (or we to theirs), and a unique symbol keeps the module from ever being unloaded.
function(verlano_export_only_entry_points target)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        return()
    endif()

    set(map "${PROJECT_SOURCE_DIR}/cmake/vst3-entry-points.map")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${map}")
endfunction()
