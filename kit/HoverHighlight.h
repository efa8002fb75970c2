#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvik::gui
{
// The translucent white that every kit control lays over itself to show the pointer is on it;
// the one colour the kit decides on its own rather than taking it from its owner.
inline juce::Colour hoverHighlightColour()
{
    return juce::Colours::white.withAlpha (0.2f);
}
} // namespace solvik::gui
