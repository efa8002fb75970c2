# AddressSanitizer + UndefinedBehaviorSanitizer for every target of the build, JUCE included,
# so that raw-pointer mistakes in the signal path are caught wherever they land.
if(VERLANO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
