// Renders the editor's embedded SVG artwork through JUCE's own SVG parser and software renderer,
// one drawing at a time, so the artwork can be judged the way the plug-in shows it. The assembled
// face, with the real controls, comes from the editor's screenshot test
// (<build>/tests/editor/screenshots/).
//
//   svg-preview <assets-dir> <out-dir>             writes the whole preview set as PNG files
//   svg-preview --check <assets-dir>               only checks that JUCE reads every drawing and
//                                                  that each one's bounds are what the editor needs
//   svg-preview --file <in.svg> <out.png> <w> <h>  stretches one drawing into w x h pixels

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

struct Assets
{
    std::unique_ptr<juce::Drawable> mainPanel, hiddenPanel, infoPanel, largeKnob, knob, smallKnob, logo, logoHover;
    juce::Typeface::Ptr typeface;
};

int failures = 0;

void complain (const juce::String& message)
{
    std::cerr << "svg-preview: " << message << std::endl;
    ++failures;
}

std::unique_ptr<juce::Drawable> load (const juce::File& file, float expectedWidth, float expectedHeight, bool fittedByBounds)
{
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data))
    {
        complain ("cannot read " + file.getFullPathName());
        return {};
    }

    auto drawable = juce::Drawable::createFromImageData (data.getData(), data.getSize());

    if (drawable == nullptr)
    {
        complain ("JUCE cannot parse " + file.getFileName());
        return {};
    }

    const auto contentBounds = drawable->getDrawableBounds();
    const auto ownBounds = drawable->getBounds();

    std::cout << file.getFileName() << ": component bounds " << ownBounds.toString()
              << ", drawn bounds " << contentBounds.toString() << std::endl;

    const juce::Rectangle<float> viewBox (0.0f, 0.0f, expectedWidth, expectedHeight);
    const auto tolerance = 0.01f;

    // Stretched drawings are placed by what they draw, not by their view box (and the overlay
    // sizes its artwork by the component bounds): the three must agree.
    if (fittedByBounds)
    {
        if (ownBounds != viewBox.toNearestInt())
            complain (file.getFileName() + ": component bounds differ from the view box");

        if (contentBounds.expanded (tolerance) != viewBox.expanded (tolerance)
            && ! (viewBox.expanded (tolerance).contains (contentBounds) && contentBounds.expanded (tolerance).contains (viewBox)))
            complain (file.getFileName() + ": drawn bounds " + contentBounds.toString() + " differ from the view box");
    }
    // Knobs and logos are drawn unstretched, in view-box units: nothing may spill out.
    else if (! viewBox.expanded (tolerance).contains (contentBounds))
    {
        complain (file.getFileName() + ": artwork spills out of the view box: " + contentBounds.toString());
    }

    return drawable;
}

void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (! out.openedOk() || ! png.writeImageToStream (image, out))
        complain ("cannot write " + file.getFullPathName());
    else
        std::cout << "wrote " << file.getFullPathName() << std::endl;
}

// Turned as the knob look-and-feel turns it: -135 degrees at 0, +135 at 1.
void drawKnob (juce::Graphics& g, juce::Drawable& drawable, juce::Rectangle<int> bounds, float position)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (bounds.getPosition());
    const auto angle = position * (1.5f * pi) - 0.75f * pi;
    drawable.setTransform (juce::AffineTransform::rotation (angle, (float) bounds.getWidth() * 0.5f, (float) bounds.getHeight() * 0.5f));
    drawable.draw (g, 1.0f);
}

// One drawing on a plain ground, unfitted (as the knob and logo look-and-feels draw them) or
// stretched into its product size (as the panels and the overlay do).
juce::Image renderSingle (juce::Drawable& drawable, int width, int height, float scale, juce::Colour ground, float rotation = 0.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (image);
    g.fillAll (ground);
    g.addTransform (juce::AffineTransform::scale (scale));
    drawable.setTransform (juce::AffineTransform::rotation (rotation, (float) width * 0.5f, (float) height * 0.5f));
    drawable.draw (g, 1.0f);
    return image;
}

