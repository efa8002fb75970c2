#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <vector>

namespace
{
using Complex = std::complex<double>;

// In-place radix-2 FFT; data.size() is a power of two.
void fft (std::vector<Complex>& data)
{
    const size_t n = data.size();

    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;

        if (i < j)
            std::swap (data[i], data[j]);
    }

    for (size_t length = 2; length <= n; length <<= 1)
    {
        const Complex step = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi / (double) length);

        for (size_t start = 0; start < n; start += length)
        {
            Complex w (1.0);

            for (size_t k = 0; k < length / 2; ++k)
            {
                const Complex a = data[start + k];
                const Complex b = data[start + k + length / 2] * w;
                data[start + k] = a + b;
                data[start + k + length / 2] = a - b;
                w *= step;
            }
        }
    }
}

// Magnitude response of output against input over [start, start + span), in dB per bin of a
// segment, from cross spectra averaged over half-overlapping Hann segments.
std::vector<double> responseDb (const float* input, const float* output, int start, int span, int segment)
{
    std::vector<Complex> cross ((size_t) segment / 2);
    std::vector<double> power ((size_t) segment / 2);
    std::vector<Complex> x ((size_t) segment), y ((size_t) segment);

    for (int offset = start; offset + segment <= start + span; offset += segment / 2)
    {
        for (int i = 0; i < segment; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / segment);
            x[(size_t) i] = w * input[offset + i];
            y[(size_t) i] = w * output[offset + i];
        }

        fft (x);
        fft (y);

        for (size_t k = 0; k < cross.size(); ++k)
        {
            cross[k] += y[k] * std::conj (x[k]);
            power[k] += std::norm (x[k]);
        }
    }

    std::vector<double> db (cross.size());

    for (size_t k = 0; k < db.size(); ++k)
        db[k] = 20.0 * std::log10 (std::abs (cross[k]) / power[k] + 1.0e-12);

    return db;
}
} // namespace

TEST (SweptNotch, DefaultSettingsCutANotchThatMovesThroughTheSpectrum)
{
    constexpr double rate = 44100.0;
    constexpr int seconds = 8;
    constexpr int length = seconds * (int) rate;
    constexpr int segment = 2048;
    constexpr int window = 4 * segment; // about 0.19 s, a twentieth of the LFO's cycle

    auto processor = makePrepared (rate);
    const auto noise = whiteNoise (length, 0.25f, 17);
    juce::AudioBuffer<float> buffer (2, length);
    buffer.copyFrom (0, 0, noise.data(), length);
    buffer.copyFrom (1, 0, noise.data(), length);

    std::srand (1);

    for (int start = 0; start < length; start += 512)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, std::min (512, length - start));
        processBlock (*processor, block);
    }

    // Per window, the deepest dip between 80 Hz and 8 kHz.
    const double binHz = rate / segment;
    std::vector<double> notchHz;
    double shallowest = -1000.0;

    for (int start = (int) rate; start + window <= length; start += window)
    {
        const auto db = responseDb (noise.data(), buffer.getReadPointer (0), start, window, segment);
        const auto first = db.begin() + (int) std::ceil (80.0 / binHz);
        const auto last = db.begin() + (int) (8000.0 / binHz);
        const auto deepest = std::min_element (first, last);

        shallowest = std::max (shallowest, *deepest);
        notchHz.push_back ((double) (deepest - db.begin()) * binHz);

        // A notch, not a cut: most of the spectrum passes (half wet, half dry, so a typical bin
        // sits a few dB down).
        std::vector<double> sorted (first, last);
        std::nth_element (sorted.begin(), sorted.begin() + (long) sorted.size() / 2, sorted.end());
        EXPECT_GT (sorted[sorted.size() / 2], -10.0);
    }

    // Every window has a clear notch, and over the LFO's cycle it travels more than an octave.
    EXPECT_LT (shallowest, -15.0);
    const auto [low, high] = std::minmax_element (notchHz.begin(), notchHz.end());
    EXPECT_GT (*high / *low, 2.0) << *low << " Hz to " << *high << " Hz";

    // It moves gradually, window by window, rather than jumping between fixed places.
    int changes = 0;
    for (size_t i = 1; i < notchHz.size(); ++i)
        changes += notchHz[i] != notchHz[i - 1] ? 1 : 0;
    EXPECT_GT (changes, (int) notchHz.size() / 2);
}
