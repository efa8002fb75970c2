/*
 * Puts a component on the desktop at construction and takes it off at destruction; the component
 * must outlive this object.
 */
#include "tests/kit/DesktopWindow.h"

DesktopWindow::DesktopWindow (juce::Component& c)
    : content (c)
{
    content.setTopLeftPosition (left, top);
    content.addToDesktop (0);
    content.setVisible (true);
}

DesktopWindow::~DesktopWindow()
{
    content.removeFromDesktop();
}

bool DesktopWindow::canOpen()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}
