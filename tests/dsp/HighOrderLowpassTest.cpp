/*
 * Checks a cascaded lowpass in two ways: by evaluating the designed coefficients on the unit
 * circle, and by running samples through the filter and measuring what comes out. A Spec holds one
 * set of design inputs, which the helpers vary and copy into a filter. computeSections() returns
 * coefficients for inspection, while design() installs them in the filter and zeroes its running
 * state, so a test that processes a specified design has to call design() first. The two case
 * tables drive the layout and pass-through tests.
 */
#include "dsp/HighOrderLowpass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace
{
using std::numbers::pi;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The ripple as the phaser channel passes it: the 32-bit -0.01, widened.
constexpr double channelRippleDb = static_cast<double> (-0.01f);

// Brace lists below fill this by position, and five of the six fields are plain doubles, so
// reordering them would still compile and silently swap, say, the rate with the passband.
struct Spec
{
    FilterDesignType type;
    double rate, passband, stopband, rippleDb, attenuationDb;
};

void applySpec (HighOrderLowpass& f, const Spec& s)
{
    f.designType = s.type;
    f.sampleRate = s.rate;
    f.passbandFrequency = s.passband;
    f.stopbandFrequency = s.stopband;
    f.passbandRippleDb = s.rippleDb;
    f.stopbandAttenuationDb = s.attenuationDb;
}

HighOrderLowpass makeFilter (const Spec& s)
{
    HighOrderLowpass f;
    applySpec (f, s);
    return f;
}

// What the phaser channel writes for a base rate it oversamples two-fold.
Spec channelSpec (float baseRate)
{
    // The products are formed in 32-bit floats and widened afterwards. A base rate of 44100 gives
    // a rate of 88200, a passband of exactly 20000 and a stopband of exactly 22049; the "equal
    // band edges" case below depends on that 20000.
    return { FilterDesignType::Elliptic, static_cast<double> (2.0f * baseRate),
             static_cast<double> (baseRate * 0.45351472f), static_cast<double> (baseRate * 0.49997732f),
             channelRippleDb, -90.0 };
}

// The design fields a constructed filter starts with.
const Spec defaults = []
{
    // Read from a live object instead of repeating the numbers. designCases copies the result
    // during start-up, and objects in one source file are initialised in order of definition, so
    // this has to stay above that table.
    const HighOrderLowpass f;
    return Spec { f.designType, f.sampleRate, f.passbandFrequency, f.stopbandFrequency,
                  f.passbandRippleDb, f.stopbandAttenuationDb };
}();

Spec withType (Spec s, FilterDesignType type)
{
    s.type = type;
    return s;
}

Spec withAttenuation (Spec s, double db)
{
    s.attenuationDb = db;
    return s;
}

// Compares with exact zeros, so it relies on the design storing b2 and a2 of a first-order section
// as exactly 0. The identity section of an out-of-range design counts as first order too.
bool isFirstOrder (const FilterSection& s)
{
    return s.b2 == 0.0 && s.a2 == 0.0;
}

int orderOf (const std::vector<FilterSection>& sections)
{
    int order = 0;
    for (const auto& s : sections)
        order += isFirstOrder (s) ? 1 : 2;
    return order;
}

// Evaluates the polynomials in z^-1 by nesting, at z = e^(j 2 pi hz / rate), and multiplies the
// sections together. a0 is taken as 1 without being read. An empty list gives 1 here, whereas
// processSample outputs 0 while there are no sections.
std::complex<double> response (const std::vector<FilterSection>& sections, double hz, double rate)
{
    const auto zInv = std::polar (1.0, -2.0 * pi * hz / rate);
    std::complex<double> h = 1.0;
    for (const auto& s : sections)
        h *= (s.b0 + zInv * (s.b1 + zInv * s.b2)) / (1.0 + zInv * (s.a1 + zInv * s.a2));
    return h;
}

double responseGain (const std::vector<FilterSection>& sections, double hz, double rate)
{
    return std::abs (response (sections, hz, rate));
}

double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

// Steady-state gain for a unit cosine, from a least-squares fit of a cosine and a sine at that
// frequency: exact for any window, where a peak or an RMS over a fractional number of cycles is
// not fine enough for a 0.01 dB band.
double measuredGain (HighOrderLowpass& f, double hz)
{
    // Redesigning clears the state, so the tail of the previously measured frequency cannot leak
    // into this one. The caller's filter loses its history.
    f.design();
    const double w = 2.0 * pi * hz / f.sampleRate;
    constexpr int settle = 8192;
    constexpr int window = 16384;

    // Lets the transient die out. The channel's sharpest section has a2 = 0.9655, a pole radius of
    // about 0.983, and 0.983^8192 is below 1e-60.
    for (int n = 0; n < settle; ++n)
        f.processSample (static_cast<float> (std::cos (w * n)));

    double cc = 0.0, ss = 0.0, cs = 0.0, yc = 0.0, ys = 0.0;
    for (int n = settle; n < settle + window; ++n)
    {
        const double c = std::cos (w * n), s = std::sin (w * n);
        const double y = f.processSample (static_cast<float> (c));
        cc += c * c;
        ss += s * s;
        cs += c * s;
        yc += y * c;
        ys += y * s;
    }

    // At the Nyquist frequency the sine vanishes and the cosine alone carries the signal.
    if (ss < 1e-9 * cc)
        return std::abs (yc / cc);

    // Solves the normal equations of y = a cos + b sin by Cramer's rule. The cross term cs is kept
    // because the window need not hold whole cycles. det goes to 0 as the sine vanishes, so the
    // Nyquist case must return before this point.
    const double det = cc * ss - cs * cs;
    const double a = (yc * ss - ys * cs) / det;
    const double b = (ys * cc - yc * cs) / det;
    return std::hypot (a, b);
}

struct DesignCase
{
    const char* name;
    Spec spec;
    int order;
    bool dcGainIsRipple;
};

// The factor is the 32-bit 0.05 widened, slightly more than 1/20. For -1 dB the result differs
// from 10^(-1/20) by about 1.5e-9, which the 1e-12 tolerance of the DC check would reject.
double gainOf (double db)
{
    return std::pow (10.0, db * static_cast<double> (0.05f));
}

const DesignCase designCases[] = {
    { "channel at 44100", channelSpec (44100.0f), 12, true },
    { "channel at 48000", channelSpec (48000.0f), 12, true },
    { "channel without oversampling", { FilterDesignType::Elliptic, 88200.0, 40000.0, 44098.0, channelRippleDb, -90.0 }, 2, true },
    { "defaults, Butterworth", defaults, 21, false },
    { "defaults, Chebyshev I", withType (defaults, FilterDesignType::ChebyshevI), 12, true },
    { "defaults, Chebyshev II", withType (defaults, FilterDesignType::ChebyshevII), 12, false },
    { "defaults, elliptic", withType (defaults, FilterDesignType::Elliptic), 8, true },
    { "odd Chebyshev I", withAttenuation (withType (defaults, FilterDesignType::ChebyshevI), -60.0), 7, false },
    { "odd elliptic", withAttenuation (withType (defaults, FilterDesignType::Elliptic), -60.0), 5, false },
};

struct OutOfRangeCase
{
    const char* name;
    Spec spec;
};

// Starts from a valid specification and spoils one field, so a failing case points at that field
// alone.
Spec channelWith (double Spec::*field, double value)
{
    auto s = channelSpec (44100.0f);
    s.*field = value;
    return s;
}

// Some values sit right on a limit: 44100 is half of the 88200 rate. A ripple of -1e-300 dB is
// negative, yet its gain rounds to 1, so looking at the sign is not enough. Comparisons with NaN
// are false, so a check has to be phrased to reject what fails it.
const OutOfRangeCase outOfRangeCases[] = {
    { "attenuation -300 dB", channelWith (&Spec::attenuationDb, -300.0) },
    { "attenuation -400 dB", channelWith (&Spec::attenuationDb, -400.0) },
    { "attenuation -inf", channelWith (&Spec::attenuationDb, -inf) },
    { "attenuation NaN", channelWith (&Spec::attenuationDb, nan) },
    { "ripple 0 dB", channelWith (&Spec::rippleDb, 0.0) },
    { "ripple above 0 dB", channelWith (&Spec::rippleDb, 0.5) },
    { "ripple equal to the attenuation", channelWith (&Spec::rippleDb, -90.0) },
    { "ripple below the attenuation", channelWith (&Spec::rippleDb, -100.0) },
    { "ripple that rounds to a gain of 1", channelWith (&Spec::rippleDb, -1e-300) },
    { "ripple NaN", channelWith (&Spec::rippleDb, nan) },
    { "equal band edges", channelWith (&Spec::stopband, 20000.0) },
    { "crossed band edges", channelWith (&Spec::stopband, 15000.0) },
    { "stopband at half the rate", channelWith (&Spec::stopband, 44100.0) },
    { "stopband above half the rate", channelWith (&Spec::stopband, 50000.0) },
    { "stopband infinite", channelWith (&Spec::stopband, inf) },
    { "passband 0", channelWith (&Spec::passband, 0.0) },
    { "passband negative", channelWith (&Spec::passband, -100.0) },
    { "passband NaN", channelWith (&Spec::passband, nan) },
    { "rate 0", channelWith (&Spec::rate, 0.0) },
    { "rate negative", channelWith (&Spec::rate, -88200.0) },
    { "rate NaN", channelWith (&Spec::rate, nan) },
    { "rate infinite", channelWith (&Spec::rate, inf) },
};
} // namespace

