#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drives the display's pointer over a DesktopWindow the way a user does. The real X pointer is
// moved, since JUCE asks the X server where it is when deciding whether a component is under
// it, and every move, press and release is handed to the window's peer just as JUCE's X11 event
// handling hands over MotionNotify, ButtonPress and ButtonRelease. The message loop is never
// run, so nothing the X server reports later can overtake these events.
class DesktopMouse
{
public:
    explicit DesktopMouse (juce::Component& window);
    ~DesktopMouse();

    void moveTo (juce::Component& target, juce::Point<float> localPosition);
    void moveToCentreOf (juce::Component& target);
    // Off every test window, in a far corner of the screen.
    void park();
    void press();
    void release();
    void clickAt (juce::Component& target, juce::Point<float> localPosition);

    // True when the X pointer stands where this object last put it.
    bool pointerIsWhereExpected() const;

private:
    void deliver();

    juce::Component& window;
    juce::Point<float> screenPosition;
};
