# Lets a test, benchmark or model target use the plug-in's shared code: the processor, the editor
# and the JUCE modules compiled into `Verlano`, so that JUCE is not compiled again and its headers
# see exactly the settings the shared code was built with. PUBLIC passes all of it on to the
# target's own users (a library that others link).
function(verlano_use_shared_code target)
    set(scope PRIVATE)
    if(ARGV1 STREQUAL "PUBLIC")
        set(scope PUBLIC)
    endif()

    target_link_libraries(${target} ${scope} Verlano)
    target_include_directories(${target} ${scope} $<TARGET_PROPERTY:Verlano,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} ${scope} $<TARGET_PROPERTY:Verlano,COMPILE_DEFINITIONS>)
endfunction()
