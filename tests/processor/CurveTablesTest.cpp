/*
 * Pins down the curve tables that turn a parameter position into a value, the interpolation
 * between their entries, and the sync factors. Positions 0 to 1 correspond to entries 0 to 100.
 * Entries are compared for exact equality because they are rounded decimals, so a change in how
 * they are computed or rounded shows up at once; tolerances are kept for values that fall between
 * entries or miss one slightly.
 */
#include "processor/CurveTables.h"
#include "processor/LookupCurve.h"
#include "processor/SyncFactors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct Entry
{
    const char* table;
    // A reference, so a row doesn't copy its table. The tables outlive the list.
    const CurveTable& curve;
    int index;
    float value;
};
} // namespace

// The stated entries, plus those that come out one step off when a table is computed in 32-bit
// arithmetic, and the exact decimal ties of the envelope time.
TEST (CurveTables, HoldTheirTellingEntries)
{
    // The envelope time is 0.5 - 0.0049 i, which lands on a tie at some entries. Entry 5 is 0.4755
    // and becomes 0.476, entry 15 is 0.4265 and becomes 0.427, but entry 95 is 0.0345 and becomes
    // 0.034. Always rounding ties up would therefore not reproduce the table.
    const Entry entries[] = {
        { "lfoSpeed", lfoSpeedCurve, 0, 0.01f }, { "lfoSpeed", lfoSpeedCurve, 1, 0.01f },
        { "lfoSpeed", lfoSpeedCurve, 2, 0.011f }, { "lfoSpeed", lfoSpeedCurve, 20, 0.269f },
        { "lfoSpeed", lfoSpeedCurve, 50, 3.086f }, { "lfoSpeed", lfoSpeedCurve, 100, 20.0f },
        { "rndSpeed", rndSpeedCurve, 0, 0.0f }, { "rndSpeed", rndSpeedCurve, 1, 0.0f },
        { "rndSpeed", rndSpeedCurve, 50, 3.078f }, { "rndSpeed", rndSpeedCurve, 100, 20.0f },
        { "lfoShape", lfoShapeCurve, 0, 0.35f }, { "lfoShape", lfoShapeCurve, 50, 2.023f },
        { "lfoShape", lfoShapeCurve, 75, 10.443f }, { "lfoShape", lfoShapeCurve, 100, 60.0f },
        { "rndShape", rndShapeCurve, 0, 30.0f }, { "rndShape", rndShapeCurve, 1, 18.097f },
        { "rndShape", rndShapeCurve, 49, 4.075f }, { "rndShape", rndShapeCurve, 50, 3.971f },
        { "rndShape", rndShapeCurve, 100, 0.1f },
        { "envSpeed", envSpeedCurve, 0, 0.5f }, { "envSpeed", envSpeedCurve, 5, 0.476f },
        { "envSpeed", envSpeedCurve, 15, 0.427f }, { "envSpeed", envSpeedCurve, 45, 0.280f },
        { "envSpeed", envSpeedCurve, 50, 0.255f }, { "envSpeed", envSpeedCurve, 85, 0.084f },
        { "envSpeed", envSpeedCurve, 95, 0.034f }, { "envSpeed", envSpeedCurve, 100, 0.01f },
        { "polarimix", polarimixCurve, 0, 1.0f }, { "polarimix", polarimixCurve, 13, 0.557019f },
        { "polarimix", polarimixCurve, 15, 0.5f }, { "polarimix", polarimixCurve, 50, 0.0f },
        { "polarimix", polarimixCurve, 85, 0.5f }, { "polarimix", polarimixCurve, 87, 0.557019f },
        { "polarimix", polarimixCurve, 100, 1.0f },
        { "modLfo", modLfoCurve, 0, 0.000001f }, { "modLfo", modLfoCurve, 18, 0.276347f },
        { "modLfo", modLfoCurve, 50, 0.594604f }, { "modLfo", modLfoCurve, 96, 0.969847f },
        { "modLfo", modLfoCurve, 100, 1.0f },
        { "modRnd", modRndCurve, 25, 0.353554f }, { "modRnd", modRndCurve, 96, 0.969847f },
        { "inputLevel", inputLevelCurve, 0, 0.0f }, { "inputLevel", inputLevelCurve, 1, 0.021f },
        { "inputLevel", inputLevelCurve, 67, 0.944f }, { "inputLevel", inputLevelCurve, 68, 1.0f },
        { "inputLevel", inputLevelCurve, 100, 6.31f },
        { "outputLevel", outputLevelCurve, 68, 1.0f }, { "outputLevel", outputLevelCurve, 100, 6.31f },
        { "frequency", frequencyCurve, 0, 32.653f }, { "frequency", frequencyCurve, 50, 510.061f },
        { "frequency", frequencyCurve, 100, 19000.0f },
    };

    for (const auto& e : entries)
        EXPECT_EQ (e.curve[(size_t) e.index], e.value) << e.table << "[" << e.index << "]";
}

