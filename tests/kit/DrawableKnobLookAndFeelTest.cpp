/*
 * Renders rotary sliders through DrawableKnobLookAndFeel and compares the pixels with shapes from
 * KnobDrawing, a disc and a pointer turned by the expected angle. The first tests take snapshots
 * without opening a window; the DrawableKnobMouse tests open one, drive the pointer over it and
 * are skipped without a display. A slider does not own its look-and-feel, so each one that was
 * given it lets go of it before either is destroyed.
 */
#include "kit/DrawableKnobLookAndFeel.h"

#include "tests/kit/DesktopMouse.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/KnobDrawing.h"
#include "tests/kit/PixelChecks.h"
#include "tests/kit/Snapshot.h"

#include <gtest/gtest.h>

#include <tuple>

using solvik::gui::DrawableKnobLookAndFeel;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

const juce::Colour discColour { KnobDrawing::discColour };
const juce::Colour pointerColour { KnobDrawing::pointerColour };
// White at alpha 0x33, which is 51 / 255 or one fifth.
const juce::Colour hoverWhite { 0x33FFFFFF };

// A knob set up as the editor's knobs are: rotary, no text box, the range 0..1.
void setUpKnob (juce::Slider& knob, DrawableKnobLookAndFeel& lookAndFeel, int size, double value)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 50, 20);
    knob.setRange (0.0, 1.0, 0.001);
    // The range has to be set before the value, because a slider limits and snaps a new value to
    // the range it has at that moment.
    knob.setValue (value, juce::dontSendNotification);
    knob.setLookAndFeel (&lookAndFeel);
    knob.setSize (size, size);
}

// The disc in grey and the pointer in red, turned by `angle` about the knob's centre.
void expectKnobTurnedBy (const juce::Image& image, int size, float angle,
                         juce::Colour tint = juce::Colours::transparentBlack)
{
    // The pointer lies on the disc, so it is cut out of the disc's area before the grey is
    // checked. The tint is laid over both colours, and the transparent default leaves them as they
    // are.
    const auto discArea = KnobDrawing::discShape (size);
    const auto pointer = KnobDrawing::pointerShape (size, angle);

    EXPECT_TRUE (showsColourInside (image, pointer, composite (pointerColour, tint)));
    EXPECT_TRUE (showsColourInside (image, intersect (discArea, outsideOf (pointer)), composite (discColour, tint)));
    EXPECT_TRUE (isClearOutside (image, discArea));
}

// The parameters are the knob's size in pixels and its position, which equals the slider's value
// because the range is 0..1.
class KnobTurn : public ::testing::TestWithParam<std::tuple<int, float>>
{
};
} // namespace

TEST (DrawableKnobLookAndFeel, StartsWithTheFixedTurnAndTheDefaultPopupFont)
{
    DrawableKnobLookAndFeel lookAndFeel;
    juce::Slider knob;

    EXPECT_EQ (lookAndFeel.knobDrawable, nullptr);
    // These are 0.75 pi (135 degrees) and 1.5 pi (270 degrees). A sweep of 270 degrees that starts
    // 135 before upright ends 135 after it, which is the angle (position - 0.5) * 1.5 * pi used in
    // the tests below.
    EXPECT_FLOAT_EQ (lookAndFeel.startAngleOffset, 2.3561945f);
    EXPECT_FLOAT_EQ (lookAndFeel.sweepAngle, 4.712389f);

    const auto font = lookAndFeel.getSliderPopupFont (knob);
    EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
    EXPECT_EQ (font.getStyleFlags(), juce::Font::plain);
    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

    // Beside the knob, never above or below it.
    EXPECT_EQ (lookAndFeel.getSliderPopupPlacement (knob), juce::BubbleComponent::left | juce::BubbleComponent::right);
    // JUCE's flag for left is 4 and for right 8, so 12 also shows that the bits for above and
    // below are clear.
    EXPECT_EQ (lookAndFeel.getSliderPopupPlacement (knob), 12);
}

TEST_P (KnobTurn, TurnsTheDrawingAboutTheKnobCentre)
{
    const auto [size, position] = GetParam();
    const auto expectedAngle = (position - 0.5f) * 1.5f * pi; // -135, 0 or +135 degrees

    DrawableKnobLookAndFeel lookAndFeel;
    lookAndFeel.knobDrawable = KnobDrawing::create (size);
    ASSERT_NE (lookAndFeel.knobDrawable, nullptr);

    juce::Slider knob;
    setUpKnob (knob, lookAndFeel, size, position);
    // The slider's own rotary angles must play no part.
    knob.setRotaryParameters (0.3f, 1.1f, true);

    // Had the slider's own angles of 0.3 to 1.1 been used, the middle position would show at 0.7
    // radians instead of 0.
    const auto image = snapshot (knob, "knob_" + juce::String (size) + "_at_" + juce::String (position));
    expectKnobTurnedBy (image, size, expectedAngle);

    knob.setLookAndFeel (nullptr);
}