TEST (HighOrderLowpass, ConstructedFilterHasNoSectionsAndOutputsSilence)
{
    HighOrderLowpass f;
    EXPECT_EQ (f.sampleRate, 48000.0);
    EXPECT_EQ (f.designType, FilterDesignType::Butterworth);
    EXPECT_EQ (f.passbandFrequency, 20000.0);
    EXPECT_EQ (f.stopbandFrequency, 22000.0);
    EXPECT_EQ (f.passbandRippleDb, -1.0);
    EXPECT_EQ (f.stopbandAttenuationDb, -120.0);
    EXPECT_TRUE (f.sections.empty());
    EXPECT_TRUE (f.state.empty());

    for (const float x : { 1.0f, -0.5f, 1e30f, std::numeric_limits<float>::quiet_NaN(), 0.0f })
        EXPECT_EQ (f.processSample (x), 0.0f) << x;
}

TEST (HighOrderLowpass, OrdersSectionLayoutAndDcGain)
{
    for (const auto& c : designCases)
    {
        SCOPED_TRACE (c.name);
        const auto sections = makeFilter (c.spec).computeSections();

        EXPECT_EQ (orderOf (sections), c.order);
        ASSERT_EQ (sections.size(), static_cast<size_t> ((c.order + 1) / 2));

        // Only an odd order has a first-order section, and it comes first.
        EXPECT_EQ (isFirstOrder (sections.front()), c.order % 2 == 1);
        for (size_t i = 1; i < sections.size(); ++i)
            EXPECT_FALSE (isFirstOrder (sections[i])) << i;
        for (const auto& s : sections)
            EXPECT_EQ (s.a0, 1.0);

        const double dc = responseGain (sections, 0.0, c.spec.rate);
        EXPECT_NEAR (dc, c.dcGainIsRipple ? gainOf (c.spec.rippleDb) : 1.0, 1e-12);
    }
}

