/*
 * Checks a vertical fader's thumb radius, its drawing at several values, where its colours come
 * from, and the capsule shown on hover. Expected pictures are unions of shapes in the slider's own
 * coordinates, and the thumb's centre is also measured from alpha coverage. The drawing tests
 * paint straight into images, while the mouse test places the same fader in a desktop window. The
 * look-and-feel must outlive its use by the slider, so it is detached before either goes away.
 */
#include "kit/SliderLookAndFeel.h"

#include "tests/kit/DesktopMouse.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/PixelChecks.h"
#include "tests/kit/Snapshot.h"

#include <gtest/gtest.h>

using solvik::gui::SliderLookAndFeel;

namespace
{
const juce::Colour accent { 0xFFE2C8A0 };
// White at alpha 0x33, which is 20 % opacity.
const juce::Colour hoverWhite { 0x33FFFFFF };

// The expansion panel's fader: 18 x 99, line width 2, both colours its accent.
struct Fader
{
    Fader (int width = 18, int height = 99)
    {
        lookAndFeel.lineWidth = 2;
        lookAndFeel.setColour (juce::Slider::trackColourId, accent);
        lookAndFeel.setColour (juce::Slider::thumbColourId, accent);

        slider.setSliderStyle (juce::Slider::LinearVertical);
        // With no text box, the whole 18 x 99 area belongs to the track.
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 50, 20);
        slider.setRange (0.0, 1.0, 0.01);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setSize (width, height);
    }

    ~Fader() { slider.setLookAndFeel (nullptr); }

    SliderLookAndFeel lookAndFeel;
    juce::Slider slider;
};

// The capsule outline (caps about (9, 9) and (9, 90), radius 8) and the tick at 34.65.
Shape faderTrack()
{
    // The tick is 2 pixels high around its line, from 33.65 to 35.65, and spans the capsule's
    // width between x 1 and 17.
    return unite ({ capsuleOutline ({ 9.0f, 9.0f }, { 9.0f, 90.0f }, 8.0f, 2.0f),
                    box ({ 1.0f, 34.65f - 1.0f, 16.0f, 2.0f }) });
}

Shape faderThumb (float centreY)
{
    // Radius 7 is half of the width 18 less the line width 2.
    return disc ({ 9.0f, centreY }, 7.0f);
}

Shape hoverCapsule()
{
    // Two end circles of radius 9 centred on y 9 and y 90, joined by a box between those centres.
    return unite ({ discInBox ({ 0.0f, 0.0f, 18.0f, 18.0f }),
                    discInBox ({ 0.0f, 81.0f, 18.0f, 18.0f }),
                    box ({ 0.0f, 9.0f, 18.0f, 81.0f }) });
}

struct ThumbCase
{
    double value;
    float centreY;
};

class FaderThumb : public ::testing::TestWithParam<ThumbCase>
{
};
} // namespace

TEST (SliderLookAndFeel, ThumbRadiusIsHalfTheWidthTruncatedLessTheLineWidth)
{
    struct Case { int width; int lineWidth; int radius; };

    // The division comes first and drops the fraction: 19 / 2 gives 9, less 2 is 7, and 21 / 2
    // gives 10, less 3 is 7.
    for (auto c : { Case { 18, 2, 7 }, Case { 19, 2, 7 }, Case { 18, 1, 8 }, Case { 21, 3, 7 } })
    {
        SCOPED_TRACE (juce::String (c.width) + " wide, line " + juce::String (c.lineWidth));
        SliderLookAndFeel lookAndFeel;
        EXPECT_EQ (lookAndFeel.lineWidth, 1);
        lookAndFeel.lineWidth = c.lineWidth;

        juce::Slider slider;
        slider.setSize (c.width, 99);
        EXPECT_EQ (lookAndFeel.getSliderThumbRadius (slider), c.radius);
    }
}

