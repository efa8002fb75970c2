#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace solvik::gui
{
// Draws a text button's background from two vector drawings: the normal one always, the hover
// one faintly over it while hovered; the whole button shrinks a little while pressed.
class LogoButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ~LogoButtonLookAndFeel() override;

    // Hover and press come from the button itself; the colour and flags passed in are not used.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Both are drawn in their own coordinates, which are the button's pixels; nothing is drawn
    // unless both are set.
    std::unique_ptr<juce::Drawable> normalDrawable;
    std::unique_ptr<juce::Drawable> hoverDrawable;
};
} // namespace solvik::gui
