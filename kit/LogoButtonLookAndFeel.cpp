#include "kit/LogoButtonLookAndFeel.h"

namespace solvik::gui
{
LogoButtonLookAndFeel::~LogoButtonLookAndFeel() = default;

void LogoButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool, bool)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const auto pressed = button.isMouseButtonDown (false);

    // Left in place on purpose: the button's text, drawn after this, shrinks with the drawings.
    if (pressed)
        g.addTransform (juce::AffineTransform::scale (0.9f, 0.9f, w * 0.5f, h * 0.5f));

    if (normalDrawable == nullptr || hoverDrawable == nullptr)
        return;

    normalDrawable->draw (g, 1.0f, {});

    if (button.isMouseOver (false) && ! pressed)
        hoverDrawable->draw (g, 0.2f, {});
}
} // namespace solvik::gui
