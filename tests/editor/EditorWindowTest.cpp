/*
 * Opens the real editor on a real processor and checks how its window size and the stored
 * "scaleFactor" follow each other. The window's width is the source of truth: a stored text is
 * turned into a whole-pixel width between 512 and 1024, and width / 1024 is both the panel's
 * transform and the scale written back. The fixture supplies the settings folder and the
 * processor; a test writes any starting text first, then opens the editor, because the text is
 * read on opening. Results are read from the live settings object or, after a delay or a close,
 * from the file on disk.
 */
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EditorTest;

namespace
{
class EditorWindow : public testing::Test
{
protected:
    // Declared first so that the folder exists before the processor is built and outlives it:
    // OpenEditor refuses to open without one.
    ScopedSettingsFolder settings;
    VerlanoAudioProcessor processor;
};

double storedScaleOnDisk (const ScopedSettingsFolder& settings)
{
    // A missing entry gives -1.0, which no test here expects, so it can't pass for a real scale.
    const auto text = settings.readScaleText();
    return text.has_value() ? text->getDoubleValue() : -1.0;
}

//==============================================================================
struct OpeningCase
{
    const char* name;
    const char* storedText; // nullptr: no settings file at all
    int width;
    int height;
    // The width actually used divided by 1024, not the text that was read.
    double storedAfterwards;
    // Whether opening leaves a change not yet saved, which happens when the resulting scale
    // differs from the stored one.
    bool saveScheduled;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OpeningCase.
void PrintTo (const OpeningCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorWindowOpening : public EditorWindow,
                            public testing::WithParamInterface<OpeningCase>
{
};

TEST_P (EditorWindowOpening, SizesTheWindowFromTheStoredScaleAndStoresTheScaleOfItsWidth)
{
    const auto& c = GetParam();

    if (c.storedText != nullptr)
        settings.writeScaleText (c.storedText);

    OpenEditor editor (processor);
    auto& window = editor.window();

    EXPECT_EQ (window.getWidth(), c.width);
    EXPECT_EQ (window.getHeight(), c.height);

    // The panel keeps its own layout size and is only scaled.
    EXPECT_EQ (editor.panel().getBounds(), juce::Rectangle<int> (0, 0, 1024, 432));
    // Dividing by 1024, a power of two, is exact for these widths, so the scales can be compared
    // with EXPECT_EQ.
    const auto scale = static_cast<float> (c.width) / 1024.0f;
    EXPECT_EQ (editor.panel().getTransform().mat00, scale);
    EXPECT_EQ (editor.panel().getTransform().mat11, scale);

    auto* store = window.appProperties.getCommonSettings (true);
    ASSERT_NE (store, nullptr);
    EXPECT_EQ (store->getDoubleValue ("scaleFactor"), c.storedAfterwards);
    // Has to be read before close(), which writes the pending change out.
    EXPECT_EQ (store->needsToBeSaved(), c.saveScheduled);

    editor.close();
    EXPECT_EQ (storedScaleOnDisk (settings), c.storedAfterwards);
}

// Fractions of a pixel are dropped: 0.7 * 1024 = 716.8 gives width 716, and 716 / 1024 =
// 0.69921875 replaces 0.7. At 0.5 and 0.75 the width is whole, so nothing needs saving. "big"
// reads as 0 and ends at the lower limit like "0", while "inf" and "nan" end at full size.
INSTANTIATE_TEST_SUITE_P (
    StoredScales,
    EditorWindowOpening,
    testing::Values (
        OpeningCase { "NoSettingsFile", nullptr, 1024, 432, 1.0, true },
        OpeningCase { "Half", "0.5", 512, 216, 0.5, false },
        OpeningCase { "ThreeQuarters", "0.75", 768, 324, 0.75, false },
        OpeningCase { "PointSeven", "0.7", 716, 302, 0.69921875, true },
        OpeningCase { "PointSix", "0.6", 614, 259, 0.599609375, true },
        OpeningCase { "Zero", "0", 512, 216, 0.5, true },
        OpeningCase { "Negative", "-2.5", 512, 216, 0.5, true },
        OpeningCase { "TooSmall", "0.2", 512, 216, 0.5, true },
        OpeningCase { "TooLarge", "7.5", 1024, 432, 1.0, true },
        OpeningCase { "Infinite", "inf", 1024, 432, 1.0, true },
        OpeningCase { "NotANumber", "nan", 1024, 432, 1.0, true },
        OpeningCase { "NotText", "big", 512, 216, 0.5, true }),
    [] (const testing::TestParamInfo<OpeningCase>& p) { return std::string (p.param.name); });

//==============================================================================
TEST_F (EditorWindow, ConstrainsTheWindowToItsProportionAndSizes)
{
    OpenEditor editor (processor);
    auto* constrainer = editor.window().getConstrainer();

    ASSERT_NE (constrainer, nullptr);
    // Both size limits have this same ratio, so the window can reach either one without breaking
    // the proportion.
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 1024.0 / 432.0);
    EXPECT_EQ (constrainer->getMinimumWidth(), 512);
    EXPECT_EQ (constrainer->getMinimumHeight(), 216);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1024);
    EXPECT_EQ (constrainer->getMaximumHeight(), 432);
    EXPECT_TRUE (editor.window().isResizable());
}

struct CornerDrag
{
    float dx;
    float dy;
    int expectedWidth;
};

// Keep "Mouse" in the name: it marks tests that share the display's one pointer and must not run
// in parallel.
TEST_F (EditorWindow, MouseDragOnTheResizeCornerKeepsProportionLimitsAndLayout)
{
    OpenEditor editor (processor, OpenEditor::Place::onDesktop);
    auto& window = editor.window();

    juce::Component* corner = nullptr;

    for (auto* child : window.getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            corner = child;

    ASSERT_NE (corner, nullptr);

    // Each drag starts from the size the last one left: 1024 - 300 = 724, then down to the 512
    // limit, 512 + 100 = 612, then up to the 1024 limit. Reordering them changes the expected
    // widths.
    const CornerDrag drags[] = {
        { -300.0f, -127.0f, 724 },
        { -2000.0f, -2000.0f, 512 },
        { 100.0f, 42.0f, 612 },
        { 2000.0f, 2000.0f, 1024 },
    };

    // Declared after the editor so that it is destroyed first, while the window it refers to still
    // exists.
    Mouse mouse (window);

    for (const auto& drag : drags)
    {
        // In the window's coordinates: the corner itself moves while it is dragged.
        const auto start = window.getLocalPoint (corner, corner->getLocalBounds().toFloat().getCentre());
        const auto end = start + juce::Point<float> (drag.dx, drag.dy);
        mouse.press (window, start);
        mouse.dragTo (window, (start + end) * 0.5f);
        mouse.dragTo (window, end);
        mouse.release (window, end);

        const auto width = window.getWidth();
        const auto height = window.getHeight();
        SCOPED_TRACE (testing::Message() << "drag " << drag.dx << ", " << drag.dy << " gave " << width << " x " << height);

        EXPECT_EQ (width, drag.expectedWidth);
        // The height is a whole number of pixels, so it may miss the exact proportion by up to
        // one: 724 gives 305.4.
        EXPECT_NEAR (height, width * 432.0 / 1024.0, 1.0);

        EXPECT_EQ (editor.panel().getBounds(), juce::Rectangle<int> (0, 0, 1024, 432));
        EXPECT_EQ (editor.panel().getTransform().mat00, static_cast<float> (width) / 1024.0f);
        EXPECT_EQ (window.appProperties.getCommonSettings (true)->getDoubleValue ("scaleFactor"),
                   static_cast<double> (static_cast<float> (width) / 1024.0f));
    }
}

TEST_F (EditorWindow, ResizingNeverLaysThePanelOutAgain)
{
    OpenEditor editor (processor);
    auto& knob = editor.panel().mainFeedbackKnob;

    // A child moved by hand would be put back by a second layout.
    knob.setBounds (1, 2, 3, 4);
    // Two real size changes: without a settings file the window opens at 1024 x 432, so setting
    // that size alone would change nothing.
    editor.window().setSize (600, 253);
    editor.window().setSize (1024, 432);

    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}

//==============================================================================
TEST_F (EditorWindow, WritesAChangedScaleThreeSecondsLater)
{
    settings.writeScaleText ("0.7");

    // Taken before opening, so the measured time is never shorter than the editor's own delay.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    OpenEditor editor (processor);

    // Opening saved the file once to see whether it can be written; the new scale waits.
    const auto early = settings.readScaleText();
    const auto checkedAt = juce::Time::getMillisecondCounterHiRes() - start;

    // On a slow machine the delay may be nearly over by now, and the old text can no longer be
    // insisted on.
    if (checkedAt < 2900.0)
    {
        EXPECT_EQ (early.value_or ("none"), "0.7");
    }

    // A vanished entry also ends the wait, but then the last check sees -1.0 and fails.
    const auto written = pumpUntil ([&] { return settings.readScaleText().value_or ("") != "0.7"; }, 10000);
    const auto writtenAt = juce::Time::getMillisecondCounterHiRes() - start;

    ASSERT_TRUE (written);
    EXPECT_GE (writtenAt, 2950.0);
    EXPECT_EQ (storedScaleOnDisk (settings), 0.69921875);
}

TEST_F (EditorWindow, ClosingBeforeTheDelayStillWritesTheScale)
{
    settings.writeScaleText ("0.7");

    {
        OpenEditor editor (processor);
        EXPECT_EQ (settings.readScaleText().value_or ("none"), "0.7");
    }

    // No message loop is run by the test in between, so the write is expected from closing itself.
    EXPECT_EQ (storedScaleOnDisk (settings), 0.69921875);
}

TEST_F (EditorWindow, TheNextWindowOpensAtTheScaleTheLastOneLeft)
{
    {
        OpenEditor editor (processor);
        // 640 / 1024 = 0.625 is exact, so reopening gives 640 again with no pixel lost.
        editor.window().setSize (640, 270);
    }

    OpenEditor reopened (processor);
    EXPECT_EQ (reopened.window().getWidth(), 640);
    EXPECT_EQ (reopened.window().getHeight(), 270);
}

TEST_F (EditorWindow, ClosingLeavesTheProcessorWithoutAnEditor)
{
    {
        OpenEditor editor (processor);
        EXPECT_EQ (processor.getActiveEditor(), &editor.window());
    }

    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    EXPECT_TRUE (processor.hasEditor());
}
} // namespace