// For a complex pole pair a2 is the squared pole radius, so a2 falling from 0.9655 to 0.2194 means
// radii from about 0.983 down to 0.468. The sequence of sections matters because it sets the
// signal level between them.
TEST (HighOrderLowpass, ChannelDesignRunsFromHighestToLowestQ)
{
    const auto sections = makeFilter (channelSpec (44100.0f)).computeSections();
    ASSERT_EQ (sections.size(), 6u);
    EXPECT_NEAR (sections.front().a2, 0.9655, 5e-5);
    EXPECT_NEAR (sections.back().a2, 0.2194, 5e-5);
    for (size_t i = 1; i < sections.size(); ++i)
        EXPECT_LT (sections[i].a2, sections[i - 1].a2) << i;

    EXPECT_NEAR (responseGain (sections, 0.0, 88200.0), 0.998849, 1e-6);
}

// Compared with EXPECT_EQ and no tolerance: an unknown code has to give the very same
// coefficients, not merely similar ones.
TEST (HighOrderLowpass, UnknownDesignTypesDesignAsButterworth)
{
    const auto butterworth = makeFilter (defaults).computeSections();
    for (const int32_t code : { 4, 7, -1 })
    {
        const auto sections = makeFilter (withType (defaults, static_cast<FilterDesignType> (code))).computeSections();
        ASSERT_EQ (sections.size(), butterworth.size()) << code;
        for (size_t i = 0; i < sections.size(); ++i)
        {
            EXPECT_EQ (sections[i].b0, butterworth[i].b0) << code << " section " << i;
            EXPECT_EQ (sections[i].b1, butterworth[i].b1) << code << " section " << i;
            EXPECT_EQ (sections[i].b2, butterworth[i].b2) << code << " section " << i;
            EXPECT_EQ (sections[i].a1, butterworth[i].a1) << code << " section " << i;
            EXPECT_EQ (sections[i].a2, butterworth[i].a2) << code << " section " << i;
        }
    }
}

