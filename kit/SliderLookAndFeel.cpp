/*
 * Draws the fader's capsule over the slider's full bounds and rescales the framework's position to
 * place the thumb inside it. The framework's layout and the drawing both use the same thumb
 * radius, so a change to it moves the travel's ends as well as the thumb's size.
 */
#include "kit/SliderLookAndFeel.h"

#include "kit/HoverHighlight.h"

namespace solvik::gui
{
SliderLookAndFeel::~SliderLookAndFeel() = default;

int SliderLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    return (int) ((float) slider.getWidth() * 0.5f) - lineWidth;
}

void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int, int width, int, float sliderPos,
                                          float, float maxSliderPos, juce::Slider::SliderStyle,
                                          juce::Slider& slider)
{
    constexpr auto pi = juce::MathConstants<float>::pi;

    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    const auto w2 = slider.getWidth() / 2;
    const auto halfWidth = (float) w2;
    const auto lw = (float) lineWidth;
    // A stroke is centred on its path, so the path lies half a line inside the bounds.
    const auto capRadius = halfWidth - lw * 0.5f;

    // Colours come from the slider or its look-and-feel, never from its parents.
    g.setColour (slider.findColour (juce::Slider::trackColourId, false));

    // Both caps run backwards from pi to 0; a rotation of pi * 1.5 makes this one bulge upwards,
    // and pi * 0.5 makes the later one bulge downwards.
    juce::Path outline;
    outline.addCentredArc (halfWidth, halfWidth, capRadius, capRadius, pi * 1.5f, pi, 0.0f, true);

    g.drawLine (lw * 0.5f, halfWidth, lw * 0.5f, h - halfWidth, lw);
    g.drawLine (w - lw * 0.5f, halfWidth, w - lw * 0.5f, h - halfWidth, lw);
    g.drawLine (lw * 0.5f, 0.35f * h, w - lw * 0.5f, 0.35f * h, lw);

    outline.addCentredArc (halfWidth, h - halfWidth, capRadius, capRadius, pi * 0.5f, pi, 0.0f, true);
    g.strokePath (outline, juce::PathStrokeType (lw));

    g.setColour (slider.findColour (juce::Slider::thumbColourId, false));

    const auto radius = (float) getSliderThumbRadius (slider);

    // The framework passes the bottom of the travel as the maximum thumb's position; a fader no
    // taller than its thumb radius has no travel, and its thumb then rests at the bottom.
    const auto proportion = maxSliderPos > 0.0f ? sliderPos / maxSliderPos : 1.0f;
    const auto centreX = (float) x + (float) width * 0.5f;
    // On a 20 by 100 fader with lineWidth 1 the radius is 9, so proportion 1 puts the centre at 1
    // + 89 + 0.125 = 90.125 and the thumb's lower edge at 99.125.
    const auto centreY = lw + (h - radius - 2.0f * lw) * proportion + lw * 0.125f;
    g.fillEllipse (centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius);

    if (slider.isMouseOver (false) || slider.isMouseButtonDown (false))
    {
        juce::Path capsule;
        capsule.addEllipse (0.0f, 0.0f, w, w);
        capsule.addEllipse (0.0f, h - w, w, w);
        capsule.addRectangle (0.0f, halfWidth, w, (float) juce::jmax (0, slider.getHeight() - 2 * w2));
        // The rectangle overlaps half of each ellipse; non-zero winding fills the union as one
        // even tint, where even-odd would leave holes.
        capsule.setUsingNonZeroWinding (true);

        g.setColour (hoverHighlightColour());
        g.fillPath (capsule);
    }
}
} // namespace solvik::gui
