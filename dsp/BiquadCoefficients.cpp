/*
 * Turns a filter type, frequency, Q and gain into the five coefficients of one second-order
 * section. compute warps the frequency into K, chooses the polynomials by type and passes them
 * undivided to write, which scales them so that the leading denominator coefficient is 1 and need
 * not be stored. Nothing is kept between calls, and the results go to the caller's set.
 */
#include "dsp/BiquadCoefficients.h"

#include <cmath>
#include <numbers>

namespace
{
// Single-precision constants, widened: K and the shelves' fixed Q depend on these exact values.
constexpr double pi = static_cast<double> (std::numbers::pi_v<float>);
constexpr double sqrt2 = static_cast<double> (1.41421356237310f);

void write (BiquadCoefficientSet& result, double d, double b0, double b1, double b2, double a1, double a2) noexcept
{
    const double scale = 1.0 / d;
    result.b0 = b0 * scale;
    result.b1 = b1 * scale;
    result.b2 = b2 * scale;
    result.a1 = a1 * scale;
    result.a2 = a2 * scale;
}
} // namespace

void BiquadCoefficients::compute (BiquadCoefficientSet& result, float frequency, float q, float gainDb) const noexcept
{
    // The tangent cancels the bilinear transform's frequency warping. A quarter of the sample rate
    // gives K = 1; a lowpass with Q = 0.5 then has d = 4, b = 0.25, 0.5, 0.25 and a1 = a2 = 0.
    const double K = std::tan (static_cast<double> (frequency) * pi * inverseSampleRate);
    const double KK = K * K;
    const double Q = q;

    // NaN fails the test and so counts as a cut; -0 counts as a boost.
    const bool boost = gainDb >= 0.0f;

    // Only the gain types pay for the power and the square root.
    const auto gainRatio = [gainDb] { return std::pow (10.0, static_cast<double> (std::abs (gainDb)) / 20.0); };

    // Codes outside the table, negative ones included, fall to the default: Lowpass.
    switch (type)
    {
        case BiquadType::Highpass:
            write (result, 1.0 + K / Q + KK, 1.0, -2.0, 1.0, 2.0 * (KK - 1.0), 1.0 - K / Q + KK);
            return;

        // The numerator reuses the denominator's K / Q, so the gain at the centre is 1 for every
        // Q.
        case BiquadType::Bandpass:
            write (result, 1.0 + K / Q + KK, K / Q, 0.0, -K / Q, 2.0 * (KK - 1.0), 1.0 - K / Q + KK);
            return;

        case BiquadType::Notch:
            write (result, 1.0 + K / Q + KK, 1.0 + KK, 2.0 * (KK - 1.0), 1.0 + KK, 2.0 * (KK - 1.0), 1.0 - K / Q + KK);
            return;

        case BiquadType::Peak:
        {
            // V is at least 1 for boosts and cuts alike: +6 dB and -6 dB both give about 1.995.
            const double V = gainRatio();
            // A cut swaps the boost's numerator and denominator, so equal amounts of each cancel.
            if (boost)
                write (result, 1.0 + K / Q + KK,
                       1.0 + V * K / Q + KK, 2.0 * (KK - 1.0), 1.0 - V * K / Q + KK,
                       2.0 * (KK - 1.0), 1.0 - K / Q + KK);
            else
                write (result, 1.0 + V * K / Q + KK,
                       1.0 + K / Q + KK, 2.0 * (KK - 1.0), 1.0 - K / Q + KK,
                       2.0 * (KK - 1.0), 1.0 - V * K / Q + KK);
            return;
        }

        case BiquadType::LowShelf:
        {
            const double V = gainRatio();
            // The shelves ignore q. V multiplies the KK terms here, giving gain V at DC and 1 at
            // half the sample rate.
            const double root2V = std::sqrt (V + V);
            if (boost)
                write (result, 1.0 + sqrt2 * K + KK,
                       1.0 + root2V * K + V * KK, 2.0 * (V * KK - 1.0), 1.0 - root2V * K + V * KK,
                       2.0 * (KK - 1.0), 1.0 - sqrt2 * K + KK);
            else
                write (result, 1.0 + root2V * K + V * KK,
                       1.0 + sqrt2 * K + KK, 2.0 * (KK - 1.0), 1.0 - sqrt2 * K + KK,
                       2.0 * (V * KK - 1.0), 1.0 - root2V * K + V * KK);
            return;
        }

        case BiquadType::HighShelf:
        {
            // Here V replaces the constant terms instead, so the gain is 1 at DC and V at half the
            // sample rate.
            const double V = gainRatio();
            const double root2V = std::sqrt (V + V);
            if (boost)
                write (result, 1.0 + sqrt2 * K + KK,
                       V + root2V * K + KK, 2.0 * (KK - V), V - root2V * K + KK,
                       2.0 * (KK - 1.0), 1.0 - sqrt2 * K + KK);
            else
                write (result, V + root2V * K + KK,
                       1.0 + sqrt2 * K + KK, 2.0 * (KK - 1.0), 1.0 - sqrt2 * K + KK,
                       2.0 * (KK - V), V - root2V * K + KK);
            return;
        }

        case BiquadType::Lowpass:
        default:
            write (result, 1.0 + K / Q + KK, KK, 2.0 * KK, KK, 2.0 * (KK - 1.0), 1.0 - K / Q + KK);
            return;
    }
}
