/*
 * Turns the artwork to the slider's position, lays the hover tint over it, and tells the framework
 * which font and sides the value pop-up uses.
 */
#include "kit/DrawableKnobLookAndFeel.h"

#include "kit/HoverHighlight.h"

namespace solvik::gui
{
// With these defaults the angle runs from -135 degrees at position 0, through 0 at position 0.5,
// to +135 at position 1. The offset is half the sweep, so change both together to keep the artwork
// as drawn at mid-travel.
DrawableKnobLookAndFeel::DrawableKnobLookAndFeel()
    : startAngleOffset (juce::MathConstants<float>::pi * 0.75f),
      sweepAngle (juce::MathConstants<float>::pi * 1.5f),
      popupFont (14.0f, juce::Font::plain)
{
}

DrawableKnobLookAndFeel::~DrawableKnobLookAndFeel() = default;

void DrawableKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                                float sliderPos, float, float, juce::Slider& slider)
{
    const auto w = (float) width;
    const auto h = (float) height;

    if (knobDrawable != nullptr)
    {
        // The drawing is shared by every knob of this size, so its transform is set afresh each time.
        const auto angle = sliderPos * sweepAngle - startAngleOffset;
        knobDrawable->setTransform (juce::AffineTransform::rotation (angle, w * 0.5f, h * 0.5f));
        knobDrawable->draw (g, 1.0f, {});
    }

    // The button test keeps the tint during a drag that has left the knob.
    if (slider.isMouseOver (false) || slider.isMouseButtonDown (false))
    {
        g.setColour (hoverHighlightColour());
        g.fillEllipse (0.0f, 0.0f, w, h);
    }
}

juce::Font DrawableKnobLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return popupFont;
}

int DrawableKnobLookAndFeel::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::left | juce::BubbleComponent::right;
}
} // namespace solvik::gui
