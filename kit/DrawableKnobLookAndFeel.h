#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace solvik::gui
{
// Draws a rotary knob by turning one vector drawing about the knob's centre, and gives the
// knob's value pop-up its font and its sides. One instance serves every knob of one size.
class DrawableKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    DrawableKnobLookAndFeel();
    ~DrawableKnobLookAndFeel() override;

    // Turns the artwork by the position alone: the slider's own rotary angles are not used.
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

    // The artwork, drawn in its own coordinates: its view box should equal the knob's size.
    std::unique_ptr<juce::Drawable> knobDrawable;
    float startAngleOffset;
    float sweepAngle;
    juce::Font popupFont;
};
} // namespace solvik::gui
