/*
 * Feeds one window with pointer input by placing the display's pointer and then handing the
 * window's peer a matching event. The move and button methods change screenPosition or JUCE's
 * global modifier flags, and deliver() sends both on.
 */
#include "tests/kit/DesktopMouse.h"

DesktopMouse::DesktopMouse (juce::Component& w)
    : window (w)
{
    park();
}

DesktopMouse::~DesktopMouse()
{
    // The button flag is global and outlives this object, so a test that ends in mid-drag would
    // leave the button held for the next one.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        release();

    park();
}

void DesktopMouse::moveTo (juce::Component& target, juce::Point<float> localPosition)
{
    screenPosition = target.localPointToGlobal (localPosition);
    deliver();
}

void DesktopMouse::moveToCentreOf (juce::Component& target)
{
    moveTo (target, target.getLocalBounds().toFloat().getCentre());
}

void DesktopMouse::park()
{
    // Six pixels in from the bottom right corner: on a 1280 x 1024 display this is (1274, 1018).
    screenPosition = juce::Desktop::getInstance().getDisplays().getTotalBounds (true).getBottomRight().toFloat()
                   - juce::Point<float> (6.0f, 6.0f);
    deliver();
}

void DesktopMouse::press()
{
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    deliver();
}

void DesktopMouse::release()
{
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutFlags (juce::ModifierKeys::leftButtonModifier);
    deliver();
}

void DesktopMouse::clickAt (juce::Component& target, juce::Point<float> localPosition)
{
    moveTo (target, localPosition);
    press();
    release();
}

bool DesktopMouse::pointerIsWhereExpected() const
{
    const auto actual = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    return actual.getDistanceFrom (screenPosition) <= 1.0f;
}

void DesktopMouse::deliver()
{
    // The pointer goes first, so that code handling the event already finds it at the new place.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (screenPosition);

    // Without a peer, when the component is not on the desktop, only the pointer moves.
    if (auto* peer = window.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (screenPosition),
                                juce::ModifierKeys::currentModifiers,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}
