/*
 * Walks over an image and hands each pixel's centre and premultiplied value to a check, which
 * mostly asks a shape for its signed distance to that centre. The walk counts failures and reports
 * the first one, so a failed test names a place and a colour. The exact image comparison uses the
 * same walk, and the coverage centre has a loop of its own that sums alpha.
 */
#include "tests/kit/PixelChecks.h"

#include <cstdlib>

namespace
{
juce::PixelARGB pixelAt (const juce::Image::BitmapData& data, int x, int y)
{
    // The cast is valid only for ARGB data, so callers convert with asARGB first.
    return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
}

juce::String describe (juce::PixelARGB p)
{
    return juce::String::toHexString ((int) p.getNativeARGB()).paddedLeft ('0', 8);
}

bool closeTo (juce::PixelARGB a, juce::PixelARGB b, int tolerance)
{
    // The 8-bit channels are promoted to int before the subtraction, so a negative difference does
    // not wrap.
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance
        && std::abs (a.getRed() - b.getRed()) <= tolerance
        && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

juce::Image asARGB (const juce::Image& image)
{
    return image.getFormat() == juce::Image::ARGB ? image : image.convertedToFormat (juce::Image::ARGB);
}

// The check returns whether the pixel is acceptable and may fill in `why`, which is read only for
// the first failure.
template <typename Check>
::testing::AssertionResult everyPixel (const juce::Image& source, Check&& check)
{
    // Keeps a converted copy alive for as long as the bitmap data points into it.
    const auto image = asARGB (source);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    int failures = 0;
    juce::String first;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            juce::String why;
            if (! check ({ (float) x + 0.5f, (float) y + 0.5f }, pixelAt (data, x, y), why))
            {
                if (failures++ == 0)
                    first = "pixel (" + juce::String (x) + ", " + juce::String (y) + ") " + why;
            }
        }
    }

    if (failures == 0)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << failures << " pixels wrong, first " << first;
}
} // namespace

::testing::AssertionResult showsColourInside (const juce::Image& image, const Shape& shape, juce::Colour colour,
                                              float margin, int tolerance)
{
    // Image pixels are stored premultiplied, so the expected colour must be too: white at alpha
    // 0x33 becomes 0x33 in all four channels.
    const auto expected = colour.getPixelARGB();
    int counted = 0;

    auto result = everyPixel (image, [&] (juce::Point<float> centre, juce::PixelARGB actual, juce::String& why)
    {
        // Distances are negative inside, so with a margin of 0.75 a centre at -0.5 is skipped and
        // one at -0.75 is compared.
        if (shape (centre) > -margin)
            return true;

        ++counted;
        why = "is " + describe (actual) + ", expected " + describe (expected);
        return closeTo (actual, expected, tolerance);
    });

    // Without this, a shape that is too thin or lies off the image would pass with nothing
    // compared.
    if (result && counted == 0)
        return ::testing::AssertionFailure() << "no pixel lies inside the shape";

    return result;
}

::testing::AssertionResult isClearOutside (const juce::Image& image, const Shape& shape, float margin)
{
    return everyPixel (image, [&] (juce::Point<float> centre, juce::PixelARGB actual, juce::String& why)
    {
        why = "is " + describe (actual) + ", expected clear";
        // Pixels inside the shape or near its edge pass whatever they show.
        return shape (centre) < margin || actual.getAlpha() == 0;
    });
}

::testing::AssertionResult isFullyClear (const juce::Image& image)
{
    return everyPixel (image, [] (juce::Point<float>, juce::PixelARGB actual, juce::String& why)
    {
        why = "is " + describe (actual) + ", expected clear";
        return actual.getAlpha() == 0;
    });
}

::testing::AssertionResult imagesMatch (const juce::Image& actual, const juce::Image& expected)
{
    // Equal bounds also keep the lookup below within the second image.
    if (actual.getBounds() != expected.getBounds())
        return ::testing::AssertionFailure() << "sizes differ";

    const auto other = asARGB (expected);
    const juce::Image::BitmapData otherData (other, juce::Image::BitmapData::readOnly);

    return everyPixel (actual, [&] (juce::Point<float> centre, juce::PixelARGB pixel, juce::String& why)
    {
        // Truncation turns the centre back into its pixel index: 3.5 becomes 3.
        const auto wanted = pixelAt (otherData, (int) centre.x, (int) centre.y);
        why = "is " + describe (pixel) + ", expected " + describe (wanted);
        // No tolerance here: the two renderings must agree bit for bit.
        return pixel.getNativeARGB() == wanted.getNativeARGB();
    });
}

juce::Point<float> centreOfCoverage (const juce::Image& source)
{
    const auto image = asARGB (source);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    double sum = 0.0, sumX = 0.0, sumY = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Weighting by alpha lets smoothed edge pixels count in part, which places the centre
            // more finely than whole pixels.
            const auto a = (double) pixelAt (data, x, y).getAlpha();
            sum += a;
            sumX += a * ((double) x + 0.5);
            sumY += a * ((double) y + 0.5);
        }
    }

    // A fully clear image has no centre; it yields (0, 0) and avoids a division by zero.
    if (sum <= 0.0)
        return {};

    return { (float) (sumX / sum), (float) (sumY / sum) };
}

juce::Colour composite (juce::Colour under, juce::Colour over)
{
    return under.overlaidWith (over);
}
