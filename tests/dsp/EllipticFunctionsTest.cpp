#include "dsp/EllipticFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace
{
using Complex = std::complex<double>;

using std::numbers::pi;

// Independent reference for moderate moduli: K(k) = pi / (2 agm(1, k')).
double referenceK (double k)
{
    double a = 1.0, b = std::sqrt (1.0 - k * k);
    for (int i = 0; i < 40; ++i)
    {
        const double mean = 0.5 * (a + b);
        b = std::sqrt (a * b);
        a = mean;
    }
    return pi / (2.0 * a);
}

void expectComplexNear (Complex actual, Complex expected, double tolerance)
{
    EXPECT_NEAR (actual.real(), expected.real(), tolerance);
    EXPECT_NEAR (actual.imag(), expected.imag(), tolerance);
}

const Complex sampleArguments[] = { { 0.0, 0.0 }, { 0.25, 0.0 }, { 0.5, 0.0 }, { 1.0, 0.0 },
                                    { 0.3, 0.2 }, { -0.7, 0.4 }, { 0.0, 0.6 }, { 1.5, -0.3 } };
} // namespace

TEST (EllipticFunctions, ZeroModulusReducesToCircularFunctions)
{
    double K = 0.0, KPrime = 0.0;
    completeEllipticK (0.0, K, KPrime);
    EXPECT_EQ (K, pi / 2.0);
    // k' = 1 keeps every Landen modulus at 1, so the complement is pi/2 * 2^4, not infinite.
    EXPECT_DOUBLE_EQ (KPrime, 8.0 * pi);
    EXPECT_NEAR (KPrime, 25.1327412287183, 1e-13);

    for (const auto u : sampleArguments)
    {
        SCOPED_TRACE (testing::Message() << u);
        expectComplexNear (jacobiCd (u, 0.0), std::cos (u * (pi / 2.0)), 1e-15);
        expectComplexNear (jacobiSn (u, 0.0), std::sin (u * (pi / 2.0)), 1e-15);
        const Complex w = 0.5 * u;
        expectComplexNear (inverseJacobiSn (w, 0.0), (2.0 / pi) * std::asin (w), 1e-15);
    }
}

TEST (EllipticFunctions, QuarterPeriodsAtHalfModulus)
{
    double K = 0.0, KPrime = 0.0;
    completeEllipticK (0.5, K, KPrime);
    EXPECT_NEAR (K, 1.6857503548126, 1e-13);
    EXPECT_NEAR (KPrime, 2.15651564749964, 1e-14);
}

TEST (EllipticFunctions, QuarterPeriodsMatchTheAgmForModerateModuli)
{
    // K' is K of k' = sqrt(1 - k^2), so it is only as good as K is for that larger modulus.
    for (const double k : { 0.01, 0.1, 0.3, 0.5, 0.7, 0.9 })
    {
        double K = 0.0, KPrime = 0.0;
        completeEllipticK (k, K, KPrime);
        EXPECT_NEAR (K, referenceK (k), 1e-13) << k;
        if (k >= 0.5)
        {
            EXPECT_NEAR (KPrime, referenceK (std::sqrt (1.0 - k * k)), 1e-13) << k;
        }
    }
}

TEST (EllipticFunctions, FourLandenStepsFallShortNearModulusOne)
{
    // The lowpass orders are computed from these truncated values, so they must stay as they are.
    double K = 0.0, KPrime = 0.0;
    completeEllipticK (1e-6, K, KPrime);
    EXPECT_NEAR (KPrime, 14.8698084495711, 1e-12);
    EXPECT_LT (KPrime, 15.2017604707723 - 0.3);
    EXPECT_NEAR (K, pi / 2.0, 1e-12);
}

TEST (EllipticFunctions, HalfQuarterPeriodAtHalfModulus)
{
    // sn(K/2) = 1 / sqrt(1 + k'), which is sqrt(3) - 1 for k = 0.5; cd(K/2) is the same value.
    const double expected = std::sqrt (3.0) - 1.0;
    const Complex sn = jacobiSn (0.5, 0.5);
    const Complex cd = jacobiCd (0.5, 0.5);
    EXPECT_NEAR (sn.real(), expected, 1e-15);
    EXPECT_NEAR (cd.real(), expected, 1e-15);
    EXPECT_EQ (sn.imag(), 0.0);
    EXPECT_EQ (cd.imag(), 0.0);
    EXPECT_NEAR (sn.real(), 0.7320508075688, 1e-12);

    expectComplexNear (inverseJacobiSn (sn, 0.5), 0.5, 1e-15);

    for (const double k : { 0.1, 0.9 })
        EXPECT_NEAR (jacobiSn (0.5, k).real(), 1.0 / std::sqrt (1.0 + std::sqrt (1.0 - k * k)), 1e-14) << k;
}

TEST (EllipticFunctions, CdIsSnShiftedByAQuarterPeriod)
{
    // cd(u) = sn(K - u); a swap of sine and cosine in one of the two shows up here.
    for (const double k : { 0.0, 0.3, 0.8, 0.99 })
        for (const auto u : sampleArguments)
        {
            SCOPED_TRACE (testing::Message() << "k " << k << " u " << u);
            expectComplexNear (jacobiCd (u, k), jacobiSn (1.0 - u, k), 1e-13);
        }

    EXPECT_NEAR (jacobiSn (1.0, 0.8).real(), 1.0, 1e-15);
    EXPECT_NEAR (jacobiCd (0.0, 0.8).real(), 1.0, 1e-15);
}

TEST (EllipticFunctions, InverseUndoesSnForComplexArguments)
{
    const Complex u { 0.3, 0.2 };
    expectComplexNear (inverseJacobiSn (jacobiSn (u, 0.8), 0.8), u, 1e-14);

    for (const double k : { 0.1, 0.5, 0.9 })
        for (const Complex v : { Complex { 0.1, 0.0 }, Complex { 0.6, 0.0 }, Complex { -0.4, 0.3 }, Complex { 0.2, -0.5 } })
        {
            SCOPED_TRACE (testing::Message() << "k " << k << " u " << v);
            expectComplexNear (inverseJacobiSn (jacobiSn (v, k), k), v, 1e-13);
        }
}

TEST (EllipticFunctions, InverseOfAnImaginaryArgumentIsImaginary)
{
    // The elliptic design feeds j / ep to the inverse and relies on an imaginary result.
    for (const double k : { 0.001, 0.2, 0.7 })
    {
        const Complex u = inverseJacobiSn ({ 0.0, 20.0 }, k);
        EXPECT_NEAR (u.real(), 0.0, 1e-15) << k;
        EXPECT_GT (u.imag(), 0.0) << k;
        expectComplexNear (jacobiSn (u, k), { 0.0, 20.0 }, 1e-10);
    }
}
