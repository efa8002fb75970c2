/*
 * Writes the knob as SVG text and lets JUCE parse it, while the shape functions describe the same
 * geometry for the pixel checks. Drawing and shapes share the pointer rectangle and the half-size
 * radius, so a change to either proportion reaches both.
 */
#include "tests/kit/KnobDrawing.h"

namespace
{
juce::Rectangle<float> pointerArea (float size)
{
    // For size 100 the bar spans x 45 to 55 and y 6 to 50, so its lower end sits on the knob's
    // centre.
    return { size * 0.45f, size * 0.06f, size * 0.1f, size * 0.44f };
}
} // namespace

std::unique_ptr<juce::Drawable> KnobDrawing::create (int size)
{
    const auto s = (float) size;
    const auto bar = pointerArea (s);

    const auto svg = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
                   + "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" viewBox=\"0 0 "
                   + juce::String (size) + " " + juce::String (size) + "\">"
                   + "<circle cx=\"" + juce::String (s * 0.5f) + "\" cy=\"" + juce::String (s * 0.5f)
                   + "\" r=\"" + juce::String (s * 0.5f) + "\" fill=\"#404040\"/>"
                   + "<rect x=\"" + juce::String (bar.getX()) + "\" y=\"" + juce::String (bar.getY())
                   + "\" width=\"" + juce::String (bar.getWidth()) + "\" height=\"" + juce::String (bar.getHeight())
                   + "\" fill=\"#FF0000\"/></svg>";

    return juce::Drawable::createFromImageData (svg.toRawUTF8(), svg.getNumBytesAsUTF8());
}

Shape KnobDrawing::discShape (int size)
{
    const auto s = (float) size;
    return disc ({ s * 0.5f, s * 0.5f }, s * 0.5f);
}

Shape KnobDrawing::pointerShape (int size, float angle)
{
    const auto s = (float) size;
    // The angle is in radians; positive turns clockwise on screen.
    return rotated (box (pointerArea (s)), angle, { s * 0.5f, s * 0.5f });
}
