#pragma once

#include "tests/kit/Shape.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A knob drawing for the tests, built from SVG text as the editor builds its own: a grey disc
// filling the view box and a red pointer bar from near the top edge to the centre. The matching
// shapes say where each colour must appear once the drawing is turned about the knob's centre.
struct KnobDrawing
{
    static constexpr juce::uint32 discColour = 0xFF404040;
    static constexpr juce::uint32 pointerColour = 0xFFFF0000;

    static std::unique_ptr<juce::Drawable> create (int size);
    static Shape discShape (int size);
    static Shape pointerShape (int size, float angle);
};
