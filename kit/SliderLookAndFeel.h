#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvik::gui
{
// Draws a vertical fader: a capsule outline with a tick at 35 % of its height and a round thumb.
// Track and thumb take the slider's trackColourId and thumbColourId colours.
class SliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ~SliderLookAndFeel() override;

    // Drawn vertically whatever the slider's style.
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    // Also sets how far the framework insets the fader's travel from both ends.
    int getSliderThumbRadius (juce::Slider&) override;

    // Line width of the track and tick, in pixels; also taken off the thumb radius.
    int lineWidth = 1;
};
} // namespace solvik::gui