TEST (HighOrderLowpass, RedesignGivesTheSameSectionsAndClearsEveryState)
{
    const auto spec = channelSpec (44100.0f);
    auto f = makeFilter (spec);
    f.design();
    const auto first = f.sections;
    for (int n = 0; n < 100; ++n)
        f.processSample (n % 7 == 0 ? 1.0f : -0.25f);

    // Grow to more sections and dirty them too, then go back: pairs that already existed are
    // cleared along with the new ones.
    f.designType = FilterDesignType::Butterworth;
    f.design();
    ASSERT_GT (f.sections.size(), first.size());
    for (int n = 0; n < 100; ++n)
        f.processSample (0.5f);

    applySpec (f, spec);
    f.design();

    ASSERT_EQ (f.sections.size(), first.size());
    ASSERT_EQ (f.state.size(), f.sections.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ (f.sections[i].b0, first[i].b0);
        EXPECT_EQ (f.sections[i].b1, first[i].b1);
        EXPECT_EQ (f.sections[i].b2, first[i].b2);
        EXPECT_EQ (f.sections[i].a0, first[i].a0);
        EXPECT_EQ (f.sections[i].a1, first[i].a1);
        EXPECT_EQ (f.sections[i].a2, first[i].a2);
        EXPECT_EQ (f.state[i][0], 0.0);
        EXPECT_EQ (f.state[i][1], 0.0);
    }
}

TEST (HighOrderLowpass, ProcessingIsTheCascadeOfItsSections)
{
    // Compared with a plain direct-form evaluation of each section in turn.
    auto f = makeFilter (withType (defaults, FilterDesignType::ChebyshevI));
    f.stopbandAttenuationDb = -60.0;
    f.design();
    ASSERT_TRUE (isFirstOrder (f.sections.front()));

    std::mt19937 rng (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<double> signal (2000);
    for (auto& x : signal)
        x = noise (rng);

    std::vector<float> actual;
    // Has to run before the reference loop, which overwrites signal in place. The samples came
    // from a float distribution, so the cast back loses nothing.
    for (const double x : signal)
        actual.push_back (f.processSample (static_cast<float> (x)));

    // Each pass filters the whole signal through one section and leaves the result as input for
    // the next. The zero history matches the state after design(). A first-order section needs no
    // special case, as its b2 and a2 are 0.
    for (const auto& s : f.sections)
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        for (auto& x : signal)
        {
            const double y = s.b0 * x + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            x = y;
        }
    }

    for (size_t n = 0; n < signal.size(); ++n)
        ASSERT_NEAR (actual[n], signal[n], 1e-6) << n;
}

