/*
 * Designs a lowpass from its band edges and tolerances and returns it as a cascade of first- and
 * second-order sections. computeSections warps the edges to analog frequencies, derives the
 * smallest order that meets the tolerances, places analog poles and zeros for the chosen family,
 * and maps them to the z-plane with bilinear. Each section is built with unit gain at DC, and the
 * overall gain goes into the first one. The object itself is only read.
 */
#include "dsp/HighOrderLowpass.h"

#include "dsp/EllipticFunctions.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

namespace
{
using Complex = std::complex<double>;

using std::numbers::pi;
constexpr double halfPi = pi / 2.0;
constexpr Complex j { 0.0, 1.0 };

// The dB factor is the single-precision 0.05, widened.
constexpr double dbToGainFactor = static_cast<double> (0.05f);
constexpr double lowestAttenuationDb = -300.0;

// Safety net for absurd specifications (edges a hair apart). Four-step elliptic orders can
// never exceed it, so only Butterworth and Chebyshev designs are ever limited; a limited
// design still meets its passband (Chebyshev II its stopband) and falls short on the other.
constexpr std::uint64_t maxOrder = 256;

double dbToGain (double db)
{
    return std::pow (10.0, db * dbToGainFactor);
}

double squaredMagnitude (Complex z)
{
    const double m = std::hypot (z.real(), z.imag());
    return m * m;
}

// Maps the left half of the s-plane inside the unit circle, so stable analog poles stay stable,
// and the imaginary axis onto the circle. s = 0 becomes z = 1, which is DC.
Complex bilinear (Complex s)
{
    return (1.0 + s) / (1.0 - s);
}

std::vector<FilterSection> passThrough()
{
    return { FilterSection { 1.0, 0.0, 0.0, 1.0, 0.0, 0.0 } };
}

// The leading denominator coefficient is left out because each section sets it to 1.
bool isFinite (const FilterSection& s)
{
    return std::isfinite (s.b0) && std::isfinite (s.b1) && std::isfinite (s.b2)
        && std::isfinite (s.a1) && std::isfinite (s.a2);
}
} // namespace

