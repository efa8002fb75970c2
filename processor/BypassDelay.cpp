#include "processor/BypassDelay.h"

#include <algorithm>
#include <iterator>

void BypassDelay::prepare (int32_t latency) noexcept
{
    length = std::clamp (latency, int32_t (0), maxLength);

    for (auto& channel : history)
        std::fill (std::begin (channel), std::end (channel), 0.0f);
}

void BypassDelay::feed (const float* const* channels, int32_t numChannels, int32_t numSamples) noexcept
{
    const int32_t kept = std::min (length, numSamples);

    for (int32_t c = 0; c < std::min (numChannels, maxChannels); ++c)
    {
        float* h = history[c];
        std::copy (h + kept, h + length, h);
        std::copy (channels[c] + numSamples - kept, channels[c] + numSamples, h + length - kept);
    }
}

void BypassDelay::process (float* const* channels, int32_t numChannels, int32_t numSamples) noexcept
{
    if (length == 0)
        return;

    for (int32_t c = 0; c < std::min (numChannels, maxChannels); ++c)
    {
        float* x = channels[c];
        float* h = history[c];

        // The history followed by the block, of which the first numSamples come out and the last
        // `length` stay.
        if (numSamples >= length)
        {
            float last[maxLength];
            std::copy (x + numSamples - length, x + numSamples, last);
            std::copy_backward (x, x + numSamples - length, x + numSamples);
            std::copy (h, h + length, x);
            std::copy (last, last + length, h);
        }
        else
        {
            float joined[2 * maxLength];
            std::copy (h, h + length, joined);
            std::copy (x, x + numSamples, joined + length);
            std::copy (joined, joined + numSamples, x);
            std::copy (joined + numSamples, joined + numSamples + length, h);
        }
    }
}
