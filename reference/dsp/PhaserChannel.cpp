#include "reference/dsp/PhaserChannel.h"

#include "dsp/StageCounts.h"

#include <numbers>

namespace reference
{
namespace
{
using Core = float (*) (PhaserChannel&, float, float, float, float, float, float) noexcept;

template <Core core>
void runCore (PhaserChannel& channel, const float* input, float* output, const float* frequencies, int32_t count) noexcept
{
    const float rate = channel.oversampledRate;
    const float* k = channel.feedback.buffer;
    const float* t = channel.stretch.buffer;
    const float* m = channel.mix.buffer;
    const float* p = channel.polarity.buffer;

    for (int32_t i = 0; i < count; ++i)
    {
        const float b = frequencies[i] * std::numbers::pi_v<float> / rate;
        output[i] = core (channel, input[i], b, k[i], t[i], m[i], p[i]);
    }
}
} // namespace

void processChannel (PhaserChannel& channel, const float* input, float* output, const float* frequencies, int32_t count) noexcept
{
    channel.feedback.process (count);
    channel.stretch.process (count);
    channel.mix.process (count);
    channel.polarity.process (count);

    switch (stageCountOf (channel.stageSelector))
    {
        case 2:  runCore<&processSample2Stages> (channel, input, output, frequencies, count); break;
        case 4:  runCore<&processSample4Stages> (channel, input, output, frequencies, count); break;
        case 6:  runCore<&processSample6Stages> (channel, input, output, frequencies, count); break;
        default: runCore<&processSample8Stages> (channel, input, output, frequencies, count); break;
    }

    channel.recoverFromNonFiniteState();
}
} // namespace reference
