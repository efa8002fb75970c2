#include "kit/InfoPanelLookAndFeel.h"

namespace solvik::gui
{
void InfoPanelLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto labelFont = getLabelFont (label);

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (labelFont);

        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        // The framework's label would fit the text over several lines and squeeze it; the
        // overlay's boxes are sized from the text's width, so one plain line always fits.
        g.drawText (label.getText(), textArea, label.getJustificationType(), false);

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}
} // namespace solvik::gui
