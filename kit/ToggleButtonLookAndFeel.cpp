/*
 * Draws a filled and an outlined circle at the button's two ends, swapped by the ticked state, and
 * tints the capsule around both while the pointer is on it unpressed.
 */
#include "kit/ToggleButtonLookAndFeel.h"

#include "kit/HoverHighlight.h"

namespace solvik::gui
{
ToggleButtonLookAndFeel::~ToggleButtonLookAndFeel() = default;

void ToggleButtonLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& button, float, float, float, float,
                                           bool ticked, bool, bool, bool)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const auto lw = lineWidth;
    // A press brings the circles together until they overlap by one line width: at 40 by 16 with
    // line width 2 the shift is 20 - 16 + 1 = 5, so they span 5 to 21 and 19 to 35.
    const auto pressed = button.isMouseButtonDown (false);

    // While pressed both circles move inwards by the same amount.
    const auto shift = pressed ? (float) (button.getWidth() / 2) - h + lw * 0.5f : 0.0f;

    g.setColour (colour);

    // The outlined circle is inset by half its line, so that its outer edge matches the filled
    // one's size.
    if (ticked)
    {
        g.drawEllipse (lw * 0.5f + shift, lw * 0.5f, h - lw, h - lw, lw);
        g.fillEllipse (w - h - shift, 0.0f, h, h);
    }
    else
    {
        g.fillEllipse (shift, 0.0f, h, h);
        g.drawEllipse (w - h + lw * 0.5f - shift, lw * 0.5f, h - lw, h - lw, lw);
    }

    if (button.isMouseOver (false) && ! pressed)
    {
        const auto h2 = button.getHeight() / 2;

        juce::Path capsule;
        capsule.addEllipse (0.0f, 0.0f, h, h);
        capsule.addEllipse (w - h, 0.0f, h, h);
        capsule.addRectangle ((float) h2, 0.0f,
                              (float) juce::jmax (0, button.getWidth() - 2 * h2),
                              (float) juce::jmax (0, button.getHeight()));
        capsule.setUsingNonZeroWinding (true);

        g.setColour (hoverHighlightColour());
        g.fillPath (capsule);
    }
}
} // namespace solvik::gui
