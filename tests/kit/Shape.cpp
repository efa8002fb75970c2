/*
 * Builds shapes as closures that return a signed distance, and combines them by wrapping one
 * closure in another. Each closure captures its inputs by value, so a shape stays valid after the
 * arguments it was made from are gone. Union, intersection and complement need only the minimum,
 * maximum and sign of those distances.
 */
#include "tests/kit/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
float distanceToSegment (juce::Point<float> p, juce::Point<float> a, juce::Point<float> b)
{
    const auto ab = b - a;
    const auto lengthSquared = ab.getDotProduct (ab);
    // Clamping keeps the nearest point between the ends, which gives strokes their round ends. Two
    // equal points have no direction, so the distance to the first is used.
    const auto t = lengthSquared > 0.0f ? std::clamp ((p - a).getDotProduct (ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return p.getDistanceFrom (a + ab * t);
}
} // namespace

Shape disc (juce::Point<float> centre, float radius)
{
    return [=] (juce::Point<float> p) { return p.getDistanceFrom (centre) - radius; };
}

Shape discInBox (juce::Rectangle<float> b)
{
    return disc (b.getCentre(), b.getWidth() * 0.5f);
}

Shape ringInBox (juce::Rectangle<float> b, float thickness)
{
    const auto centre = b.getCentre();
    const auto radius = b.getWidth() * 0.5f;
    // The line is centred on the box's circle: a box 11.5 wide with thickness 2.5 covers radius
    // 4.5 to 7.
    return [=] (juce::Point<float> p) { return std::abs (p.getDistanceFrom (centre) - radius) - thickness * 0.5f; };
}

Shape box (juce::Rectangle<float> area)
{
    return [=] (juce::Point<float> p)
    {
        // qx and qy tell how far the point lies beyond each pair of sides. With qx = 3 and qy = 4
        // the nearest corner is 5 away; when both are negative, the larger one is the depth to the
        // nearest side.
        const auto qx = std::abs (p.x - area.getCentreX()) - area.getWidth() * 0.5f;
        const auto qy = std::abs (p.y - area.getCentreY()) - area.getHeight() * 0.5f;
        const auto outside = std::hypot (std::max (qx, 0.0f), std::max (qy, 0.0f));
        return outside + std::min (std::max (qx, qy), 0.0f);
    };
}

Shape roundStroke (std::vector<juce::Point<float>> points, float thickness)
{
    return [=] (juce::Point<float> p)
    {
        // With fewer than two points this stays huge, so everything counts as outside.
        auto nearest = std::numeric_limits<float>::max();
        for (size_t i = 1; i < points.size(); ++i)
            nearest = std::min (nearest, distanceToSegment (p, points[i - 1], points[i]));
        return nearest - thickness * 0.5f;
    };
}

Shape capsuleOutline (juce::Point<float> top, juce::Point<float> bottom, float radius, float thickness)
{
    return [=] (juce::Point<float> p) { return std::abs (distanceToSegment (p, top, bottom) - radius) - thickness * 0.5f; };
}

Shape unite (std::vector<Shape> shapes)
{
    return [=] (juce::Point<float> p)
    {
        auto nearest = std::numeric_limits<float>::max();
        // Where parts touch or overlap, the result can understate the depth, so pixels along a
        // seam may be skipped.
        for (auto& s : shapes)
            nearest = std::min (nearest, s (p));
        return nearest;
    };
}

Shape intersect (Shape a, Shape b)
{
    return [=] (juce::Point<float> p) { return std::max (a (p), b (p)); };
}

Shape outsideOf (Shape shape)
{
    return [=] (juce::Point<float> p) { return -shape (p); };
}

Shape rotated (Shape shape, float angle, juce::Point<float> pivot)
{
    // Sample the unrotated shape at the point turned back by the same angle.
    const auto back = juce::AffineTransform::rotation (-angle, pivot.x, pivot.y);
    return [=] (juce::Point<float> p) { return shape (p.transformedBy (back)); };
}
