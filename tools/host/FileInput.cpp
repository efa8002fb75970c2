/*
 * Opens an audio file, refuses what the host cannot render, and then hands out its samples block
 * by block. The constructor looks at a WAV header first, for precise error messages, and
 * afterwards checks what JUCE's reader reports. Reading goes through a scratch buffer with the
 * file's own channel count, from which the caller's channels are filled.
 */
#include "tools/host/FileInput.h"

#include "tools/host/HostError.h"
#include "tools/host/SampleRateRange.h"
#include "tools/host/WavHeader.h"

#include <cmath>

namespace
{
[[noreturn]] void refuse (const juce::File& file, const juce::String& what)
{
    throw HostError (ExitCode::badFile, "the input " + file.getFullPathName() + " " + what);
}

// Whole rates print without decimals: 44100.0 becomes "44100 Hz", while 22050.5 keeps its
// fraction.
juce::String hertz (double rate)
{
    return (rate == std::floor (rate) ? juce::String ((juce::int64) rate) : juce::String (rate)) + " Hz";
}

// Runs on the WAV header and again on the opened reader, which also covers files without a WAV
// header.
void checkRateAndChannels (const juce::File& file, double rate, int channels)
{
    if (! SampleRateRange::contains (rate))
        refuse (file, "is at " + hertz (rate) + "; this host takes rates from " + hertz (SampleRateRange::lowest)
                          + " to " + hertz (SampleRateRange::highest));

    if (channels < 1 || channels > 2)
        refuse (file, "has " + juce::String (channels) + " channels; the plug-in takes one or two");
}

// What JUCE's reader would refuse without a reason, or read other than the header says.
void checkWavHeader (const juce::File& file, const WavHeader& h)
{
    if (! h.isReadableFormat())
    {
        const auto kind = h.format == WavHeader::pcm         ? " integer"
                        : h.format == WavHeader::ieeeFloat   ? " floating-point"
                                                             : nullptr;

        if (kind == nullptr)
            refuse (file, "holds samples in WAV format 0x" + juce::String::toHexString (h.format).paddedLeft ('0', 4)
                              + ", which is neither PCM nor floating point");

        refuse (file, "holds " + juce::String (h.bitsPerSample) + "-bit" + kind + " samples; this host reads 8-, 16-, 24- "
                      "and 32-bit integer and 32-bit floating-point WAV");
    }

    checkRateAndChannels (file, (double) h.sampleRate, h.numChannels);

    // Without a data position or frame size the length cannot be compared, and the divisions below
    // need a frame size above zero.
    if (h.dataOffset < 0 || h.bytesPerFrame <= 0)
        return;

    // Clamped at 0 before the cast, since a negative difference would wrap to a huge unsigned
    // count. If the header announces 4000 bytes at 4 per frame and 1000 are there, the message
    // says 1000 frames against 250.
    const auto held = (juce::uint64) juce::jmax ((juce::int64) 0, file.getSize() - h.dataOffset);

    if (h.dataSize > held)
        refuse (file, "is cut short: its header announces " + juce::String (h.dataSize / (juce::uint64) h.bytesPerFrame)
                          + " sample frames, the file holds " + juce::String (held / (juce::uint64) h.bytesPerFrame));
}
} // namespace

FileInput::FileInput (const juce::File& file)
{
    if (! file.existsAsFile())
        throw HostError (ExitCode::badFile, "input file not found: " + file.getFullPathName());

    // A file that yields no WAV header skips this check and is left to the reader below.
    if (juce::FileInputStream stream (file); stream.openedOk())
        if (const auto header = WavHeader::read (stream))
            checkWavHeader (file, *header);

    formats.registerBasicFormats();
    reader.reset (formats.createReaderFor (file));

    if (reader == nullptr || reader->numChannels == 0 || reader->sampleRate <= 0.0)
        throw HostError (ExitCode::badFile, "cannot read audio from " + file.getFullPathName()
                                                + " (WAV and AIFF are supported)");

    checkRateAndChannels (file, reader->sampleRate, (int) reader->numChannels);
}

void FileInput::read (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const auto fileChannels = (int) reader->numChannels;
    // The last argument keeps the existing allocation when a block is no larger than an earlier
    // one.
    scratch.setSize (fileChannels, numSamples, false, false, true);

    // The reader fills whatever lies past the end of the file with zeros.
    if (! reader->read (&scratch, 0, numSamples, position, true, true))
        throw HostError (ExitCode::badFile, "read error in the input file");

    // Moves on past the end of the file too, so later calls go on delivering silence.
    position += numSamples;

    const auto outChannels = buffer.getNumChannels();

    if (outChannels == 1 && fileChannels > 1)
    {
        buffer.copyFrom (0, 0, scratch, 0, 0, numSamples);

        for (int c = 1; c < fileChannels; ++c)
            buffer.addFrom (0, 0, scratch, c, 0, numSamples);

        // The sum divided by the channel count is the average: 0.8 and 0.4 add up to 1.2 and give
        // 0.6.
        buffer.applyGain (0, 0, numSamples, 1.0f / (float) fileChannels);
        return;
    }

    // The index stops at the file's last channel, so a mono file feeds channel 0 to both outputs,
    // while stereo maps straight across.
    for (int c = 0; c < outChannels; ++c)
        buffer.copyFrom (c, 0, scratch, juce::jmin (c, fileChannels - 1), 0, numSamples);
}
