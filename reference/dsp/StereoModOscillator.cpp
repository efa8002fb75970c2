#include "reference/dsp/StereoModOscillator.h"

#include "reference/dsp/RenderWaveform.h"

namespace reference
{
void render (StereoModOscillator& oscillator, float* const* outputs, ModWaveform waveformLeft, ModWaveform waveformRight,
             int32_t numSamples) noexcept
{
    reference::renderWaveform (oscillator.left, outputs[0], waveformLeft, numSamples);
    reference::renderWaveform (oscillator.right, outputs[1], waveformRight, numSamples);
    oscillator.blendWidth (outputs, waveformLeft, waveformRight, numSamples);
}
} // namespace reference
