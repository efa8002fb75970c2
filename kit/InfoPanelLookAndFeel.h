#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvik::gui
{
// The look-and-feel an InfoPanel's owner gives it: its labels draw their text on one plain line,
// neither wrapped nor squeezed, in their own font.
class InfoPanelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
} // namespace solvik::gui
