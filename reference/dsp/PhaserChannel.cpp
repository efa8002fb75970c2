#include "reference/dsp/PhaserChannel.h"

#include "dsp/StageCounts.h"

#include <numbers>

namespace reference
{
namespace
{
using Core = float (PhaserChannel::*) (float, float, float, float, float, float) noexcept;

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
        output[i] = (channel.*core) (input[i], b, k[i], t[i], m[i], p[i]);
    }
}
} // namespace

void PhaserChannel::process (const float* input, float* output, const float* frequencies, int32_t count) noexcept
{
    feedback.process (count);
    stretch.process (count);
    mix.process (count);
    polarity.process (count);

    switch (stageCountOf (stageSelector))
    {
        case 2:  runCore<&PhaserChannel::processSample2Stages> (*this, input, output, frequencies, count); break;
        case 4:  runCore<&PhaserChannel::processSample4Stages> (*this, input, output, frequencies, count); break;
        case 6:  runCore<&PhaserChannel::processSample6Stages> (*this, input, output, frequencies, count); break;
        default: runCore<&PhaserChannel::processSample8Stages> (*this, input, output, frequencies, count); break;
    }

    recoverFromNonFiniteState();
}
} // namespace reference