TEST (CurveTables, EnvelopeTimesFallInEvenSteps)
{
    // 0.5 - 0.0049 i, to three decimals: every step is 4 or 5 thousandths.
    for (size_t i = 1; i < envSpeedCurve.size(); ++i)
    {
        // Rounding to whole thousandths removes the float error of the subtraction. Entry 0 to 1
        // goes from 0.500 to 0.495, a step of 5, and entry 4 to 5 from 0.480 to 0.476, a step of
        // 4; the mean is 4.9.
        const long step = std::lround ((envSpeedCurve[i - 1] - envSpeedCurve[i]) * 1000.0f);
        EXPECT_TRUE (step == 4 || step == 5) << i;
    }
}

TEST (CurveTables, TablesThatShareACurveAreEqual)
{
    // The list above names only a few entries of modRnd and outputLevel. This equality extends the
    // checks on their partner tables to them.
    EXPECT_EQ (modRndCurve, modLfoCurve);
    EXPECT_EQ (outputLevelCurve, inputLevelCurve);
}

TEST (LookupCurve, InterpolatesBetweenGridPointsAndClampsTheIndex)
{
    EXPECT_EQ (lookupCurve (lfoSpeedCurve, 0.2f), 0.269f);
    // 0.015 is position 1.5, halfway between entry 1 with 0.01 and entry 2 with 0.011.
    EXPECT_FLOAT_EQ (lookupCurve (lfoSpeedCurve, 0.015f), 0.0105f);
    EXPECT_EQ (lookupCurve (frequencyCurve, 0.0f), 32.653f);
    EXPECT_EQ (lookupCurve (polarimixCurve, 0.5f), 0.0f);

    // At 1.0 the position is the last entry, which has no right-hand neighbour to interpolate
    // with. The result still has to be that entry exactly.
    for (const auto* table : { &lfoSpeedCurve, &rndShapeCurve, &polarimixCurve, &inputLevelCurve, &frequencyCurve })
        EXPECT_EQ (lookupCurve (*table, 1.0f), (*table)[100]);

    // 100 x 0.15f lands a little above 15, while the host's 0.01f * 15 lands a little below.
    EXPECT_NEAR (lookupCurve (polarimixCurve, 0.15f), 0.5f, 4.0e-7f);
    EXPECT_NEAR (lookupCurve (polarimixCurve, 0.01f * 15.0f), 0.5f, 4.0e-7f);

    // Beyond the ends the index stays on the table; below 0 the first segment extends.
    EXPECT_FLOAT_EQ (lookupCurve (frequencyCurve, 1.5f), 19000.0f);
    // Entries 0 and 1 of this table are both 0.01, so its extended first segment is level. A table
    // that slopes there would give a value outside its own range.
    EXPECT_FLOAT_EQ (lookupCurve (lfoSpeedCurve, -0.01f), 0.01f);
    // Comparisons with NaN are false, so reordering the clamp in lookupCurve can change the index
    // a NaN ends up with. The result has to stay NaN.
    EXPECT_TRUE (std::isnan (lookupCurve (frequencyCurve, std::numeric_limits<float>::quiet_NaN())));
}

TEST (SyncFactors, GiveCyclesPerBeatInChoiceOrder)
{
    const float expected[] = { 0.03125f, 0.0625f, 0.125f, 0.25f, 0.333333f, 0.375f, 0.5f, 0.666667f, 0.75f,
                               1.0f, 1.333333f, 1.5f, 2.0f, 2.666667f, 3.0f, 4.0f, 6.0f };

    // The loop runs to the size of lfoSyncFactors, so the 17 expected values and rndSyncFactors
    // must keep the same length and order.
    for (size_t i = 0; i < lfoSyncFactors.size(); ++i)
    {
        EXPECT_EQ (lfoSyncFactors[i], expected[i]) << i;
        EXPECT_EQ (rndSyncFactors[i], expected[i]) << i;
    }

    // The factor is the six-decimal number 0.333333, not the float nearest to one third. Replacing
    // it with the exact fraction would change the rate slightly and fail here.
    EXPECT_NE (lfoSyncFactors[4], 1.0f / 3.0f);
}
