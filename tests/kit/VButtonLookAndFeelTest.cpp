/*
 * Checks how a chevron button is drawn at rest, hovered and pressed, by comparing snapshots of it
 * with a stroke computed from three points. Each drawing test builds the button on a panel, opens
 * the panel in a desktop window, moves the pointer if the state needs it, and then takes the
 * snapshot. The picture has to show the right colour inside the stroke and stay clear outside it.
 */
#include "kit/VButtonLookAndFeel.h"

#include "tests/kit/DesktopMouse.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/PixelChecks.h"
#include "tests/kit/Snapshot.h"

#include <gtest/gtest.h>

#include <vector>

using solvik::gui::VButtonLookAndFeel;

namespace
{
const juce::Colour accent { 0xFFE2C8A0 };
const juce::Colour hoverWhite { 0x33FFFFFF };

// The panels' chevron buttons: 25 x 11, line width 4, in the accent colour.
struct Chevron
{
    explicit Chevron (bool pointsUp)
        : lookAndFeel (pointsUp)
    {
        // The look and feel starts with a transparent colour, so it has to be set before a chevron
        // can be seen at rest.
        lookAndFeel.colour = accent;

        panel.setSize (80, 40);
        button.setLookAndFeel (&lookAndFeel);
        button.setBounds (20, 15, 25, 11);
        panel.addAndMakeVisible (button);
    }

    // The button is detached from the look and feel before the members are destroyed. They go in
    // reverse order, so the look and feel, declared first, outlives the button that points to it.
    ~Chevron() { button.setLookAndFeel (nullptr); }

    VButtonLookAndFeel lookAndFeel;
    juce::Component panel;
    juce::TextButton button;
};

struct ChevronCase
{
    const char* name;
    bool pointsUp;
    bool pressed;
    // Pressed, each point moves in by 1.4 pixels: 2 becomes 3.4, 9 becomes 7.6 and 23 becomes
    // 21.6, while the middle stays at 12.5.
    std::vector<juce::Point<float>> points;
};

class ChevronState : public ::testing::TestWithParam<ChevronCase>
{
};
} // namespace

TEST (VButtonLookAndFeel, KeepsItsDirectionAndStartsWithAThickTransparentLine)
{
    for (auto up : { true, false })
    {
        VButtonLookAndFeel lookAndFeel (up);
        EXPECT_EQ (lookAndFeel.pointsUp, up);
        EXPECT_FLOAT_EQ (lookAndFeel.lineWidth, 4.0f);
        EXPECT_EQ (lookAndFeel.colour.getARGB(), 0x00000000u);
    }
}

TEST_P (ChevronState, StrokesTheChevronThroughItsThreePoints)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    const auto c = GetParam();
    Chevron chevron (c.pointsUp);
    DesktopWindow window (chevron.panel);
    DesktopMouse mouse (chevron.panel);

    if (c.pressed)
    {
        mouse.moveToCentreOf (chevron.button);
        mouse.press();
        // Without this stop, a press that missed the button would be judged as a drawing error.
        ASSERT_TRUE (chevron.button.isMouseButtonDown());
    }

    const auto image = snapshot (chevron.button, juce::String ("chevron_") + c.name);
    const auto stroke = roundStroke (c.points, 4.0f);

    // Pressed, the hover stroke is gone although the pointer is on the button.
    EXPECT_TRUE (showsColourInside (image, stroke, accent));
    EXPECT_TRUE (isClearOutside (image, stroke));
}

INSTANTIATE_TEST_SUITE_P (ChevronMouse, ChevronState,
                          ::testing::Values (ChevronCase { "up", true, false, { { 2.0f, 9.0f }, { 12.5f, 2.0f }, { 23.0f, 9.0f } } },
                                             ChevronCase { "up_pressed", true, true, { { 3.4f, 7.6f }, { 12.5f, 3.4f }, { 21.6f, 7.6f } } },
                                             ChevronCase { "down", false, false, { { 2.0f, 2.0f }, { 12.5f, 9.0f }, { 23.0f, 2.0f } } },
                                             ChevronCase { "down_pressed", false, true, { { 3.4f, 3.4f }, { 12.5f, 7.6f }, { 21.6f, 3.4f } } }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (ChevronMouse, HoverLaysWhiteExactlyOverTheChevron)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    const auto stroke = roundStroke ({ { 2.0f, 9.0f }, { 12.5f, 2.0f }, { 23.0f, 9.0f } }, 4.0f);

    struct Case { const char* name; juce::Colour colour; };

    // Without a colour of its own the chevron still shows its hover stroke.
    for (auto c : { Case { "chevron_up_hovered", accent }, Case { "chevron_colour_never_set_hovered", juce::Colour() } })
    {
        SCOPED_TRACE (c.name);
        Chevron chevron (true);
        chevron.lookAndFeel.colour = c.colour;
        DesktopWindow window (chevron.panel);
        DesktopMouse mouse (chevron.panel);

        const auto resting = snapshot (chevron.button, juce::String (c.name) + "_before");
        EXPECT_TRUE (showsColourInside (resting, stroke, c.colour));
        EXPECT_TRUE (isClearOutside (resting, stroke));

        // This spot is inside the button but about 2.2 pixels from the stroke's centre line, just
        // beyond its half width of 2. Hovering therefore counts for the whole button area, not for
        // the line alone.
        mouse.moveTo (chevron.button, { 12.0f, 5.0f });
        ASSERT_TRUE (mouse.pointerIsWhereExpected());

        const auto image = snapshot (chevron.button, c.name);
        // The white's alpha 0x33 is 51 of 255, one fifth, so the accent's red rises from 226 to
        // about 232.
        EXPECT_TRUE (showsColourInside (image, stroke, composite (c.colour, hoverWhite)));
        EXPECT_TRUE (isClearOutside (image, stroke));
    }
}
