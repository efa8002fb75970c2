#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvik::gui
{
// Gives a text button no background at all, for a button that only has to catch clicks.
class InvisibleButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
} // namespace solvik::gui
