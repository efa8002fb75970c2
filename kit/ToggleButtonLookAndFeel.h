#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvik::gui
{
// Draws an on/off switch as two circles across the whole button: the filled one on the right
// means on, on the left off. While pressed the circles draw together.
class ToggleButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ~ToggleButtonLookAndFeel() override;

    // Fills the button's whole bounds; the tick area and the state flags passed in are not used.
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Colour colour;
    // Outline width of the unfilled circle.
    float lineWidth = 1.0f;
};
} // namespace solvik::gui
