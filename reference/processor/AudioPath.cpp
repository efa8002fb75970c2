#include "reference/processor/VerlanoAudioProcessor.h"

#include "dsp/BlockRoutines.h"
#include "processor/BlockWorkBuffers.h"
#include "reference/dsp/PhaserChannel.h"
#include "reference/processor/OnePoleLowpass.h"

#include <cmath>

namespace reference
{
void VerlanoAudioProcessor::runAudioPath (BlockWorkBuffers& work, int32_t n) noexcept
{
    float* const held[2] = { work.heldInput[0], work.heldInput[1] };

    multiplyStereo (held, inputGain.buffer, held, n);

    // The level lamp shows the input after its gain, before the phaser.
    sumStereo (held, work.levelSignal, n);

    processChannel (leftPhaser, held[0], held[0], work.lfoSignal[0], n);
    processChannel (rightPhaser, held[1], held[1], work.lfoSignal[1], n);

    removeLowpass (dcBlocker, 0, held[0], n);
    removeLowpass (dcBlocker, 1, held[1], n);

    multiplyStereo (held, outputGain.buffer, held, n);
}

void VerlanoAudioProcessor::writeDisplayValues (BlockWorkBuffers& work, int32_t n) noexcept
{
    smooth (meterSmoothers[0], 0, work.lfoDisplay, n);
    smooth (meterSmoothers[1], 0, work.rndDisplay, n);
    smooth (meterSmoothers[2], 0, work.envDisplay, n);
    smooth (meterSmoothers[3], 0, work.levelSignal, n);

    float sumOfSquares = 0.0f;

    for (int32_t i = 0; i < n; ++i)
        sumOfSquares += work.levelSignal[i] * work.levelSignal[i];

    const float level = 20.0f * std::sqrt (sumOfSquares / static_cast<float> (n));

    // The lamps never see a value that is not a number, even from a chunk whose input had one.
    const auto publish = [] (std::atomic<float>& display, float value)
    {
        display.store (std::isfinite (value) ? value : 0.0f, std::memory_order_relaxed);
    };

    publish (lfoMeterValue, (work.lfoDisplay[0] + 1.0f) * 0.5f);
    publish (rndMeterValue, (work.rndDisplay[0] + 1.0f) * 0.5f);
    publish (envMeterValue, work.envDisplay[0]);
    publish (levelMeterValue, level);
}
} // namespace reference
