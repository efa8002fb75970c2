/*
 * Leaves the background undrawn; the button's text still comes from the base look-and-feel.
 */
#include "kit/InvisibleButtonLookAndFeel.h"

namespace solvik::gui
{
void InvisibleButtonLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                                                       bool, bool)
{
}
} // namespace solvik::gui
