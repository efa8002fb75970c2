#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvik::gui
{
// Draws a text button's background as a chevron, apex up or down, that pulls in towards its
// middle while pressed.
class VButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit VButtonLookAndFeel (bool pointsUp);
    ~VButtonLookAndFeel() override;

    // Hover and press come from the button itself; the colour and flags passed in are not used.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    bool pointsUp;
    float lineWidth;
    juce::Colour colour;
};
} // namespace solvik::gui
