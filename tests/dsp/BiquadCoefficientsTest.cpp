#include "dsp/BiquadCoefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace
{
using std::numbers::pi;
constexpr double rate = 48000.0;

// The rate goes in as its inverse, and both fields must be set before compute is called.
BiquadCoefficients makeCalculator (BiquadType type)
{
    BiquadCoefficients c;
    c.inverseSampleRate = 1.0 / rate;
    c.type = type;
    return c;
}

BiquadCoefficientSet computed (BiquadType type, float frequency, float q, float gainDb)
{
    BiquadCoefficientSet result;
    makeCalculator (type).compute (result, frequency, q, gainDb);
    return result;
}

// Evaluates H(z) on the unit circle, with both polynomials in nested form. a1 and a2 are added in
// the denominator, which matches a filter that subtracts them in its recursion; the opposite sign
// convention would make the checks below meaningless.
std::complex<double> response (const BiquadCoefficientSet& c, double hz)
{
    const auto zInv = std::polar (1.0, -2.0 * pi * hz / rate);
    return (c.b0 + zInv * (c.b1 + zInv * c.b2)) / (1.0 + zInv * (c.a1 + zInv * c.a2));
}

// H at z = 1, where each delay is a factor of 1, so the coefficients simply add up.
double dcGain (const BiquadCoefficientSet& c)
{
    return (c.b0 + c.b1 + c.b2) / (1.0 + c.a1 + c.a2);
}

// H at z = -1, half the sample rate: the one-sample terms change sign and the two-sample terms do
// not.
double nyquistGain (const BiquadCoefficientSet& c)
{
    return (c.b0 - c.b1 + c.b2) / (1.0 - c.a1 + c.a2);
}

// Compares without a tolerance, so it suits only sets that come from the same arithmetic.
void expectSame (const BiquadCoefficientSet& a, const BiquadCoefficientSet& b)
{
    EXPECT_EQ (a.b0, b.b0);
    EXPECT_EQ (a.b1, b.b1);
    EXPECT_EQ (a.b2, b.b2);
    EXPECT_EQ (a.a1, b.a1);
    EXPECT_EQ (a.a2, b.a2);
}

constexpr float centre = 1000.0f;
constexpr float butterworthQ = 0.70710677f;
constexpr float gainDb = 6.0f;
// The linear gain of gainDb, about 1.995; the 6.0 here has to follow that constant if it changes.
const double V = std::pow (10.0, 6.0 / 20.0);
} // namespace

