/*
 * Puts a text button with this look-and-feel in a window on the desktop and drives it with a mouse
 * helper. Snapshots at rest, hovered and pressed must have no visible pixel, while the click
 * counter shows that the button still reacts.
 */
#include "kit/InvisibleButtonLookAndFeel.h"

#include "tests/kit/DesktopMouse.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/PixelChecks.h"
#include "tests/kit/Snapshot.h"

#include <gtest/gtest.h>

TEST (InvisibleButtonMouse, ShowsNothingYetTakesClicksAllOver)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    solvik::gui::InvisibleButtonLookAndFeel lookAndFeel;
    juce::Component panel;
    panel.setSize (140, 80);
    juce::TextButton button;
    button.setLookAndFeel (&lookAndFeel);
    button.setBounds (20, 20, 100, 40);
    panel.addAndMakeVisible (button);

    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    DesktopWindow window (panel);
    DesktopMouse mouse (panel);

    EXPECT_TRUE (isFullyClear (snapshot (button, "invisible_button")));

    mouse.moveTo (button, { 1.0f, 1.0f });
    EXPECT_TRUE (isFullyClear (snapshot (button, "invisible_button_hovered")));
    mouse.press();
    EXPECT_TRUE (isFullyClear (snapshot (button, "invisible_button_pressed")));
    mouse.release();
    EXPECT_EQ (clicks, 1);

    // Positions are local to the 100 x 40 button, so this point is 2 pixels in from its bottom
    // right corner.
    mouse.clickAt (button, { 98.0f, 38.0f });
    mouse.clickAt (button, { 50.0f, 20.0f });
    EXPECT_EQ (clicks, 3);

    // The button starts at (20, 20) in the panel, so this click misses it.
    mouse.clickAt (panel, { 5.0f, 5.0f });
    EXPECT_EQ (clicks, 3);

    button.setLookAndFeel (nullptr);
}
