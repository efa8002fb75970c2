#include "reference/processor/VerlanoAudioProcessor.h"

#include "dsp/BlockRoutines.h"
#include "processor/BlockWorkBuffers.h"
#include "reference/dsp/PhaserChannel.h"
#include "reference/processor/OnePoleLowpass.h"

namespace reference
{
void VerlanoAudioProcessor::runAudioPath (BlockWorkBuffers& work, int32_t n) noexcept
{
    applyInputGain (work, n);

    float* const held[2] = { work.heldInput[0], work.heldInput[1] };

    processChannel (leftPhaser, held[0], held[0], work.lfoSignal[0], n);
    processChannel (rightPhaser, held[1], held[1], work.lfoSignal[1], n);

    removeLowpass (dcBlocker, 0, held[0], n);
    removeLowpass (dcBlocker, 1, held[1], n);

    multiplyStereo (held, outputGain.buffer, held, n);
}

float VerlanoAudioProcessor::smoothLamps (BlockWorkBuffers& work, int32_t n) noexcept
{
    smooth (meterSmoothers[0], 0, work.lfoDisplay, n);
    smooth (meterSmoothers[1], 0, work.rndDisplay, n);
    smooth (meterSmoothers[2], 0, work.envDisplay, n);
    smooth (meterSmoothers[3], 0, work.levelSignal, n);

    float sumOfSquares = 0.0f;

    for (int32_t i = 0; i < n; ++i)
        sumOfSquares += work.levelSignal[i] * work.levelSignal[i];

    return sumOfSquares;
}
} // namespace reference
