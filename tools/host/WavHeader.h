#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What a WAV file's header declares, read by walking its chunks. JUCE's reader refuses some
// headers without saying why and accepts others that do not match the file (it pads a short
// data chunk with silence); this lets the host name what it found.
struct WavHeader
{
    enum Format
    {
        pcm = 1,
        ieeeFloat = 3
    };

    int format = 0; // the format tag; for WAVE_FORMAT_EXTENSIBLE, its sub-format's
    int numChannels = 0;
    juce::uint32 sampleRate = 0;
    int bitsPerSample = 0;
    int bytesPerFrame = 0; // the header's block alignment

    juce::int64 dataOffset = -1; // where the samples start; -1 without a data chunk
    juce::uint64 dataSize = 0;   // bytes of samples the header announces (RF64: from its ds64 chunk)

    // True for the sample formats JUCE's WAV reader decodes.
    bool isReadableFormat() const;

    // Empty when the stream does not start as a RIFF or RF64 WAVE file, or holds no fmt chunk.
    static std::optional<WavHeader> read (juce::InputStream& stream);
};
