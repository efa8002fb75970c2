# AddressSanitizer + UndefinedBehaviorSanitizer for every target of the build, JUCE included,
# so that raw-pointer mistakes in the signal path are caught wherever they land.
if(VERLANO_SANITIZE AND VERLANO_SANITIZE_THREAD)
    message(FATAL_ERROR "VERLANO_SANITIZE and VERLANO_SANITIZE_THREAD need build trees of their own")
endif()

if(VERLANO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer, likewise for everything: a race between the audio, message and host threads
# is as likely inside the framework's code that ours calls as in ours.
if(VERLANO_SANITIZE_THREAD)
    # Line tables, so that a report names the file and line of each access.
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g1)
    add_link_options(-fsanitize=thread)
endif()
