/*
 * Sets the lamp's public fields directly, takes a snapshot and checks ring, inner disc and
 * surroundings separately. A plain test covers the untouched defaults, and a parameterised one
 * runs the same checks for levels inside, at and beyond the range 0 to 1. No window or mouse is
 * needed.
 */
#include "kit/MeterLED.h"

#include "tests/kit/PixelChecks.h"
#include "tests/kit/Snapshot.h"

#include <gtest/gtest.h>

#include <limits>

using solvik::gui::MeterLED;

namespace
{
const juce::Colour ring { 0xFFE2C8A0 };
const juce::Colour off { 0xFF323232 };
const juce::Colour on { 0xFFFF4A51 };

// The alpha is the one the on colour must be drawn with at this level, whatever alpha it had
// before.
struct LevelCase
{
    const char* name;
    float level;
    juce::uint8 alpha;
};

class LampLevel : public ::testing::TestWithParam<LevelCase>
{
};

// The main panel's lamp: 15 x 15, ring width 5.
const auto lampDisc = discInBox ({ 0.0f, 0.0f, 15.0f, 15.0f });
// Half the ring width is taken off each side: 15 - 2 x 2.5 = 10. The ring therefore shows between
// radius 5 and 7.5.
const auto innerDisc = discInBox ({ 2.5f, 2.5f, 10.0f, 10.0f });
} // namespace

TEST (MeterLED, StartsWithEverythingZeroAndShowsNothing)
{
    MeterLED lamp;
    EXPECT_EQ (lamp.offColour.getARGB(), 0u);
    EXPECT_EQ (lamp.onColour.getARGB(), 0u);
    EXPECT_EQ (lamp.ringColour.getARGB(), 0u);
    EXPECT_EQ (lamp.ringWidth, 0.0f);
    EXPECT_EQ (lamp.level, 0.0f);
    EXPECT_TRUE (lamp.getName().isEmpty());

    lamp.setSize (15, 15);
    EXPECT_TRUE (isFullyClear (snapshot (lamp, "lamp_colours_never_set")));

    // The level replaces the on colour's alpha, even that of a colour never set: lit, it is black.
    lamp.level = 1.0f;
    EXPECT_TRUE (showsColourInside (snapshot (lamp, "lamp_lit_with_colours_never_set"), discInBox ({ 0.0f, 0.0f, 15.0f, 15.0f }),
                                    juce::Colours::black));
}

TEST_P (LampLevel, LaysTheOnColourOverTheOffColourAtTheLevel)
{
    const auto c = GetParam();

    MeterLED lamp;
    lamp.onColour = on;
    lamp.ringColour = ring;
    lamp.offColour = off;
    lamp.ringWidth = 5.0f;
    lamp.setSize (15, 15);
    lamp.level = c.level;

    const auto image = snapshot (lamp, juce::String ("lamp_level_") + c.name);
    // After the 0.75 margin on both edges, pixels whose centres lie 5.75 to 6.75 from the middle
    // are compared.
    EXPECT_TRUE (showsColourInside (image, intersect (lampDisc, outsideOf (innerDisc)), ring));
    EXPECT_TRUE (showsColourInside (image, innerDisc, composite (off, on.withAlpha (c.alpha))));
    EXPECT_TRUE (isClearOutside (image, lampDisc));

    // Alone, with an on colour half transparent of its own, the disc shows the level's alpha exactly.
    lamp.ringColour = {};
    lamp.offColour = {};
    // An alpha of 0x40 tells replacing from multiplying: at level 0.5 the result must be 0x80,
    // where multiplying would give about 0x20.
    lamp.onColour = on.withAlpha ((juce::uint8) 0x40);
    const auto alone = snapshot (lamp, juce::String ("lamp_on_colour_alone_") + c.name);
    // Pixel (7, 7) has its centre at (7.5, 7.5), the exact middle of the lamp, so no edge
    // smoothing affects it.
    EXPECT_EQ (alone.getPixelAt (7, 7).getAlpha(), c.alpha);
    EXPECT_TRUE (showsColourInside (alone, innerDisc, on.withAlpha (c.alpha)));
}

// Alpha is the level times 255, rounded: 0.25 gives 63.75 and so 0x40, 0.75 gives 191.25 and so
// 0xBF. Levels beyond the range are held at its ends, and not-a-number counts as 0.
INSTANTIATE_TEST_SUITE_P (Levels, LampLevel,
                          ::testing::Values (LevelCase { "0", 0.0f, 0x00 },
                                             LevelCase { "0_25", 0.25f, 0x40 },
                                             LevelCase { "0_5", 0.5f, 0x80 },
                                             LevelCase { "0_75", 0.75f, 0xBF },
                                             LevelCase { "1", 1.0f, 0xFF },
                                             LevelCase { "above_1", 1.7f, 0xFF },
                                             LevelCase { "below_0", -0.3f, 0x00 },
                                             LevelCase { "not_a_number", std::numeric_limits<float>::quiet_NaN(), 0x00 }),
                          [] (const auto& p) { return std::string (p.param.name); });
