/*
 * Opens an audio file and hands it out block by block, moving position on with each read. Blocks
 * go through scratch in the file's own channel count and are then fitted to the caller's buffer.
 */
#include "tools/host/FileInput.h"

#include "tools/host/HostError.h"

FileInput::FileInput (const juce::File& file)
{
    if (! file.existsAsFile())
        throw HostError (ExitCode::badFile, "input file not found: " + file.getFullPathName());

    formats.registerBasicFormats();
    reader.reset (formats.createReaderFor (file));

    if (reader == nullptr || reader->numChannels == 0 || reader->sampleRate <= 0.0)
        throw HostError (ExitCode::badFile, "cannot read audio from " + file.getFullPathName()
                                                + " (WAV and AIFF are supported)");
}

void FileInput::read (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const auto fileChannels = (int) reader->numChannels;
    // Reuses the memory already allocated when it is large enough.
    scratch.setSize (fileChannels, numSamples, false, false, true);

    // The reader fills whatever lies past the end of the file with zeros.
    if (! reader->read (&scratch, 0, numSamples, position, true, true))
        throw HostError (ExitCode::badFile, "read error in the input file");

    position += numSamples;

    const auto outChannels = buffer.getNumChannels();

    if (outChannels == 1 && fileChannels > 1)
    {
        buffer.copyFrom (0, 0, scratch, 0, 0, numSamples);

        for (int c = 1; c < fileChannels; ++c)
            buffer.addFrom (0, 0, scratch, c, 0, numSamples);

        // Dividing by the channel count keeps the sum within the range of its inputs.
        buffer.applyGain (0, 0, numSamples, 1.0f / (float) fileChannels);
        return;
    }

    // Channels missing from the file repeat its last one; surplus ones are dropped, so six
    // channels into stereo use the first two.
    for (int c = 0; c < outChannels; ++c)
        buffer.copyFrom (c, 0, scratch, juce::jmin (c, fileChannels - 1), 0, numSamples);
}
