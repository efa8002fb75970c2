/*
 * Renders a logo button through a desktop window and compares its pixels with rectangles worked
 * out by hand. One test follows a button from rest through hover to press, the other repeats rest
 * and hover with one or both drawings missing. The fixture joins look-and-feel, panel and button,
 * and each test declares it before the window and mouse so that these are destroyed first.
 */
#include "kit/LogoButtonLookAndFeel.h"

#include "tests/kit/DesktopMouse.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/PixelChecks.h"
#include "tests/kit/Snapshot.h"

#include <gtest/gtest.h>

using solvik::gui::LogoButtonLookAndFeel;

namespace
{
const juce::Colour logoColour { 0xFFE7CDA8 };

// A 23 x 19 drawing filling its view box with one colour, made from SVG text like the editor's.
std::unique_ptr<juce::Drawable> filledDrawing (const char* fill)
{
    const auto svg = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" viewBox=\"0 0 23 19\">"
                                   "<rect x=\"0\" y=\"0\" width=\"23\" height=\"19\" fill=\"")
                   + fill + "\"/></svg>";
    return juce::Drawable::createFromImageData (svg.toRawUTF8(), svg.getNumBytesAsUTF8());
}

// The main panel's logo button: 25 x 20, holding two 23 x 19 drawings.
struct Logo
{
    // A drawing that is switched off leaves its pointer in the look-and-feel unset, which is the
    // state the missing-drawing test needs.
    Logo (bool withNormal = true, bool withHover = true)
    {
        if (withNormal)
            lookAndFeel.normalDrawable = filledDrawing ("#E7CDA8");
        if (withHover)
            lookAndFeel.hoverDrawable = filledDrawing ("#FFFFFF");

        panel.setSize (80, 60);
        button.setLookAndFeel (&lookAndFeel);
        button.setBounds (30, 20, 25, 20);
        panel.addAndMakeVisible (button);
    }

    // Lets go of the look-and-feel while both members are still alive.
    ~Logo() { button.setLookAndFeel (nullptr); }

    LogoButtonLookAndFeel lookAndFeel;
    juce::Component panel;
    juce::TextButton button;
};

// The drawing keeps its own size at the top left of the 25 x 20 button. With the default margin of
// 0.75, column 24 is the one checked for being clear: its centre, 24.5, lies 1.5 outside, while
// column 23 lies only 0.5 outside.
const auto restingArea = box ({ 0.0f, 0.0f, 23.0f, 19.0f });
// 90 % about (12.5, 10): offset by (1.25, 1.0).
const auto pressedArea = box ({ 1.25f, 1.0f, 23.0f * 0.9f, 19.0f * 0.9f });
} // namespace

TEST (LogoButtonMouse, HoverDrawingShowsFaintlyAndAPressShrinksTheButton)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    Logo logo;
    DesktopWindow window (logo.panel);
    DesktopMouse mouse (logo.panel);

    const auto resting = snapshot (logo.button, "logo_resting");
    EXPECT_TRUE (showsColourInside (resting, restingArea, logoColour));
    EXPECT_TRUE (isClearOutside (resting, restingArea));

    mouse.moveTo (logo.button, { 12.0f, 10.0f });
    ASSERT_TRUE (mouse.pointerIsWhereExpected());
    const auto hovered = snapshot (logo.button, "logo_hovered");
    // The hover drawing is expected at 20 % opacity on top of the normal one, not in place of it.
    EXPECT_TRUE (showsColourInside (hovered, restingArea, composite (logoColour, juce::Colours::white.withAlpha (0.2f))));
    EXPECT_TRUE (isClearOutside (hovered, restingArea));

    mouse.press();
    const auto pressed = snapshot (logo.button, "logo_pressed");
    // The plain logo colour is expected here, so the white overlay must be gone although the
    // pointer is still over the button.
    EXPECT_TRUE (showsColourInside (pressed, pressedArea, logoColour));
    EXPECT_TRUE (isClearOutside (pressed, pressedArea));
}

TEST (LogoButtonMouse, MissingEitherDrawingDrawsNothing)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    struct Case { const char* name; bool normal; bool hover; };

    // One drawing alone is not enough: even the normal drawing without its hover partner must
    // leave the button clear.
    for (auto c : { Case { "logo_without_drawings", false, false },
                    Case { "logo_without_hover_drawing", true, false },
                    Case { "logo_without_normal_drawing", false, true } })
    {
        SCOPED_TRACE (c.name);
        Logo logo (c.normal, c.hover);
        DesktopWindow window (logo.panel);
        DesktopMouse mouse (logo.panel);

        EXPECT_TRUE (isFullyClear (snapshot (logo.button, c.name)));
        mouse.moveToCentreOf (logo.button);
        EXPECT_TRUE (isFullyClear (snapshot (logo.button, juce::String (c.name) + "_hovered")));
    }
}
