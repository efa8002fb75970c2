#include "reference/dsp/StereoModOscillator.h"

#include "reference/dsp/RenderWaveform.h"

namespace reference
{
void StereoModOscillator::render (float* const* outputs, ModWaveform waveformLeft, ModWaveform waveformRight, int32_t numSamples) noexcept
{
    reference::renderWaveform (left, outputs[0], waveformLeft, numSamples);
    reference::renderWaveform (right, outputs[1], waveformRight, numSamples);
    blendWidth (outputs, waveformLeft, waveformRight, numSamples);
}
} // namespace reference