// Comparing with the computed response checks processSample, and comparing with the decibel limits
// checks the design. The first tolerance is tighter in the stopband because -90 dB is a gain of
// only 3.2e-5.
TEST (HighOrderLowpass, ChannelDesignMeetsItsBandsWhenMeasured)
{
    struct RateCase
    {
        float baseRate;
        std::vector<double> passband, stopband;
    };
    // At 44100 the lists include the edges themselves, 20000 and 22049. At 48000 the edges are
    // near 21768.7 and 23998.9, so 21768 and 23999 are the nearest whole hertz inside the bands.
    // Each stopband list ends at the Nyquist frequency, which takes the early return in
    // measuredGain.
    const RateCase rates[] = {
        { 44100.0f,
          { 20.0, 100.0, 1000.0, 5000.0, 10000.0, 15000.0, 18500.0, 19000.0, 19900.0, 20000.0 },
          { 22049.0, 22050.0, 22100.0, 23000.0, 25000.0, 30000.0, 35000.0, 40000.0, 44000.0, 44100.0 } },
        { 48000.0f,
          { 20.0, 1000.0, 10000.0, 20000.0, 21000.0, 21700.0, 21768.0 },
          { 23999.0, 24000.0, 25000.0, 30000.0, 40000.0, 47000.0, 48000.0 } },
    };

    for (const auto& r : rates)
    {
        auto f = makeFilter (channelSpec (r.baseRate));
        f.design();
        const auto sections = f.sections;

        for (const double hz : r.passband)
        {
            SCOPED_TRACE (testing::Message() << r.baseRate << " base rate, " << hz << " Hz");
            const double measured = measuredGain (f, hz);
            EXPECT_NEAR (measured, responseGain (sections, hz, f.sampleRate), 1e-7);
            EXPECT_GE (toDb (measured), -0.01 - 1e-6);
            EXPECT_LE (toDb (measured), 1e-6);
        }

        for (const double hz : r.stopband)
        {
            SCOPED_TRACE (testing::Message() << r.baseRate << " base rate, " << hz << " Hz");
            const double measured = measuredGain (f, hz);
            EXPECT_NEAR (measured, responseGain (sections, hz, f.sampleRate), 1e-8);
            EXPECT_LE (toDb (measured), -90.0);
        }
    }
}

// Works from the coefficients alone, so it can afford one-hertz steps, where measuredGain runs
// 8192 + 16384 = 24576 samples for a single frequency. It covers the ripple peaks that fall
// between the measured points.
TEST (HighOrderLowpass, ChannelDesignResponseHoldsAcrossEveryHertz)
{
    for (const float baseRate : { 44100.0f, 48000.0f })
    {
        SCOPED_TRACE (baseRate);
        const auto spec = channelSpec (baseRate);
        const auto sections = makeFilter (spec).computeSections();

        double lowest = inf, highest = -inf;
        for (double hz = 0.0; hz <= spec.passband; hz += 1.0)
        {
            const double db = toDb (responseGain (sections, hz, spec.rate));
            lowest = std::min (lowest, db);
            highest = std::max (highest, db);
        }
        // Passband peaks land a hair above 0 dB from rounding.
        EXPECT_GE (lowest, -0.01);
        EXPECT_LE (highest, 1e-9);

        double loudest = -inf;
        for (double hz = spec.stopband; hz <= 0.5 * spec.rate; hz += 1.0)
            loudest = std::max (loudest, toDb (responseGain (sections, hz, spec.rate)));
        EXPECT_LE (loudest, -90.0);
    }
}

