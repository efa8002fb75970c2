#include "tools/host/WavHeader.h"

namespace
{
constexpr int extensible = 0xfffe;

int chunkName (const char* name)
{
    return (int) juce::ByteOrder::littleEndianInt (name);
}
} // namespace

bool WavHeader::isReadableFormat() const
{
    if (format == pcm)
        return bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32;

    return format == ieeeFloat && bitsPerSample == 32;
}

std::optional<WavHeader> WavHeader::read (juce::InputStream& in)
{
    const auto first = in.readInt();

    if (first != chunkName ("RIFF") && first != chunkName ("RF64"))
        return std::nullopt;

    const auto isRF64 = first == chunkName ("RF64");
    in.skipNextBytes (4); // the RIFF size: the chunks are walked to the end of the file instead

    if (in.readInt() != chunkName ("WAVE"))
        return std::nullopt;

    WavHeader h;
    std::optional<juce::uint64> ds64DataSize;
    bool haveFormat = false;

    while (! in.isExhausted())
    {
        const auto type = in.readInt();
        const auto length = (juce::uint32) in.readInt();
        const auto start = in.getPosition();

        if (type == chunkName ("ds64") && isRF64 && length >= 28)
        {
            in.skipNextBytes (8); // the RIFF size
            ds64DataSize = (juce::uint64) in.readInt64();
        }
        else if (type == chunkName ("fmt ") && length >= 16)
        {
            h.format = (juce::uint16) in.readShort();
            h.numChannels = (juce::uint16) in.readShort();
            h.sampleRate = (juce::uint32) in.readInt();
            in.skipNextBytes (4); // bytes per second
            h.bytesPerFrame = (juce::uint16) in.readShort();
            h.bitsPerSample = (juce::uint16) in.readShort();

            // The sub-format GUID begins with the format tag it stands for.
            if (h.format == extensible && length >= 40)
            {
                in.skipNextBytes (8); // extension size, valid bits, channel mask
                h.format = (int) (juce::uint16) in.readInt();
            }

            haveFormat = true;
        }
        else if (type == chunkName ("data"))
        {
            h.dataOffset = start;
            h.dataSize = isRF64 && length == 0xffffffffu && ds64DataSize ? *ds64DataSize : length;
        }

        // A chunk running past the end of the file is the last one there is.
        const auto size = type == chunkName ("data") ? h.dataSize : (juce::uint64) length;
        const auto remaining = (juce::uint64) juce::jmax ((juce::int64) 0, in.getTotalLength() - start);

        const auto padded = size + (size & 1);

        if (size >= remaining || padded >= remaining || ! in.setPosition (start + (juce::int64) padded))
            break;
    }

    if (! haveFormat)
        return std::nullopt;

    return h;
}