TEST_P (FaderThumb, DrawsTrackTickAndThumbWhereTheValuePutsIt)
{
    const auto c = GetParam();

    Fader fader;
    fader.slider.setValue (c.value, juce::dontSendNotification);

    const auto name = "fader_at_" + juce::String (c.value);
    // Track and thumb share the accent colour, so their overlap needs no case of its own.
    const auto picture = unite ({ faderTrack(), faderThumb (c.centreY) });
    const auto image = snapshot (fader.slider, name);
    EXPECT_TRUE (showsColourInside (image, picture, accent));
    EXPECT_TRUE (isClearOutside (image, picture));

    // The thumb alone, to find its centre to a few hundredths of a pixel.
    fader.lookAndFeel.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    // Coverage would include the track as well, so the track is made transparent before this
    // measurement.
    const auto centre = centreOfCoverage (snapshot (fader.slider, name + "_thumb_only"));
    EXPECT_NEAR (centre.x, 9.0f, 0.02f);
    EXPECT_NEAR (centre.y, c.centreY, 0.02f);
}

// The centres follow the formula in expectHover: value 0 gives 7 + 85 = 92, then 2 + 88 x 92 / 92
// + 0.25 = 90.25. The test names are Value0, Value50 and Value100, because a decimal point is not
// allowed in them.
INSTANTIATE_TEST_SUITE_P (ExpansionPanelFader, FaderThumb,
                          ::testing::Values (ThumbCase { 0.0, 90.25f }, ThumbCase { 0.5, 49.598f }, ThumbCase { 1.0, 8.9457f }),
                          [] (const auto& p) { return "Value" + std::to_string ((int) (p.param.value * 100.0)); });

TEST (SliderLookAndFeel, ColoursComeFromTheSliderOrTheLookAndFeelNeverFromParents)
{
    const juce::Colour own { 0xFF20C040 };
    const juce::Colour parents { 0xFFC020C0 };
    // Reading the defaults from a fresh look-and-feel spares the test from fixing the framework's
    // colours itself.
    const auto frameworkTrack = SliderLookAndFeel().findColour (juce::Slider::trackColourId);
    const auto frameworkThumb = SliderLookAndFeel().findColour (juce::Slider::thumbColourId);

    struct Case { const char* name; bool inLookAndFeel; bool onSlider; bool onParent; juce::Colour track; juce::Colour thumb; };

    // A colour set on the slider beats the look-and-feel's. The parent's colour must have no
    // effect, whether or not the look-and-feel has one to offer.
    for (auto c : { Case { "framework_defaults", false, false, false, frameworkTrack, frameworkThumb },
                    Case { "look_and_feel", true, false, false, accent, accent },
                    Case { "slider_wins", true, true, false, own, own },
                    Case { "parent_ignored", true, false, true, accent, accent },
                    Case { "parent_ignored_without_table", false, false, true, frameworkTrack, frameworkThumb } })
    {
        SCOPED_TRACE (c.name);

        SliderLookAndFeel lookAndFeel;
        lookAndFeel.lineWidth = 2;
        juce::Component parent;
        juce::Slider slider;
        slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 50, 20);
        slider.setRange (0.0, 1.0, 0.01);
        slider.setValue (1.0, juce::dontSendNotification);
        slider.setLookAndFeel (&lookAndFeel);
        parent.setSize (18, 99);
        slider.setSize (18, 99);
        parent.addAndMakeVisible (slider);

        for (auto id : { juce::Slider::trackColourId, juce::Slider::thumbColourId })
        {
            if (c.inLookAndFeel)
                lookAndFeel.setColour (id, accent);
            if (c.onSlider)
                slider.setColour (id, own);
            if (c.onParent)
                parent.setColour (id, parents);
        }

        // The snapshot is taken from the parent, which paints nothing itself, so the slider is
        // drawn as its child.
        const auto image = snapshot (parent, juce::String ("fader_colours_") + c.name);
        EXPECT_TRUE (showsColourInside (image, capsuleOutline ({ 9.0f, 9.0f }, { 9.0f, 90.0f }, 8.0f, 2.0f), c.track));
        // At value 1 the thumb's radius of 7 just reaches the outline's inner edge, 8 - 1 = 7.
        // With the margin, no pixel is checked for both colours.
        EXPECT_TRUE (showsColourInside (image, faderThumb (8.9457f), c.thumb));

        slider.setLookAndFeel (nullptr);
    }
}

