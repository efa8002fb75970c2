#pragma once

#include <juce_graphics/juce_graphics.h>

// The information overlay's font: a new typeface from the embedded Nunito Bold data on every
// call, at the given height, with the height times kerningFactor added after each character.
juce::Font createEmbeddedFont (float height, float kerningFactor);
