#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Paints a component and its children into an image with JUCE's software renderer, as it
// would appear on screen, and keeps a copy as a PNG under the build tree for a person to look
// at (small images also enlarged four times, without smoothing).
juce::Image snapshot (juce::Component& component, const juce::String& imageName);