TEST (SliderLookAndFeel, FaderWithoutTravelDrawsItsThumbAtTheEnd)
{
    // 7 high with a radius of 7: the framework's travel is empty and the maximum position 0.
    Fader fader (18, 7);
    fader.lookAndFeel.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    fader.slider.setValue (0.5, juce::dontSendNotification);

    const auto image = snapshot (fader.slider, "fader_without_travel");
    // Height less radius less 0.875 line widths puts the centre at -1.75, so only the lower part
    // of the disc is visible, down to y 5.25. The same sum for the 99 high fader gives 90.25, its
    // position at value 0.
    const auto thumb = disc ({ 9.0f, 7.0f - 7.0f - 0.875f * 2.0f }, 7.0f);
    EXPECT_TRUE (showsColourInside (image, thumb, accent));
    EXPECT_TRUE (isClearOutside (image, thumb));
}

namespace
{
struct FaderOnDesktop
{
    FaderOnDesktop()
    {
        panel.setSize (120, 160);
        fader.slider.setValue (0.5, juce::dontSendNotification);
        // The fader covers x 50 to 68 and y 30 to 129 of the panel, which leaves room to move the
        // pointer off it.
        fader.slider.setTopLeftPosition (50, 30);
        panel.addAndMakeVisible (fader.slider);
    }

    juce::Component panel;
    Fader fader;

    void expectHover (const juce::String& name, bool shown)
    {
        SCOPED_TRACE (name.toStdString());
        // The value is read again on each call because a press or drag may move the thumb. At 0.5
        // the first line gives 49.5 and the second 49.598.
        const auto centreY = 7.0f + (1.0f - (float) fader.slider.getValue()) * 85.0f;
        const auto thumbY = 2.0f + 88.0f * centreY / 92.0f + 0.25f;
        const auto picture = unite ({ faderTrack(), faderThumb (thumbY) });
        const auto image = snapshot (fader.slider, "fader_" + name);

        // The hover white lies over the track and thumb too, so they are expected lighter and not
        // in plain accent.
        EXPECT_TRUE (showsColourInside (image, picture, shown ? composite (accent, hoverWhite) : accent));
        EXPECT_TRUE (isClearOutside (image, shown ? hoverCapsule() : picture));

        if (shown)
        {
            // The rest of the capsule, where nothing else is drawn, must show the hover white
            // alone.
            EXPECT_TRUE (showsColourInside (image, intersect (hoverCapsule(), outsideOf (picture)), hoverWhite));
        }
    }
};
} // namespace

TEST (SliderMouse, CapsuleShowsWhileHoveredAndWhileHeld)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    FaderOnDesktop fixture;
    DesktopWindow window (fixture.panel);
    DesktopMouse mouse (fixture.panel);

    fixture.expectHover ("pointer_away", false);

    // This point is on the fader but well below the thumb, which ends near y 56.6 at value 0.5, so
    // hovering anywhere along the track is enough.
    mouse.moveTo (fixture.fader.slider, { 9.0f, 70.0f });
    ASSERT_TRUE (mouse.pointerIsWhereExpected());
    fixture.expectHover ("hovered", true);

    mouse.press();
    fixture.expectHover ("pressed", true);

    // With the button still held, the pointer is now outside the fader; the capsule must stay
    // until the release.
    mouse.moveTo (fixture.panel, { 5.0f, 150.0f });
    fixture.expectHover ("dragged_off_the_fader", true);

    mouse.release();
    fixture.expectHover ("released_off_the_fader", false);
}