juce::Image renderKnobSheet (Assets& assets)
{
    const float positions[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
    const auto scale = 2.0f;
    juce::Image image (juce::Image::ARGB, (int) (5 * 160 * scale), (int) ((160 + 110 + 56) * scale), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (155, 96, 166));
    g.addTransform (juce::AffineTransform::scale (scale));

    for (int i = 0; i < 5; ++i)
    {
        drawKnob (g, *assets.largeKnob, { i * 160 + 8, 8, 144, 144 }, positions[i]);
        drawKnob (g, *assets.knob, { i * 160 + 35, 168, 90, 90 }, positions[i]);
        drawKnob (g, *assets.smallKnob, { i * 160 + 62, 278, 36, 36 }, positions[i]);
    }

    return image;
}

bool loadAssets (const juce::File& dir, Assets& assets)
{
    assets.mainPanel = load (dir.getChildFile ("main-panel.svg"), 1024, 437, true);
    assets.hiddenPanel = load (dir.getChildFile ("hidden-panel.svg"), 392, 206, true);
    assets.infoPanel = load (dir.getChildFile ("info-panel.svg"), 770, 531, true);
    assets.largeKnob = load (dir.getChildFile ("knob-large.svg"), 144, 144, false);
    assets.knob = load (dir.getChildFile ("knob.svg"), 90, 90, false);
    assets.smallKnob = load (dir.getChildFile ("knob-small.svg"), 36, 36, false);
    assets.logo = load (dir.getChildFile ("logo.svg"), 23, 19, false);
    assets.logoHover = load (dir.getChildFile ("logo-hover.svg"), 23, 19, false);

    juce::MemoryBlock fontData;

    if (dir.getChildFile ("Nunito_700Bold.ttf").loadFileAsData (fontData))
        assets.typeface = juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());

    if (assets.typeface == nullptr)
        complain ("cannot load the font");

    return assets.mainPanel != nullptr && assets.hiddenPanel != nullptr && assets.infoPanel != nullptr
        && assets.largeKnob != nullptr && assets.knob != nullptr && assets.smallKnob != nullptr
        && assets.logo != nullptr && assets.logoHover != nullptr && assets.typeface != nullptr;
}

int writePreviewSet (const juce::File& assetsDir, const juce::File& outDir)
{
    Assets assets;

    if (! loadAssets (assetsDir, assets))
        return 1;

    outDir.createDirectory();

    writePng (renderKnobSheet (assets), outDir.getChildFile ("knobs@2x.png"));

    const juce::Colour purple (155, 96, 166);
    writePng (renderSingle (*assets.logo, 23, 19, 8.0f, purple), outDir.getChildFile ("logo@8x.png"));
    writePng (renderSingle (*assets.logoHover, 23, 19, 8.0f, purple), outDir.getChildFile ("logo-hover@8x.png"));
    writePng (renderSingle (*assets.infoPanel, 770, 531, 1.0f, juce::Colours::black), outDir.getChildFile ("info-panel@1x.png"));
    writePng (renderSingle (*assets.mainPanel, 1024, 437, 1.0f, juce::Colours::black), outDir.getChildFile ("main-panel@1x.png"));
    writePng (renderSingle (*assets.hiddenPanel, 392, 206, 2.0f, juce::Colours::black), outDir.getChildFile ("hidden-panel@2x.png"));

    return failures == 0 ? 0 : 1;
}

int renderOne (const juce::File& in, const juce::File& out, int width, int height)
{
    juce::MemoryBlock data;

    if (! in.loadFileAsData (data))
    {
        complain ("cannot read " + in.getFullPathName());
        return 1;
    }

    auto drawable = juce::Drawable::createFromImageData (data.getData(), data.getSize());

    if (drawable == nullptr)
    {
        complain ("JUCE cannot parse " + in.getFileName());
        return 1;
    }

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    drawable->setTransformToFit ({ 0.0f, 0.0f, (float) width, (float) height }, juce::RectanglePlacement::stretchToFit);
    drawable->draw (g, 1.0f);
    writePng (image, out);
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto cwd = juce::File::getCurrentWorkingDirectory();

    if (args.size() == 5 && args[0] == "--file")
        return renderOne (cwd.getChildFile (args[1]), cwd.getChildFile (args[2]), args[3].getIntValue(), args[4].getIntValue());

    if (args.size() == 2 && args[0] == "--check")
    {
        Assets assets;
        return loadAssets (cwd.getChildFile (args[1]), assets) && failures == 0 ? 0 : 1;
    }

    if (args.size() == 2)
        return writePreviewSet (cwd.getChildFile (args[0]), cwd.getChildFile (args[1]));

    std::cerr << "usage: svg-preview <assets-dir> <out-dir>\n"
                 "       svg-preview --check <assets-dir>\n"
                 "       svg-preview --file <in.svg> <out.png> <width> <height>" << std::endl;
    return 2;
}
