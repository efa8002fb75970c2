/*
 * Paints a component into an image at scale 1 and stores it as PNG files before returning it. The
 * files are only for viewing, so a failed write does not affect the image that the tests examine.
 */
#include "tests/kit/Snapshot.h"

namespace
{
void write (const juce::Image& image, const juce::File& file)
{
    // A JUCE file output stream appends to an existing file, so the previous run's picture has to
    // go first.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

void keepForViewing (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (KIT_TEST_IMAGE_DIR);
    folder.createDirectory();

    const auto fileName = juce::File::createLegalFileName (name);
    write (image, folder.getChildFile (fileName + ".png"));

    if (image.getWidth() < 200 && image.getHeight() < 200)
    {
        const auto enlarged = image.rescaled (image.getWidth() * 4, image.getHeight() * 4, juce::Graphics::lowResamplingQuality);
        write (enlarged, folder.getChildFile (fileName + "_x4.png"));
    }
}
} // namespace

juce::Image snapshot (juce::Component& component, const juce::String& imageName)
{
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    keepForViewing (image, imageName);
    return image;
}
