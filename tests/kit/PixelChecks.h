#pragma once

#include "tests/kit/Shape.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

// Judges a rendered image against expected shapes, pixel by pixel at the pixels' centres. Only
// pixels whose centre lies at least `margin` inside or outside a shape count, so anti-aliased
// edges never decide a result.
constexpr float edgeMargin = 0.75f;

// Every pixel well inside `shape` shows `colour`, compared premultiplied within `tolerance`.
::testing::AssertionResult showsColourInside (const juce::Image&, const Shape& shape, juce::Colour colour,
                                              float margin = edgeMargin, int tolerance = 2);

// Every pixel well outside `shape` is clear.
::testing::AssertionResult isClearOutside (const juce::Image&, const Shape& shape, float margin = edgeMargin);

::testing::AssertionResult isFullyClear (const juce::Image&);
::testing::AssertionResult imagesMatch (const juce::Image& actual, const juce::Image& expected);

// The alpha-weighted centre of everything drawn, in pixel coordinates.
juce::Point<float> centreOfCoverage (const juce::Image&);

// `over` composited on `under`, as the renderer blends.
juce::Colour composite (juce::Colour under, juce::Colour over);