// The fallback is a single identity section and not an empty list, because a filter without
// sections outputs silence. Exact equality holds since a float widened to double and multiplied by
// 1 comes back unchanged.
TEST (HighOrderLowpass, OutOfRangeSpecificationsPassTheSignalThrough)
{
    const FilterDesignType types[] = { FilterDesignType::Butterworth, FilterDesignType::ChebyshevI,
                                       FilterDesignType::ChebyshevII, FilterDesignType::Elliptic };
    for (const auto& c : outOfRangeCases)
        for (const auto type : types)
        {
            SCOPED_TRACE (testing::Message() << c.name << ", type " << static_cast<int> (type));
            auto f = makeFilter (withType (c.spec, type));
            f.design();
            ASSERT_EQ (f.sections.size(), 1u);
            ASSERT_EQ (f.state.size(), 1u);
            const auto& s = f.sections.front();
            EXPECT_EQ (s.b0, 1.0);
            EXPECT_EQ (s.b1, 0.0);
            EXPECT_EQ (s.b2, 0.0);
            EXPECT_EQ (s.a0, 1.0);
            EXPECT_EQ (s.a1, 0.0);
            EXPECT_EQ (s.a2, 0.0);
            for (const float x : { 0.75f, -1.0f, 0.0f, 1e-20f })
                EXPECT_EQ (f.processSample (x), x);
        }
}

TEST (HighOrderLowpass, AbsurdOrdersAreLimitedAndStayStable)
{
    // Band edges a thousandth of a hertz apart ask Butterworth and Chebyshev for orders in the
    // hundreds of thousands; the elliptic order stays small.
    struct Case
    {
        FilterDesignType type;
        size_t sections;
    };
    const Case cases[] = { { FilterDesignType::Butterworth, 128 },
                           { FilterDesignType::ChebyshevI, 128 },
                           { FilterDesignType::ChebyshevII, 128 },
                           { FilterDesignType::Elliptic, 28 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (static_cast<int> (c.type));
        auto spec = withType (channelSpec (44100.0f), c.type);
        spec.stopband = spec.passband + 0.001;
        const auto sections = makeFilter (spec).computeSections();
        ASSERT_EQ (sections.size(), c.sections);

        for (const auto& s : sections)
        {
            ASSERT_TRUE (std::isfinite (s.b0) && std::isfinite (s.b1) && std::isfinite (s.b2));
            // Together these two conditions place both poles of a second-order section inside the
            // unit circle. For a first-order section a2 is 0 and they reduce to |a1| < 1.
            ASSERT_LT (s.a2, 1.0);
            ASSERT_LT (std::abs (s.a1), 1.0 + s.a2);
        }

        // Butterworth and Chebyshev I are fixed at the passband edge, which a limited order keeps.
        // (The elliptic design misses it here: four Landen steps are far from converged this
        // close to k = 1.)
        if (c.type == FilterDesignType::Butterworth || c.type == FilterDesignType::ChebyshevI)
        {
            EXPECT_NEAR (toDb (responseGain (sections, spec.passband, spec.rate)), channelRippleDb, 1e-6);
        }
    }

    // At the other extreme the order ratio underflows to 0, and the order is still 1.
    auto spec = withType (channelSpec (44100.0f), FilterDesignType::Butterworth);
    // A subnormal double, still above 0, so it gets a real design where the table's passband of 0
    // gets the pass-through.
    spec.passband = 1e-310;
    const auto sections = makeFilter (spec).computeSections();
    ASSERT_EQ (sections.size(), 1u);
    EXPECT_TRUE (isFirstOrder (sections.front()));
    EXPECT_TRUE (std::isfinite (sections.front().b0) && std::isfinite (sections.front().a1));
}