INSTANTIATE_TEST_SUITE_P (SizesAndPositions, KnobTurn,
                          ::testing::Combine (::testing::Values (36, 90, 144), ::testing::Values (0.0f, 0.5f, 1.0f)),
                          [] (const auto& p)
                          {
                              // Test names may hold only letters, digits and underscores, so the
                              // position is written as a whole percentage: 36 and 0.5 give
                              // "Size36Position50".
                              return "Size" + std::to_string (std::get<0> (p.param)) + "Position"
                                   + std::to_string ((int) (std::get<1> (p.param) * 100.0f));
                          });

TEST (DrawableKnobLookAndFeel, KnobsSharingOneDrawingEachShowTheirOwnAngle)
{
    DrawableKnobLookAndFeel lookAndFeel;
    lookAndFeel.knobDrawable = KnobDrawing::create (90);

    juce::Component panel;
    panel.setSize (300, 90);
    juce::Slider knobs[3];
    // The expected turns are +135, -135 and 0 degrees. They all differ, so a turn left behind in
    // the shared drawing by one knob would show up in the next.
    const float positions[] = { 1.0f, 0.0f, 0.5f };

    for (int i = 0; i < 3; ++i)
    {
        setUpKnob (knobs[i], lookAndFeel, 90, positions[i]);
        knobs[i].setTopLeftPosition (i * 100, 0);
        panel.addAndMakeVisible (knobs[i]);
    }

    const auto image = snapshot (panel, "knobs_sharing_one_drawing");

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        // Clipping to the knob's bounds moves its corner to (0, 0), where the expected shapes are
        // laid out.
        expectKnobTurnedBy (image.getClippedImage (knobs[i].getBounds()), 90, (positions[i] - 0.5f) * 1.5f * pi);
    }

    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
}

TEST (DrawableKnobLookAndFeel, DrawingOfAnotherSizeTurnsUnscaledAboutTheKnobCentre)
{
    DrawableKnobLookAndFeel lookAndFeel;
    lookAndFeel.knobDrawable = KnobDrawing::create (90);

    for (auto position : { 0.5f, 1.0f })
    {
        SCOPED_TRACE (position);
        juce::Slider knob;
        setUpKnob (knob, lookAndFeel, 144, position);

        const auto angle = (position - 0.5f) * 1.5f * pi;
        // (72, 72) is the centre of the 144-pixel knob, while the drawing's own centre is (45,
        // 45). At 0.5 the drawing stays in the top left of the knob; at 1.0 it swings round by 135
        // degrees, which takes its centre to about (110, 72).
        const auto drawn = rotated (KnobDrawing::discShape (90), angle, { 72.0f, 72.0f });
        const auto image = snapshot (knob, "knob_144_with_90_drawing_at_" + juce::String (position));
        EXPECT_TRUE (showsColourInside (image, rotated (KnobDrawing::pointerShape (90, 0.0f), angle, { 72.0f, 72.0f }), pointerColour));
        EXPECT_TRUE (isClearOutside (image, drawn));

        knob.setLookAndFeel (nullptr);
    }
}

TEST (DrawableKnobLookAndFeel, WithoutDrawingAnIdleKnobPaintsNothing)
{
    DrawableKnobLookAndFeel lookAndFeel;
    juce::Slider knob;
    setUpKnob (knob, lookAndFeel, 90, 0.3);

    EXPECT_TRUE (isFullyClear (snapshot (knob, "knob_without_drawing")));
    knob.setLookAndFeel (nullptr);
}

namespace
{
// A knob on a panel of its own on the desktop, with room around it to move the pointer to.
struct KnobOnDesktop
{
    explicit KnobOnDesktop (bool withDrawing)
    {
        if (withDrawing)
            lookAndFeel.knobDrawable = KnobDrawing::create (90);

        panel.setSize (300, 200);
        setUpKnob (knob, lookAndFeel, 90, 0.5);
        // The knob covers x 100 to 190 and y 50 to 140 of the panel, so the tests can pick panel
        // points such as (10, 190) that are off it.
        knob.setTopLeftPosition (100, 50);
        panel.addAndMakeVisible (knob);
    }

    ~KnobOnDesktop() { knob.setLookAndFeel (nullptr); }

    // Declared first so that it is destroyed last, after the slider that refers to it.
    DrawableKnobLookAndFeel lookAndFeel;
    juce::Component panel;
    juce::Slider knob;
};
} // namespace

TEST (DrawableKnobMouse, HoverDiscCoversTheWholeKnob)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    KnobOnDesktop fixture (false);
    // Declared between the fixture and the mouse: on the way out the mouse parks while the window
    // still has its peer, and the window closes while its component still exists.
    DesktopWindow window (fixture.panel);
    DesktopMouse mouse (fixture.panel);

    mouse.moveTo (fixture.knob, { 45.0f, 20.0f });
    // The hover checks mean nothing if the display did not put the pointer on the knob, so the
    // test stops here in that case.
    ASSERT_TRUE (mouse.pointerIsWhereExpected());

    const auto image = snapshot (fixture.knob, "knob_hovered_without_drawing");
    EXPECT_TRUE (showsColourInside (image, KnobDrawing::discShape (90), hoverWhite));
    EXPECT_TRUE (isClearOutside (image, KnobDrawing::discShape (90)));
}

