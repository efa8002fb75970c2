#include "processor/VerlanoAudioProcessor.h"

#include "dsp/BlockRoutines.h"
#include "dsp/PhaserChannelPair.h"
#include "processor/BlockWorkBuffers.h"

#include <cmath>

float VerlanoAudioProcessor::runAudioPath (BlockWorkBuffers& work, int32_t n) noexcept
{
    applyInputGain (work, n);

    float* const held[2] = { work.heldInput[0], work.heldInput[1] };
    const float* const sweeps[2] = { work.lfoSignal[0], work.lfoSignal[1] };
    processPhaserPair (leftPhaser, rightPhaser, held, held, sweeps, n);

    return finishChunk (work, n);
}

void VerlanoAudioProcessor::applyInputGain (BlockWorkBuffers& work, int32_t n) noexcept
{
    float* const held[2] = { work.heldInput[0], work.heldInput[1] };

    multiplyStereo (held, inputGain.buffer, held, n);

    // The level lamp shows the input after its gain, before the phaser.
    sumStereo (held, work.levelSignal, n);
}

float VerlanoAudioProcessor::finishChunk (BlockWorkBuffers& work, int32_t n) noexcept
{
    // In one pass, their recursions side by side: the DC blocker and the output gain of both
    // channels, and the four lamp smoothers, with the squares of the smoothed level summed in
    // index order on the way. Nothing here depends on anything else here.
    float* const held[2] = { work.heldInput[0], work.heldInput[1] };
    float* const signals[4] = { work.lfoDisplay, work.rndDisplay, work.envDisplay, work.levelSignal };

    float dc[2] = { dcBlocker.state[0], dcBlocker.state[1] };
    const float dcCoefficient = dcBlocker.coefficient;
    float s[4], a[4];
    for (int k = 0; k < 4; ++k)
    {
        s[k] = meterSmoothers[(size_t) k].state[0];
        a[k] = meterSmoothers[(size_t) k].coefficient;
    }

    float sumOfSquares = 0.0f;

    for (int32_t i = 0; i < n; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            const float x = held[c][i];
            dc[c] = dc[c] + (x - dc[c]) * dcCoefficient;
            held[c][i] = outputGain.buffer[i] * (x - dc[c]);
        }

        for (int k = 0; k < 4; ++k)
        {
            s[k] = s[k] + (signals[k][i] - s[k]) * a[k];
            signals[k][i] = s[k];
        }

        sumOfSquares += s[3] * s[3];
    }

    dcBlocker.state[0] = dc[0];
    dcBlocker.state[1] = dc[1];
    for (int k = 0; k < 4; ++k)
        meterSmoothers[(size_t) k].state[0] = s[k];

    return sumOfSquares;
}

void VerlanoAudioProcessor::writeDisplayValues (const BlockWorkBuffers& work, float levelSumOfSquares, int32_t n) noexcept
{
    const float level = 20.0f * std::sqrt (levelSumOfSquares / static_cast<float> (n));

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
