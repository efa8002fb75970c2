/*
 * Compares the switch with a filled circle for its state and an outlined circle for the other end.
 * Resting and pressed pictures run as parameterised cases, and a separate test follows hover,
 * press and release in order. Tests without a mouse cover the unset colour and the disabled
 * switch. The fixture owns look-and-feel, panel and button and is declared before window and
 * mouse, so it outlasts both.
 */
#include "kit/ToggleButtonLookAndFeel.h"

#include "tests/kit/DesktopMouse.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/PixelChecks.h"
#include "tests/kit/Snapshot.h"

#include <gtest/gtest.h>

using solvik::gui::ToggleButtonLookAndFeel;

namespace
{
const juce::Colour accent { 0xFFE2C8A0 };
const juce::Colour hoverWhite { 0x33FFFFFF };

// The expansion panel's switch, 36 x 14 with line width 2.5, on a panel of its own.
struct Switch
{
    Switch()
    {
        lookAndFeel.colour = accent;
        lookAndFeel.lineWidth = 2.5f;

        panel.setSize (100, 60);
        button.setLookAndFeel (&lookAndFeel);
        button.setBounds (30, 20, 36, 14);
        panel.addAndMakeVisible (button);
    }

    // Detaches the button while the look-and-feel still exists.
    ~Switch() { button.setLookAndFeel (nullptr); }

    ToggleButtonLookAndFeel lookAndFeel;
    juce::Component panel;
    juce::ToggleButton button;
};

Shape switchCircles (juce::Rectangle<float> filled, juce::Rectangle<float> outlined)
{
    // Both circles end up with outer radius 7: the outlined box is 11.5 wide, and half the line
    // adds 1.25 to its radius of 5.75.
    return unite ({ discInBox (filled), ringInBox (outlined, 2.5f) });
}

Shape hoverCapsule()
{
    // Circles of radius 7 centred on x 7 and x 29, with a box filling the space between the
    // centres.
    return unite ({ discInBox ({ 0.0f, 0.0f, 14.0f, 14.0f }),
                    discInBox ({ 22.0f, 0.0f, 14.0f, 14.0f }),
                    box ({ 7.0f, 0.0f, 22.0f, 14.0f }) });
}

// Rectangles are in the button's coordinates. The outlined one is the box of the line's middle,
// which is why it sits 1.25 inside the space the ring takes up.
struct SwitchCase
{
    const char* name;
    bool on;
    bool pressed;
    juce::Rectangle<float> filled;
    juce::Rectangle<float> outlined;
};

class SwitchState : public ::testing::TestWithParam<SwitchCase>
{
};
} // namespace

TEST (ToggleButtonLookAndFeel, StartsTransparentWithAThinLineAndThenDrawsNothing)
{
    ToggleButtonLookAndFeel lookAndFeel;
    EXPECT_EQ (lookAndFeel.colour, juce::Colour());
    EXPECT_EQ (lookAndFeel.colour.getARGB(), 0x00000000u);
    EXPECT_FLOAT_EQ (lookAndFeel.lineWidth, 1.0f);

    juce::ToggleButton button;
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (36, 14);
    // The default colour has alpha 0, so both circles are painted invisibly.
    EXPECT_TRUE (isFullyClear (snapshot (button, "switch_colour_never_set")));
    button.setLookAndFeel (nullptr);
}

TEST (ToggleButtonLookAndFeel, DisabledSwitchLooksLikeAnEnabledOne)
{
    for (auto on : { false, true })
    {
        SCOPED_TRACE (on ? "on" : "off");
        Switch s;
        s.button.setToggleState (on, juce::dontSendNotification);
        const auto enabled = snapshot (s.button, juce::String ("switch_enabled_") + (on ? "on" : "off"));

        s.button.setEnabled (false);
        const auto disabled = snapshot (s.button, juce::String ("switch_disabled_") + (on ? "on" : "off"));
        // Both pictures come from the same button, so they must be equal to the bit; any dimming
        // when disabled would show.
        EXPECT_TRUE (imagesMatch (disabled, enabled));
    }
}

