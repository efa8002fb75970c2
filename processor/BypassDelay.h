#pragma once

#include <cstdint>

// The input as late as the processed path brings it out, for the blocks a host bypasses: each
// channel's last input samples, taken in from every block, processed or bypassed, so that a switch
// either way neither drops nor repeats a sample. The delay is the processor's latency, 0 or 4
// samples, set when preparing; the storage is fixed, so a block of any length goes through
// without allocating.
struct BypassDelay
{
    static constexpr int32_t maxLength = 4;
    static constexpr int32_t maxChannels = 2;

    int32_t length = 0;
    float history[maxChannels][maxLength] = {}; // the last maxLength input samples, oldest first

    // Sets the delay (within 0 .. maxLength) and clears the history.
    void prepare (int32_t latency) noexcept;

    // Remembers the last input samples of a block that the processed path takes in.
    void feed (const float* const* channels, int32_t numChannels, int32_t numSamples) noexcept;

    // Delays a bypassed block in place by `length` samples, and remembers its last input samples.
    void process (float* const* channels, int32_t numChannels, int32_t numSamples) noexcept;
};