// Worked through: K = tan (pi / 48) is about 0.06554, K squared 0.004296, and D = 1 + K / Q + K
// squared about 1.09699. Then b0 = K squared / D = 0.003916, b1 is twice that, and a2 = (1 - K / Q
// + K squared) / D = 0.8310.
TEST (BiquadCoefficients, LowpassAtOneKilohertz)
{
    // The gain argument is ignored, a NaN included.
    for (const float gain : { 0.0f, 12.0f, -12.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        SCOPED_TRACE (gain);
        const auto c = computed (BiquadType::Lowpass, centre, butterworthQ, gain);
        EXPECT_NEAR (c.b0, 0.00391612686, 1e-11);
        EXPECT_EQ (c.b2, c.b0);
        EXPECT_NEAR (c.b1, 0.00783225373, 1e-11);
        EXPECT_NEAR (c.a1, -1.81534107, 1e-8);
        EXPECT_NEAR (c.a2, 0.831005582, 1e-9);
    }
}

TEST (BiquadCoefficients, NotchSitsWhereTheSinglePrecisionPiPutsIt)
{
    // K = tan (f pi_32 / fs): the zero lands at f pi_32 / pi, 2.8e-8 above the nominal frequency.
    const auto notch = computed (BiquadType::Notch, centre, butterworthQ, 0.0f);
    const double shifted = 1000.0 * static_cast<double> (std::numbers::pi_v<float>) / pi;
    EXPECT_LT (std::abs (response (notch, shifted)), 1e-10);
    EXPECT_GT (std::abs (response (notch, 1000.0)), 1e-8);
    EXPECT_LT (std::abs (response (notch, 1000.0)), 1e-6);
}

TEST (BiquadCoefficients, GainsAtDcNyquistAndTheCentre)
{
    struct Case
    {
        const char* name;
        BiquadType type;
        float gainDb;
        double dc, nyquist;
        double atCentre; // negative: not checked
    };
    // A shelf reaches its full gain at one end of the spectrum and leaves the other at 1; a peak
    // leaves both ends at 1 and has its gain at the centre.
    const Case cases[] = {
        { "lowpass", BiquadType::Lowpass, 0.0f, 1.0, 0.0, -1.0 },
        { "highpass", BiquadType::Highpass, 0.0f, 0.0, 1.0, -1.0 },
        { "bandpass", BiquadType::Bandpass, 0.0f, 0.0, 0.0, 1.0 },
        { "notch", BiquadType::Notch, 0.0f, 1.0, 1.0, 0.0 },
        { "peak boost", BiquadType::Peak, gainDb, 1.0, 1.0, V },
        { "peak cut", BiquadType::Peak, -gainDb, 1.0, 1.0, 1.0 / V },
        { "low shelf boost", BiquadType::LowShelf, gainDb, V, 1.0, -1.0 },
        { "low shelf cut", BiquadType::LowShelf, -gainDb, 1.0 / V, 1.0, -1.0 },
        { "high shelf boost", BiquadType::HighShelf, gainDb, 1.0, V, -1.0 },
        { "high shelf cut", BiquadType::HighShelf, -gainDb, 1.0, 1.0 / V, -1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto coefficients = computed (c.type, centre, 2.0f, c.gainDb);
        EXPECT_NEAR (dcGain (coefficients), c.dc, 1e-12);
        EXPECT_NEAR (nyquistGain (coefficients), c.nyquist, 1e-12);
        // The 32-bit pi puts the centre 2.8e-8 above its nominal frequency.
        if (c.atCentre >= 0.0)
        {
            // With Q at 2 the notch still lets through about 1.1e-7 at the nominal centre, so the
            // 1e-12 used above would be too strict here.
            EXPECT_NEAR (std::abs (response (coefficients, centre)), c.atCentre, 1e-6);
        }
    }
}

// Multiplying the two complex responses tests phase as well as magnitude: a product of 1 + 0i
// means that the cut undoes the boost completely. The frequencies run from DC to 1 Hz below
// Nyquist.
TEST (BiquadCoefficients, CutIsTheExactInverseOfTheBoost)
{
    for (const auto type : { BiquadType::Peak, BiquadType::LowShelf, BiquadType::HighShelf })
        for (const float gain : { 0.5f, 6.0f, 24.0f })
        {
            const auto boost = computed (type, centre, 1.5f, gain);
            const auto cut = computed (type, centre, 1.5f, -gain);
            for (const double hz : { 0.0, 20.0, 300.0, 1000.0, 3000.0, 15000.0, 23999.0 })
            {
                SCOPED_TRACE (testing::Message() << static_cast<int> (type) << ", " << gain << " dB, " << hz << " Hz");
                const auto product = response (boost, hz) * response (cut, hz);
                EXPECT_NEAR (product.real(), 1.0, 1e-12);
                EXPECT_NEAR (product.imag(), 0.0, 1e-12);
            }
        }
}

TEST (BiquadCoefficients, ZeroGainIsFlat)
{
    // Peak has equal numerator and denominator (b0 is D times 1 / D, within an ulp of 1); the
    // shelves mix the 64-bit sqrt(2V) with the 32-bit sqrt(2).
    const auto peak = computed (BiquadType::Peak, centre, 0.7f, 0.0f);
    EXPECT_NEAR (peak.b0, 1.0, 2.3e-16);
    // Equal coefficients above and below the fraction cancel at every frequency, so these two need
    // no tolerance.
    EXPECT_EQ (peak.b1, peak.a1);
    EXPECT_EQ (peak.b2, peak.a2);

    for (const auto type : { BiquadType::LowShelf, BiquadType::HighShelf })
    {
        const auto shelf = computed (type, centre, 0.7f, 0.0f);
        for (const double hz : { 0.0, 500.0, 1000.0, 5000.0, 20000.0 })
            EXPECT_NEAR (std::abs (response (shelf, hz)), 1.0, 1e-7) << static_cast<int> (type) << ", " << hz;
    }
}

TEST (BiquadCoefficients, NegativeZeroGainTakesTheBoostRows)
{
    // A cut so small that V rounds to 1 shows which rows were taken: boost and cut rows differ
    // at 0 dB by the two square roots of 2.
    for (const auto type : { BiquadType::LowShelf, BiquadType::HighShelf })
    {
        SCOPED_TRACE (static_cast<int> (type));
        const auto boost = computed (type, centre, 0.7f, 0.0f);
        // Negative zero compares equal to zero, so a choice made by comparing the gain with 0
        // takes the boost rows; one made by the sign bit would not.
        expectSame (computed (type, centre, 0.7f, -0.0f), boost);
        EXPECT_NE (computed (type, centre, 0.7f, -1e-30f).b0, boost.b0);
    }
}

TEST (BiquadCoefficients, UnknownTypesComputeLowpass)
{
    // The 3 dB gain has no effect on a lowpass but would alter a peak or a shelf, so falling
    // through to one of those would show.
    const auto lowpass = computed (BiquadType::Lowpass, 2500.0f, 0.9f, 3.0f);
    for (const int32_t code : { 7, 100, -1 })
    {
        SCOPED_TRACE (code);
        expectSame (computed (static_cast<BiquadType> (code), 2500.0f, 0.9f, 3.0f), lowpass);
    }
}

TEST (BiquadCoefficients, ComputeOverwritesEveryCoefficient)
{
    // 9.0 is a marker that none of the results should equal. A bandpass is a useful case because
    // its b1 is exactly 0: a compute that skipped the zero coefficient would leave the marker in
    // place, and a filter reusing the set would keep a stale term.
    BiquadCoefficientSet result { 9.0, 9.0, 9.0, 9.0, 9.0 };
    makeCalculator (BiquadType::Bandpass).compute (result, centre, butterworthQ, 0.0f);
    EXPECT_NE (result.b0, 9.0);
    EXPECT_EQ (result.b1, 0.0);
    EXPECT_EQ (result.b2, -result.b0);
    EXPECT_NE (result.a1, 9.0);
    EXPECT_NE (result.a2, 9.0);
}
