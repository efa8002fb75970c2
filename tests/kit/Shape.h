#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// What a test expects to see, as a signed distance from a point to the shape's edge in pixels:
// negative inside, positive outside. Worked out from the expected geometry alone, independently
// of how JUCE draws it.
using Shape = std::function<float (juce::Point<float>)>;

Shape disc (juce::Point<float> centre, float radius);
// The circle that juce::Graphics::fillEllipse draws in a square box.
Shape discInBox (juce::Rectangle<float> box);
// The ring that juce::Graphics::drawEllipse draws for a square box and a line thickness.
Shape ringInBox (juce::Rectangle<float> box, float thickness);
Shape box (juce::Rectangle<float> area);
// A stroke along the points with round ends and round corners.
Shape roundStroke (std::vector<juce::Point<float>> points, float thickness);
// The outline of a vertical capsule whose centre line runs from top to bottom.
Shape capsuleOutline (juce::Point<float> top, juce::Point<float> bottom, float radius, float thickness);

Shape unite (std::vector<Shape> shapes);
Shape intersect (Shape a, Shape b);
Shape outsideOf (Shape shape);
Shape rotated (Shape shape, float angle, juce::Point<float> pivot);
