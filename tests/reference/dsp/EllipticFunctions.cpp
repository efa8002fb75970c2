#include "tests/reference/dsp/EllipticFunctions.h"

#include <array>
#include <cmath>

namespace reference
{
namespace
{
constexpr double halfPi = 1.5707963267948966;
constexpr double twoOverPi = 0.6366197723675814;

// A fixed four steps, with no convergence test: the lowpass design's orders depend on
// exactly these values, so the truncation near k = 1 is part of the behaviour.
constexpr int landenSteps = 4;

using LandenModuli = std::array<double, landenSteps + 1>;

// v[0] = k, and v[n] the n-th descending Landen modulus.
LandenModuli landenModuli (double k) noexcept
{
    LandenModuli v {};
    v[0] = k;
    for (int n = 1; n <= landenSteps; ++n)
    {
        const double ratio = v[n - 1] / (1.0 + std::sqrt (1.0 - v[n - 1] * v[n - 1]));
        v[n] = ratio * ratio;
    }
    return v;
}

double quarterPeriod (double k) noexcept
{
    const auto v = landenModuli (k);
    double K = halfPi;
    for (int n = 1; n <= landenSteps; ++n)
        K *= 1.0 + v[n];
    return K;
}

// Climbs from the smallest modulus back to k, starting from the degenerate (k = 0) value.
std::complex<double> ascendLanden (std::complex<double> w, double k) noexcept
{
    const auto v = landenModuli (k);
    for (int n = landenSteps; n >= 1; --n)
        w = (1.0 + v[n]) / (v[n] * w + 1.0 / w);
    return w;
}
} // namespace

void completeEllipticK (double k, double& K, double& KPrime) noexcept
{
    K = quarterPeriod (k);
    KPrime = quarterPeriod (std::sqrt (1.0 - k * k));
}

std::complex<double> jacobiCd (std::complex<double> u, double k) noexcept
{
    return ascendLanden (std::cos (u * halfPi), k);
}

std::complex<double> jacobiSn (std::complex<double> u, double k) noexcept
{
    return ascendLanden (std::sin (u * halfPi), k);
}

std::complex<double> inverseJacobiSn (std::complex<double> w, double k) noexcept
{
    const auto v = landenModuli (k);
    for (int n = 1; n <= landenSteps; ++n)
        w = 2.0 * w / ((1.0 + v[n]) * (1.0 + std::sqrt (1.0 - std::pow (v[n - 1] * w, 2))));
    return twoOverPi * std::asin (w);
}
} // namespace reference
