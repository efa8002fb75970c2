/*
 * Checks the float block routines (sum, product, scale, subtraction from a scalar, clip and the
 * stereo variants) against plain scalar loops. makePool fills a pool from a fixed seed,
 * allRoutines pairs each routine with its reference loop, and a Layout tells both where their
 * arrays start. expectLikeOneByOne runs the two on separate copies and sameBits compares the pools
 * bit for bit, so overlaps, tail elements and stray writes go through one check. The later tests
 * call routines directly on small literal arrays, with expected values written out or recomputed
 * from the inputs.
 */
#include "dsp/BlockRoutines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
// Every routine runs on pointers into one shared pool, so that a case can make inputs and
// outputs coincide or overlap at any distance. The expected pool comes from a one-by-one loop in
// increasing index order (channel 0 before channel 1) run on an identical copy; comparing the
// whole pool also catches writes outside 0 .. n - 1.
constexpr int poolSize = 4096;

using Pool = std::vector<float>;

// The seed is fixed, so repeated calls return the same values and a failure can be reproduced. The
// range -3 to 3 reaches past both clip limits used in allRoutines, -1.5 and 2, so the clip has
// work to do on either side.
Pool makePool()
{
    std::mt19937 rng (1234);
    std::uniform_real_distribution<float> dist (-3.0f, 3.0f);
    Pool pool (poolSize);
    for (auto& v : pool)
        v = dist (rng);
    return pool;
}

// Offsets into the pool of a, b (or the stereo inputs and the shared buffer) and the outputs.
struct Layout
{
    // An offset plus the count must stay within poolSize; the furthest end used here is 3000 +
    // 1024 = 4024. Routines with a single output ignore shared and out1, and those with one input
    // ignore b as well.
    int a, b, shared, out0, out1;
};

struct Routine
{
    std::string name;
    // Gets the start of the pool and adds the layout's offsets itself, so run and reference can
    // work on different copies with the same layout.
    std::function<void (float*, const Layout&, int32_t)> run;
    std::function<void (float*, const Layout&, int32_t)> reference;
};

template <typename Op>
void oneByOne (float* pool, const Layout& l, int32_t n, Op op)
{
    // The order matters once arrays overlap. With a = 100 and out0 = 101, scaling by 0.75 writes
    // 0.75 * a[0] over a[1], so the next step reads that and writes 0.5625 * a[0]. A routine that
    // loads several inputs before storing would give a different result.
    for (int32_t i = 0; i < n; ++i)
        pool[l.out0 + i] = op (pool[l.a + i], pool[l.b + i]);
}

template <typename Op>
void oneByOneStereo (float* pool, const Layout& l, int32_t n, Op op)
{
    const int in[] = { l.a, l.b };
    const int out[] = { l.out0, l.out1 };
    // Channel 0 is finished before channel 1 starts, which shows when shared is also out0. If left
    // and shared are the same array holding 1 and right holds 10, adding gives 2 on the left, and
    // the right then becomes 10 + 2 = 12.
    for (int c = 0; c < 2; ++c)
        for (int32_t i = 0; i < n; ++i)
            pool[out[c] + i] = op (pool[in[c] + i], pool[l.shared + i]);
}

