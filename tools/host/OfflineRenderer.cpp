#include "tools/host/OfflineRenderer.h"

#include "tools/host/HostError.h"
#include "tools/host/OutputFile.h"
#include "tools/host/ProgressMeter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
std::unique_ptr<juce::AudioFormatWriter> createWriter (OutputFile& output, const juce::File& file, double rate, int channels, int bits)
{
    juce::WavAudioFormat wav;
    auto stream = output.lendStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, (unsigned int) channels, bits, {}, 0));

    if (writer == nullptr)
        throw HostError (ExitCode::badFile, "cannot write a " + juce::String (bits) + "-bit WAV to '" + file.getFullPathName() + "'");

    stream.release(); // the writer owns it now
    return writer;
}
} // namespace

OfflineRenderer::Summary OfflineRenderer::render (juce::AudioPluginInstance& instance, InputSource& input, const Settings& settings)
{
    Summary summary;
    summary.latency = instance.getLatencySamples();

    const auto rate = instance.getSampleRate();
    OutputFile output (settings.output);
    auto writer = createWriter (output, settings.output, rate, settings.numChannels, settings.bitsPerSample);

    auto toSkip = settings.compensateLatency ? (juce::int64) summary.latency : 0;
    const auto toProcess = settings.lengthInSamples + toSkip;
    const auto integerOutput = settings.bitsPerSample != 32;

    juce::AudioBuffer<float> buffer (settings.numChannels, settings.blockSize);
    juce::MidiBuffer midi;
    ProgressMeter progress (toProcess, rate, settings.progress);

    instance.setPlayHead (settings.playHead);

    for (juce::int64 done = 0; done < toProcess;)
    {
        const auto n = (int) juce::jmin ((juce::int64) settings.blockSize, toProcess - done);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), settings.numChannels, n);

        input.read (block, n);
        midi.clear();
        instance.processBlock (block, midi);

        if (settings.playHead != nullptr)
            settings.playHead->advance (n);

        done += n;

        const auto skipHere = (int) juce::jmin ((juce::int64) n, toSkip);
        toSkip -= skipHere;
        const auto keep = n - skipHere;

        for (int c = 0; c < settings.numChannels; ++c)
        {
            auto* samples = block.getWritePointer (c) + skipHere;

            for (int i = 0; i < keep; ++i)
            {
                if (! std::isfinite (samples[i]))
                {
                    ++summary.nonFinite;

                    if (integerOutput)
                        samples[i] = 0.0f;
                }
                else
                {
                    summary.peak = juce::jmax (summary.peak, std::abs (samples[i]));
                }
            }
        }

        if (keep > 0 && ! writer->writeFromAudioSampleBuffer (block, skipHere, keep))
            output.abandon ("the samples could not be written");

        summary.samplesWritten += keep;
        progress.update (done);
    }

    progress.finish();
    instance.setPlayHead (nullptr);

    writer.reset(); // it writes the header's final sizes as it goes
    output.commit();
    return summary;
}