TEST (DrawableKnobMouse, HoverDiscStaysWhileADragThatBeganOnTheKnobContinues)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    KnobOnDesktop fixture (true);
    DesktopWindow window (fixture.panel);
    DesktopMouse mouse (fixture.panel);

    // Read afresh at each check, because the drag below may change the value and with it the
    // angle.
    const auto angleNow = [&] { return ((float) fixture.knob.getValue() - 0.5f) * 1.5f * pi; };
    const auto expectHover = [&] (const juce::String& name, bool shown)
    {
        SCOPED_TRACE (name.toStdString());
        expectKnobTurnedBy (snapshot (fixture.knob, "knob_" + name), 90, angleNow(),
                            shown ? hoverWhite : juce::Colours::transparentBlack);
    };

    expectHover ("pointer_away", false);

    mouse.moveTo (fixture.knob, { 60.0f, 60.0f });
    ASSERT_TRUE (mouse.pointerIsWhereExpected());
    expectHover ("hovered", true);

    mouse.press();
    mouse.moveTo (fixture.panel, { 10.0f, 190.0f });
    // With the pointer off the knob, only the drag still in progress can account for the hover
    // disc checked next.
    EXPECT_FALSE (fixture.knob.isMouseOver (false));
    expectHover ("dragged_off_the_knob", true);

    mouse.release();
    expectHover ("released_off_the_knob", false);

    // Crosses the knob with no button held, so that no drag can keep the disc after the pointer
    // leaves.
    mouse.moveTo (fixture.knob, { 30.0f, 45.0f });
    mouse.moveTo (fixture.panel, { 250.0f, 100.0f });
    expectHover ("left_undragged", false);
}

TEST (DrawableKnobMouse, ValuePopupStandsBesideTheKnobOnTheSideWithRoom)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    DrawableKnobLookAndFeel lookAndFeel;
    lookAndFeel.knobDrawable = KnobDrawing::create (90);

    juce::Component panel;
    panel.setSize (700, 200);
    juce::Slider nearLeft, nearRight;

    for (auto* knob : { &nearLeft, &nearRight })
    {
        setUpKnob (*knob, lookAndFeel, 90, 0.5);
        // The popup shows on a drag but not on hover, hence the reading of its bounds below while
        // the button is held. The panel is its parent, which is why it can be found among the
        // panel's children.
        knob->setPopupDisplayEnabled (true, false, &panel, 2000);
        panel.addAndMakeVisible (*knob);
    }

    // The knobs span x 5 to 95 and 605 to 695 in a panel 700 wide. With 5 pixels left on the outer
    // sides, each popup fits only towards the middle.
    nearLeft.setTopLeftPosition (5, 55);
    nearRight.setTopLeftPosition (605, 55);

    DesktopWindow window (panel);
    DesktopMouse mouse (panel);

    const auto popupBounds = [&]
    {
        // Takes the first visible bubble, so the popup of one knob has to be gone before that of
        // the other is read. An empty rectangle means that none was found.
        for (auto* child : panel.getChildren())
            if (dynamic_cast<juce::BubbleComponent*> (child) != nullptr && child->isVisible())
                return child->getBounds();

        return juce::Rectangle<int>();
    };

    mouse.moveToCentreOf (nearLeft);
    mouse.press();
    const auto leftPopup = popupBounds();
    snapshot (panel, "knob_popups_near_left_edge");
    mouse.release();

    mouse.moveToCentreOf (nearRight);
    mouse.press();
    const auto rightPopup = popupBounds();
    snapshot (panel, "knob_popups_near_right_edge");
    mouse.release();

    // An empty rectangle has its centre at x 0, which would pass the right-hand check below (0 <
    // 605), so a missing popup has to be ruled out first.
    ASSERT_FALSE (leftPopup.isEmpty());
    ASSERT_FALSE (rightPopup.isEmpty());

    // The bubble's bounds include its arrow and margin, so judge it by its centre.
    EXPECT_GT (leftPopup.getCentreX(), nearLeft.getRight());
    EXPECT_LT (rightPopup.getCentreX(), nearRight.getX());

    // Level with the knob: neither above nor below it.
    for (auto [popup, knob] : { std::pair (leftPopup, &nearLeft), std::pair (rightPopup, &nearRight) })
    {
        EXPECT_GT (popup.getCentreY(), knob->getY());
        EXPECT_LT (popup.getCentreY(), knob->getBottom());
    }

    nearLeft.setLookAndFeel (nullptr);
    nearRight.setLookAndFeel (nullptr);
}
