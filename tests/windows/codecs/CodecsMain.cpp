// Round trips through the image and compression codecs that the Windows build links from its
// own static builds; a header/library mismatch (such as jpeglib's "boolean" differing between
// the library and JUCE) shows up as a failed decode or wrong pixels here, not at compile time.

#include <juce_graphics/juce_graphics.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// Red follows x and green follows y, so swapped channels or axes show up as large errors. The
// largest values are 63 * 4 = 252 and 47 * 5 = 235, so neither gradient wraps round in a byte.
juce::Image makeTestImage()
{
    juce::Image image (juce::Image::RGB, 64, 48, true);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 4),
                                                  (juce::uint8) (y * 5),
                                                  (juce::uint8) 128));

    return image;
}

// Returns the worst difference in one colour channel, 0 to 255. Images of different size give 256,
// which is more than two bytes can differ by and so fails every tolerance below 256.
int largestChannelError (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 256;

    int worst = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            worst = juce::jmax (worst,
                                std::abs (p.getRed() - q.getRed()),
                                std::abs (p.getGreen() - q.getGreen()),
                                std::abs (p.getBlue() - q.getBlue()));
        }
    }

    return worst;
}

// Encodes and decodes in memory. A failed write or an unrecognised stream gives an invalid image,
// which main() counts as an error of 256.
juce::Image roundTrip (juce::ImageFileFormat& format, const juce::Image& image)
{
    juce::MemoryOutputStream encoded;

    if (! format.writeImageToStream (image, encoded))
        return {};

    // Reads the bytes in place without copying them, so encoded must outlive input.
    juce::MemoryInputStream input (encoded.getData(), encoded.getDataSize(), false);

    if (! format.canUnderstand (input))
        return {};

    // The format check has read from the stream, so decoding must start again from the first byte.
    input.setPosition (0);
    return format.decodeImage (input);
}

bool gzipRoundTrips()
{
    juce::String text;

    for (int i = 0; i < 2000; ++i)
        text << "sample " << i << '\n';

    juce::MemoryOutputStream compressed;

    {
        // The inner scope matters: destroying the zipper flushes the last compressed bytes, and
        // before that the data is incomplete.
        juce::GZIPCompressorOutputStream zipper (compressed, 9);
        zipper.writeString (text);
    }

    // Repetitive text must shrink; output as large as the input means that nothing was compressed.
    if (compressed.getDataSize() >= text.getNumBytesAsUTF8())
        return false;

    juce::MemoryInputStream input (compressed.getData(), compressed.getDataSize(), false);
    juce::GZIPDecompressorInputStream unzipper (input);
    return unzipper.readString() == text;
}
} // namespace

int main()
{
    const auto image = makeTestImage();
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (1.0f);

    struct Case
    {
        const char* name;
        juce::ImageFileFormat& format;
        int tolerance;
    };

    // PNG is lossless and must match exactly. JPEG is lossy even at full quality, so each channel
    // may be off by up to 8.
    const Case cases[] { { "png", png, 0 }, { "jpeg", jpeg, 8 } };
    int failures = 0;

    for (const auto& c : cases)
    {
        const auto decoded = roundTrip (c.format, image);
        const auto error = decoded.isValid() ? largestChannelError (image, decoded) : 256;
        const auto passed = error <= c.tolerance;
        std::printf ("%s round trip: largest channel error %d (tolerance %d): %s\n",
                     c.name, error, c.tolerance, passed ? "ok" : "FAILED");
        failures += passed ? 0 : 1;
    }

    const auto gzipOk = gzipRoundTrips();
    std::printf ("gzip round trip: %s\n", gzipOk ? "ok" : "FAILED");
    failures += gzipOk ? 0 : 1;

    // All three checks run before this, so one run reports every failing codec.
    return failures == 0 ? 0 : 1;
}