std::vector<Routine> allRoutines()
{
    // Being constexpr, these can be read by the lambdas below without a capture, so the stored
    // functions hold no reference to locals of this function.
    constexpr float k = 0.75f;
    constexpr float lo = -1.5f;
    constexpr float hi = 2.0f;

    // Testing hi first settles what happens when the limits cross, and a NaN fails both
    // comparisons and comes back unchanged. The reference lambda takes a copy of clip because it
    // outlives this call.
    auto clip = [] (float x) { return x > hi ? hi : (x < lo ? lo : x); };

    return {
        { "addBuffers",
          [] (float* p, const Layout& l, int32_t n) { addBuffers (p + l.a, p + l.b, p + l.out0, n); },
          [] (float* p, const Layout& l, int32_t n) { oneByOne (p, l, n, [] (float a, float b) { return a + b; }); } },
        { "subtractFromScalar",
          [] (float* p, const Layout& l, int32_t n) { subtractFromScalar (p + l.a, k, p + l.out0, n); },
          [] (float* p, const Layout& l, int32_t n) { oneByOne (p, l, n, [] (float a, float) { return k - a; }); } },
        { "multiplyBuffers",
          [] (float* p, const Layout& l, int32_t n) { multiplyBuffers (p + l.a, p + l.b, p + l.out0, n); },
          [] (float* p, const Layout& l, int32_t n) { oneByOne (p, l, n, [] (float a, float b) { return a * b; }); } },
        { "scaleBuffer",
          [] (float* p, const Layout& l, int32_t n) { scaleBuffer (p + l.a, k, p + l.out0, n); },
          [] (float* p, const Layout& l, int32_t n) { oneByOne (p, l, n, [] (float a, float) { return k * a; }); } },
        { "clipBuffer",
          [] (float* p, const Layout& l, int32_t n) { clipBuffer (p + l.a, lo, hi, p + l.out0, n); },
          [clip] (float* p, const Layout& l, int32_t n) { oneByOne (p, l, n, [clip] (float a, float) { return clip (a); }); } },
        { "addToStereo",
          [] (float* p, const Layout& l, int32_t n)
          {
              const float* in[] = { p + l.a, p + l.b };
              float* out[] = { p + l.out0, p + l.out1 };
              addToStereo (in, p + l.shared, out, n);
          },
          [] (float* p, const Layout& l, int32_t n) { oneByOneStereo (p, l, n, [] (float x, float s) { return x + s; }); } },
        { "multiplyStereo",
          [] (float* p, const Layout& l, int32_t n)
          {
              const float* in[] = { p + l.a, p + l.b };
              float* out[] = { p + l.out0, p + l.out1 };
              multiplyStereo (in, p + l.shared, out, n);
          },
          [] (float* p, const Layout& l, int32_t n) { oneByOneStereo (p, l, n, [] (float x, float s) { return x * s; }); } },
        { "sumStereo",
          [] (float* p, const Layout& l, int32_t n)
          {
              const float* in[] = { p + l.a, p + l.b };
              sumStereo (in, p + l.out0, n);
          },
          [] (float* p, const Layout& l, int32_t n) { oneByOne (p, l, n, [] (float a, float b) { return a + b; }); } },
    };
}

bool sameBits (const Pool& x, const Pool& y, std::string& where)
{
    for (size_t i = 0; i < x.size(); ++i)
    {
        // Comparing bits allows no rounding tolerance and tells -0 from +0, which == would treat
        // as equal. On the first mismatch where receives the index and both values; on success it
        // is left as it was.
        if (std::bit_cast<uint32_t> (x[i]) != std::bit_cast<uint32_t> (y[i]))
        {
            where = "pool index " + std::to_string (i) + ": " + std::to_string (x[i]) + " vs " + std::to_string (y[i]);
            return false;
        }
    }
    return true;
}

void expectLikeOneByOne (const Layout& layout, int32_t n)
{
    const Pool original = makePool();
    for (const auto& routine : allRoutines())
    {
        // Both copies start from the same untouched pool for each routine, so results of one
        // routine never become inputs of the next.
        Pool actual = original;
        Pool expected = original;
        routine.run (actual.data(), layout, n);
        routine.reference (expected.data(), layout, n);

        std::string where;
        EXPECT_TRUE (sameBits (actual, expected, where))
            << routine.name << ", n = " << n << ", layout a " << layout.a << " b " << layout.b << " shared "
            << layout.shared << " out " << layout.out0 << "/" << layout.out1 << ": " << where;
    }
}

// Separate, well-spaced arrays.
constexpr Layout apart { 0, 1100, 2200, 3000, 1900 };
} // namespace

TEST (BlockRoutines, ZeroAndNegativeCountsWriteNothing)
{
    // The smallest int32_t is included because negating it or subtracting from it overflows, which
    // could turn a count calculation into a huge positive number.
    for (int32_t n : { 0, -1, -17, std::numeric_limits<int32_t>::min() })
    {
        const Pool original = makePool();
        for (const auto& routine : allRoutines())
        {
            Pool actual = original;
            routine.run (actual.data(), apart, n);
            std::string where;
            EXPECT_TRUE (sameBits (actual, original, where)) << routine.name << ", n = " << n << ": " << where;
        }
    }
}

TEST (BlockRoutines, EveryLengthHandlesItsLastElementsLikeTheOthers)
{
    // Lengths 1 to 70 produce every remainder for blocks of 4, 8, 16 or 32 elements, including
    // lengths too short for one full block.
    for (int32_t n = 1; n <= 70; ++n)
        expectLikeOneByOne (apart, n);
    for (int32_t n : { 1000, 1023, 1024 })
        expectLikeOneByOne (apart, n);
}

