#pragma once

#include <juce_core/juce_core.h>

// Seven lower-case hexadecimal digits of the source revision this module was built from
// ("0000000" when it was built outside a repository).
juce::String getBuildIdentifier();
