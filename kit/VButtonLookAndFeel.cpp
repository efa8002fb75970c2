/*
 * Strokes one open three-point path as the chevron, and strokes it again in the highlight colour
 * on hover, so the tint covers the lines and not the empty area around them.
 */
#include "kit/VButtonLookAndFeel.h"

#include "kit/HoverHighlight.h"

namespace solvik::gui
{
VButtonLookAndFeel::VButtonLookAndFeel (bool shouldPointUp)
    : pointsUp (shouldPointUp),
      lineWidth (4.0f)
{
}

VButtonLookAndFeel::~VButtonLookAndFeel() = default;

void VButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool, bool)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const auto pressed = button.isMouseButtonDown (false);

    // Half a line keeps the rounded ends inside the bounds; a press adds 0.35 of a line, so the
    // default width of 4 takes the inset from 2 to 3.4.
    const auto pressedInset = pressed ? 0.35f * lineWidth : 0.0f;
    const auto inset = lineWidth * 0.5f + pressedInset;

    // y grows downwards, so an upward chevron has its ends at the larger y.
    const auto endY = pointsUp ? h - inset : inset;
    const auto apexY = pointsUp ? inset : h - inset;

    juce::Path chevron;
    chevron.startNewSubPath (inset, endY);
    chevron.lineTo (w * 0.5f, apexY);
    chevron.lineTo (w - inset, endY);

    const juce::PathStrokeType stroke (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (colour);
    g.strokePath (chevron, stroke);

    if (button.isMouseOver (false) && ! pressed)
    {
        g.setColour (hoverHighlightColour());
        g.strokePath (chevron, stroke);
    }
}
} // namespace solvik::gui