TEST (BlockRoutines, OverlappingArraysGiveTheOneByOneResult)
{
    // Outputs equal to an input, or shifted ahead of or behind it by distances below and above
    // any vector width; the stereo cases also let the shared buffer be an output.
    const Layout layouts[] = {
        { 100, 1500, 2200, 100, 1500 },   // in place
        { 100, 100, 100, 100, 2800 },     // everything on one array
        { 100, 1500, 2200, 101, 1501 },   // output one ahead
        { 100, 1500, 2200, 99, 1499 },    // output one behind
        { 100, 1500, 2200, 103, 1497 },
        { 100, 1500, 2200, 105, 1509 },
        { 100, 1500, 2200, 117, 1483 },
        { 100, 1500, 2200, 133, 1467 },
        { 100, 104, 2200, 102, 3000 },    // two inputs overlapping each other and the output
        { 100, 1500, 100, 100, 1500 },    // shared is channel 0, updated before channel 1 reads it
        { 100, 1500, 1500, 100, 1500 },   // shared is channel 1
        { 100, 1500, 2200, 2203, 2197 },  // outputs overlapping the shared buffer
        { 100, 1500, 2200, 1500, 100 },   // channels swapped on output
    };

    // The lengths mix exact multiples of usual vector widths (8, 16, 64, 1024) with ones that
    // leave a tail (1, 3, 15, 37, 333), so each overlap distance meets both kinds of loop end.
    for (const auto& layout : layouts)
        for (int32_t n : { 1, 3, 8, 15, 16, 37, 64, 333, 1024 })
            expectLikeOneByOne (layout, n);
}

TEST (BlockRoutines, InPlaceScaleDoublesAndClipLimits)
{
    // Doubling is exact for these floats and 2e30 is still finite, so the comparison can be exact.
    // Nine elements leave one over after blocks of four or eight.
    std::vector<float> x = { -3.0f, -1.0f, -0.5f, 0.0f, 0.25f, 1.0f, 1.5f, 1.0e30f, -1.0e30f };
    const auto original = x;
    const auto n = static_cast<int32_t> (x.size());

    scaleBuffer (x.data(), 2.0f, x.data(), n);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ (x[i], 2.0f * original[i]) << "index " << i;

    // Works on the doubled values: -0.5 has become -1 and sits on the lower limit, 0.25 has become
    // 0.5 and passes, and 1.5 has become 3 and is cut to 1.
    clipBuffer (x.data(), -1.0f, 1.0f, x.data(), n);
    const float clipped[] = { -1.0f, -1.0f, -1.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f, -1.0f };
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ (x[i], clipped[i]) << "index " << i;
}

TEST (BlockRoutines, ClipPassesNaNAndPrefersHiWhenTheLimitsCross)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        float in, lo, hi, expected;
    };
    const Case cases[] = {
        { nan, -1.0f, 1.0f, nan },
        { inf, -1.0f, 1.0f, 1.0f },
        { -inf, -1.0f, 1.0f, -1.0f },
        { 1.0f, -1.0f, 1.0f, 1.0f },
        { -1.0f, -1.0f, 1.0f, -1.0f },
        { 2.0f, 1.0f, -1.0f, -1.0f }, // above hi: hi
        { 0.0f, 1.0f, -1.0f, -1.0f }, // above hi (and below lo): hi
        { -2.0f, 1.0f, -1.0f, 1.0f }, // only below lo: lo
        { nan, 1.0f, -1.0f, nan },
    };

    for (const auto& c : cases)
    {
        // No case expects 99, so an output that was not written would fail.
        float out = 99.0f;
        clipBuffer (&c.in, c.lo, c.hi, &out, 1);
        // A NaN compares unequal even to itself, so EXPECT_EQ could not accept it.
        if (std::isnan (c.expected))
            EXPECT_TRUE (std::isnan (out)) << "lo " << c.lo << " hi " << c.hi;
        else
            EXPECT_EQ (out, c.expected) << c.in << " in " << c.lo << " .. " << c.hi;
    }
}

TEST (BlockRoutines, StereoRoutinesTreatChannelsInOrder)
{
    float left[] = { 1.0f, 2.0f, 3.0f };
    float right[] = { 10.0f, 20.0f, 30.0f };
    const float shared[] = { 0.5f, -1.0f, 2.0f };
    // The same pointer pair serves as input and output, so both stereo calls work in place.
    float* pair[] = { left, right };

    addToStereo (pair, shared, pair, 3);
    const float addedLeft[] = { 1.5f, 1.0f, 5.0f };
    const float addedRight[] = { 10.5f, 19.0f, 32.0f };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (left[i], addedLeft[i]);
        EXPECT_EQ (right[i], addedRight[i]);
    }

    // Starts from the sums left by the previous call: the left channel 1.5, 1, 5 times 0.5, -1, 2
    // gives 0.75, -1, 10. All values are exact in float, which permits EXPECT_EQ.
    multiplyStereo (pair, shared, pair, 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (left[i], addedLeft[i] * shared[i]);
        EXPECT_EQ (right[i], addedRight[i] * shared[i]);
    }

    // Reads the products of the previous step; the first element is 0.75 + 5.25 = 6.
    float sum[3];
    sumStereo (pair, sum, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (sum[i], left[i] + right[i]);
}
