#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Shows a component as a window of its own on the X display, at a fixed place clear of the
// spot where DesktopMouse parks the pointer, for as long as the object lives.
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& content);
    ~DesktopWindow();

    // False when the tests run without any X display.
    static bool canOpen();

    static constexpr int left = 40;
    static constexpr int top = 40;

private:
    juce::Component& content;
};
