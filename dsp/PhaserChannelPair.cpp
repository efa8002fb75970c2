#include "dsp/PhaserChannelPair.h"

#include "dsp/PhaserChannelCores.h"

void processPhaserPair (PhaserChannel& left, PhaserChannel& right, const float* const inputs[2], float* const outputs[2],
                        const float* const frequencies[2], int32_t count) noexcept
{
    const bool together = &left != &right && left.oversamplingFactor == right.oversamplingFactor
                          && stageCountOf (left.stageSelector) == stageCountOf (right.stageSelector);

    if (! together)
    {
        left.process (inputs[0], outputs[0], frequencies[0], count);
        right.process (inputs[1], outputs[1], frequencies[1], count);
        return;
    }

    for (auto* channel : { &left, &right })
    {
        channel->feedback.process (count);
        channel->stretch.process (count);
        channel->mix.process (count);
        channel->polarity.process (count);
    }

    runStageCores (left, right, inputs, outputs, frequencies, count);

    left.recoverFromNonFiniteState();
    right.recoverFromNonFiniteState();
}