// Outside 0 < passband < stopband < rate / 2 and -300 dB < attenuation < ripple < 0 dB
// (non-finite values included) the result is a single unity section: the signal passes
// unfiltered instead of going silent or blowing up. The same holds if rounding leaves a
// degenerate modulus or a non-finite coefficient.
std::vector<FilterSection> HighOrderLowpass::computeSections() const
{
    // Only the rate needs isfinite: an infinite rate would pass the comparisons, while a NaN or
    // infinite edge fails one of them.
    const bool edgesValid = std::isfinite (sampleRate) && sampleRate > 0.0
                         && passbandFrequency > 0.0 && passbandFrequency < stopbandFrequency
                         && stopbandFrequency < sampleRate * 0.5;
    const bool tolerancesValid = stopbandAttenuationDb > lowestAttenuationDb
                              && stopbandAttenuationDb < passbandRippleDb && passbandRippleDb < 0.0;
    if (! (edgesValid && tolerancesValid))
        return passThrough();

    const double Wp = std::tan (pi * passbandFrequency / sampleRate);
    const double Ws = std::tan (pi * stopbandFrequency / sampleRate);

    const double Gp = dbToGain (passbandRippleDb);
    const double Gs = dbToGain (stopbandAttenuationDb);
    // ep and es are chosen so that 1 / sqrt (1 + e^2) equals the gain at each edge. Tolerances of
    // -0.01 and -90 dB give about 0.048 and 31623.
    const double ep = std::sqrt (1.0 / (Gp * Gp) - 1.0);
    const double es = std::sqrt (1.0 / (Gs * Gs) - 1.0);

    const double k = Wp / Ws;
    const double k1 = ep / es;
    // At k = 1 the logarithm and acosh of 1 / k are 0, and the order formulas below divide by
    // them.
    if (! (k > 0.0 && k < 1.0 && k1 > 0.0 && k1 < 1.0))
        return passThrough();

    double K = 0.0, KPrime = 0.0, K1 = 0.0, K1Prime = 0.0;
    double orderRatio = 0.0;
    switch (designType)
    {
        case FilterDesignType::ChebyshevI:
        case FilterDesignType::ChebyshevII:
            orderRatio = std::acosh (1.0 / k1) / std::acosh (1.0 / k);
            break;
        case FilterDesignType::Elliptic:
            completeEllipticK (k, K, KPrime);
            completeEllipticK (k1, K1, K1Prime);
            orderRatio = K1Prime * K / (K1 * KPrime);
            break;
        case FilterDesignType::Butterworth:
        default:
            orderRatio = std::log (1.0 / k1) / std::log (1.0 / k);
            break;
    }

    // A NaN would fail both comparisons below and leave the order at 256.
    if (std::isnan (orderRatio))
        return passThrough();

    // A ratio that rounds to nothing still needs a filter, so the order is at least 1.
    std::uint64_t N = maxOrder;
    // Rounding up keeps both tolerances met: edges of 20000 and 22049 Hz at 88200 Hz with -0.01
    // and -90 dB give an elliptic ratio just under 12, so N = 12 and six pole pairs. An infinite
    // ratio keeps maxOrder.
    if (orderRatio <= 1.0)
        N = 1;
    else if (orderRatio < static_cast<double> (maxOrder))
        N = static_cast<std::uint64_t> (std::ceil (orderRatio));

    const std::uint64_t r = N % 2;
    const std::uint64_t L = (N - r) / 2;
    const double order = static_cast<double> (N);

    const bool gainAtDcIsGp = designType == FilterDesignType::ChebyshevI
                           || designType == FilterDesignType::Elliptic;
    // With an even order, these two families start at the bottom of their passband ripple at DC,
    // so the gain there is Gp, not 1.
    const double H0 = (gainAtDcIsGp && r == 0) ? Gp : 1.0;

    // One member of each conjugate pair; hasZeros is false for the all-pole families.
    Complex realPole;
    std::vector<Complex> poles (L);
    std::vector<Complex> zeros (L);
    bool hasZeros = false;

    switch (designType)
    {
        case FilterDesignType::ChebyshevI:
        {
            const double mu = std::asinh (1.0 / ep) / (order * halfPi);
            // The pair formula below at u = 1, where the cosine turns into j sinh. An odd order
            // has this one unpaired pole.
            realPole = -Wp * std::sinh (mu * halfPi);
            for (std::uint64_t i = 1; i <= L; ++i)
            {
                const double u = static_cast<double> (2 * i - 1) / order;
                poles[i - 1] = j * Wp * std::cos ((u - j * mu) * halfPi);
            }
            break;
        }
        case FilterDesignType::ChebyshevII:
        {
            const double mu = std::asinh (es) / (order * halfPi);
            // k / Wp is 1 / Ws, so this family is scaled to the stopband edge.
            realPole = -1.0 / (std::sinh (mu * halfPi) * (k / Wp));
            for (std::uint64_t i = 1; i <= L; ++i)
            {
                const double u = static_cast<double> (2 * i - 1) / order;
                poles[i - 1] = 1.0 / (j * (k / Wp) * std::cos ((u - j * mu) * halfPi));
                zeros[i - 1] = 1.0 / (j * (k / Wp) * std::cos (u * halfPi));
            }
            hasZeros = true;
            break;
        }
        case FilterDesignType::Elliptic:
        {
            // mu is real in theory but carried as a complex number; any imaginary residue in
            // realPole is dropped when its section is formed.
            const Complex mu = -j * inverseJacobiSn (j / ep, k1) / order;
            realPole = j * Wp * jacobiSn (j * mu, k);
            for (std::uint64_t i = 1; i <= L; ++i)
            {
                const double u = static_cast<double> (2 * i - 1) / order;
                poles[i - 1] = j * Wp * jacobiCd (u - j * mu, k);
                // Wp / k is Ws, and cd lies between 0 and 1 here, so the zeros sit on the
                // imaginary axis beyond the stopband edge.
                zeros[i - 1] = j * Wp / (k * jacobiCd (u, k));
            }
            hasZeros = true;
            break;
        }
        case FilterDesignType::Butterworth:
        default:
        {
            // Puts the gain at Wp at exactly Gp; with ep = 1, the -3 dB case, the radius is Wp
            // itself.
            const double radius = Wp * std::pow (ep, -1.0 / order);
            realPole = -radius;
            for (std::uint64_t i = 1; i <= L; ++i)
            {
                const double u = static_cast<double> (2 * i - 1) / order;
                poles[i - 1] = j * radius * std::exp (j * u * halfPi);
            }
            break;
        }
    }

    std::vector<FilterSection> result;
    result.reserve (r + L);

    if (r == 1)
    {
        // A zero at z = -1 and the factor (1 - zp0) / 2 give this section unit gain at DC.
        const Complex zp0 = bilinear (realPole);
        const Complex G0 = (1.0 - zp0) / 2.0;
        result.push_back ({ G0.real(), G0.real(), 0.0, 1.0, -zp0.real(), 0.0 });
    }

    for (std::uint64_t i = 0; i < L; ++i)
    {
        const Complex zp = bilinear (poles[i]);
        // All-pole families have their zeros at infinity, which the transform sends to z = -1. The
        // numerator is then g, 2g, g.
        const Complex zz = hasZeros ? bilinear (zeros[i]) : Complex { -1.0, 0.0 };
        const double g = squaredMagnitude ((1.0 - zp) / (1.0 - zz));
        // A conjugate pair multiplies out to 1 - 2 Re(z) z^-1 + |z|^2 z^-2, so one member of it is
        // enough.
        result.push_back ({ g, -2.0 * zz.real() * g, squaredMagnitude (zz) * g,
                            1.0, -2.0 * zp.real(), squaredMagnitude (zp) });
    }

    // N is at least 1, so there is always a first section. Scaling it alone applies H0 once to the
    // whole cascade.
    result.front().b0 *= H0;
    result.front().b1 *= H0;
    result.front().b2 *= H0;

    for (const auto& section : result)
        if (! isFinite (section))
            return passThrough();

    return result;
}
