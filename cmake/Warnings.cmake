# Warnings for our own targets only; JUCE's module sources keep JUCE's own settings.
function(verlano_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
