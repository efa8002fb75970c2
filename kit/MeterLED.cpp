#include "kit/MeterLED.h"

namespace solvik::gui
{
MeterLED::~MeterLED() = default;

void MeterLED::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto half = ringWidth * 0.5f;

    g.setColour (ringColour);
    g.fillEllipse (0.0f, 0.0f, w, h);

    g.setColour (offColour);
    g.fillEllipse (half, half, w - ringWidth, h - ringWidth);

    // The owner may set any level; the colour takes an opacity of 0..1 only (NaN shows unlit).
    const float opacity = level > 0.0f ? juce::jmin (level, 1.0f) : 0.0f;
    g.setColour (onColour.withAlpha (opacity));
    g.fillEllipse (half, half, w - ringWidth, h - ringWidth);
}
} // namespace solvik::gui
