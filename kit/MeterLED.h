#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvik::gui
{
// A small round lamp: a ring around a disc in the off colour, with the on colour laid over the
// disc at the level as opacity. The owner writes the members and repaints.
class MeterLED : public juce::Component
{
public:
    ~MeterLED() override;

    void paint (juce::Graphics&) override;

    juce::Colour offColour;
    // Its own alpha plays no part: the level replaces it.
    juce::Colour onColour;
    juce::Colour ringColour;
    // How much smaller the inner disc is than the lamp in each dimension; the ring shows half of it.
    float ringWidth = 0.0f;
    // 0..1; values outside that range show as the nearer end.
    float level = 0.0f;
};
} // namespace solvik::gui
