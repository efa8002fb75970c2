/*
 * Delays a block in place across block boundaries by carrying each channel's newest input from one
 * call to the next. Once prepare has set the delay, feed and process share that history, so calls
 * must follow stream order. Blocks shorter than the history are joined to it first.
 */
#include "processor/BypassDelay.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr int32_t kept = BypassDelay::maxLength;

// The history followed by a block shorter than the history.
struct Joined
{
    // Room for `kept` old samples plus a block of at most kept - 1.
    float values[2 * kept];

    Joined (const float* history, const float* block, int32_t numSamples) noexcept
    {
        std::copy (history, history + kept, values);
        std::copy (block, block + numSamples, values + kept);
    }
};
} // namespace

void BypassDelay::prepare (int32_t latency) noexcept
{
    length = std::clamp (latency, int32_t (0), maxLength);

    for (auto& channel : history)
        std::fill (std::begin (channel), std::end (channel), 0.0f);
}

void BypassDelay::feed (const float* const* channels, int32_t numChannels, int32_t numSamples) noexcept
{
    for (int32_t c = 0; c < std::min (numChannels, maxChannels); ++c)
    {
        if (numSamples >= kept)
        {
            std::copy (channels[c] + numSamples - kept, channels[c] + numSamples, history[c]);
        }
        else if (numSamples > 0)
        {
            const Joined joined (history[c], channels[c], numSamples);
            // With one new sample x0, h0 h1 h2 h3 x0 leaves h1 h2 h3 x0.
            std::copy (joined.values + numSamples, joined.values + numSamples + kept, history[c]);
        }
    }
}

void BypassDelay::process (float* const* channels, int32_t numChannels, int32_t numSamples) noexcept
{
    // Without a delay the history is never read, so it can go stale.
    if (length == 0)
        return;

    for (int32_t c = 0; c < std::min (numChannels, maxChannels); ++c)
    {
        float* x = channels[c];
        float* h = history[c];

        // Sample i comes out as the input `length` samples before it: from the history's last
        // `length` values while i < length, from the block after that.
        if (numSamples >= kept)
        {
            // Saved first, since the shift below overwrites the block's end.
            float last[kept] {};
            std::copy (x + numSamples - kept, x + numSamples, last);
            // Source and destination overlap, so the copy runs from the end.
            std::copy_backward (x, x + numSamples - length, x + numSamples);
            std::copy (h + kept - length, h + kept, x);
            std::copy (last, last + kept, h);
        }
        else if (numSamples > 0)
        {
            const Joined joined (h, x, numSamples);
            // With length 4 and two samples, h0 and h1 come out.
            std::copy (joined.values + kept - length, joined.values + kept - length + numSamples, x);
            std::copy (joined.values + numSamples, joined.values + numSamples + kept, h);
        }
    }
}