TEST_P (SwitchState, FillsTheCircleOfItsStateAndOutlinesTheOther)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    const auto c = GetParam();
    Switch s;
    s.button.setToggleState (c.on, juce::dontSendNotification);

    DesktopWindow window (s.panel);
    DesktopMouse mouse (s.panel);

    if (c.pressed)
    {
        // The middle of the 36 x 14 switch.
        mouse.moveTo (s.button, { 18.0f, 7.0f });
        mouse.press();
        // Stops here if the press did not arrive, since the picture would then show the resting
        // state.
        ASSERT_TRUE (s.button.isMouseButtonDown());
    }

    const auto image = snapshot (s.button, juce::String ("switch_") + c.name);
    const auto circles = switchCircles (c.filled, c.outlined);

    // A pressed switch shows its squeeze and no hover capsule.
    EXPECT_TRUE (showsColourInside (image, circles, accent));
    EXPECT_TRUE (isClearOutside (image, circles));
    // The ring's inner radius is 5.75 - 1.25 = 4.5, and its hole must be empty. This catches both
    // a filled second circle and a hover tint.
    EXPECT_TRUE (showsColourInside (image, disc (c.outlined.getCentre(), 4.5f), juce::Colours::transparentBlack));
}

// A press moves both circles 5.25 towards the middle. For the switch that is off, the filled
// centre goes from 7 to 12.25 and the outlined one from 29 to 23.75; when it is on, the two change
// places.
INSTANTIATE_TEST_SUITE_P (SwitchMouse, SwitchState,
                          ::testing::Values (SwitchCase { "off", false, false, { 0.0f, 0.0f, 14.0f, 14.0f }, { 23.25f, 1.25f, 11.5f, 11.5f } },
                                             SwitchCase { "on", true, false, { 22.0f, 0.0f, 14.0f, 14.0f }, { 1.25f, 1.25f, 11.5f, 11.5f } },
                                             SwitchCase { "off_pressed", false, true, { 5.25f, 0.0f, 14.0f, 14.0f }, { 18.0f, 1.25f, 11.5f, 11.5f } },
                                             SwitchCase { "on_pressed", true, true, { 16.75f, 0.0f, 14.0f, 14.0f }, { 6.5f, 1.25f, 11.5f, 11.5f } }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (SwitchMouse, CapsuleShowsWhileHoveredAndGivesWayToTheSqueezeWhenPressed)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    Switch s;
    DesktopWindow window (s.panel);
    DesktopMouse mouse (s.panel);

    // The pointer is over the outlined circle, yet the whole capsule is expected to light up.
    mouse.moveTo (s.button, { 30.0f, 7.0f });
    ASSERT_TRUE (mouse.pointerIsWhereExpected());

    const auto restingCircles = switchCircles ({ 0.0f, 0.0f, 14.0f, 14.0f }, { 23.25f, 1.25f, 11.5f, 11.5f });
    const auto hovered = snapshot (s.button, "switch_off_hovered");
    EXPECT_TRUE (showsColourInside (hovered, restingCircles, composite (accent, hoverWhite)));
    // This region includes the hole of the ring, which must show the hover white as well.
    EXPECT_TRUE (showsColourInside (hovered, intersect (hoverCapsule(), outsideOf (restingCircles)), hoverWhite));
    EXPECT_TRUE (isClearOutside (hovered, hoverCapsule()));

    mouse.press();
    // These are still the circles of the off state: the press squeezes them, and the state changes
    // only on release.
    const auto squeezedCircles = switchCircles ({ 5.25f, 0.0f, 14.0f, 14.0f }, { 18.0f, 1.25f, 11.5f, 11.5f });
    const auto pressed = snapshot (s.button, "switch_off_hovered_then_pressed");
    EXPECT_TRUE (showsColourInside (pressed, squeezedCircles, accent));
    EXPECT_TRUE (isClearOutside (pressed, squeezedCircles));

    // Letting go over the switch turns it on, and the capsule comes back.
    mouse.release();
    EXPECT_TRUE (s.button.getToggleState());
    const auto released = snapshot (s.button, "switch_released_on");
    // The pointer has not moved, so the switch is drawn on and hovered at once.
    EXPECT_TRUE (showsColourInside (released, switchCircles ({ 22.0f, 0.0f, 14.0f, 14.0f }, { 1.25f, 1.25f, 11.5f, 11.5f }),
                                    composite (accent, hoverWhite)));
}
