// Renders the editor's embedded SVG artwork through JUCE's own SVG parser and software renderer,
// one drawing at a time and as the assembled editor face (main panel, knobs at their places,
// lamps, chevrons, logo, the expansion panel with its faders and switches, the overlay), so the
// artwork can be judged the way the plug-in shows it.
//
// The controls are painted here with the same geometry the widget kit uses; this tool does not
// link the kit, so a change of the kit's drawing is not seen here until it is mirrored.
//
//   svg-preview <assets-dir> <out-dir>             writes the whole preview set as PNG files
//   svg-preview --check <assets-dir>               only checks that JUCE reads every drawing and
//                                                  that each one's bounds are what the editor needs
//   svg-preview --file <in.svg> <out.png> <w> <h>  stretches one drawing into w x h pixels

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
const juce::Colour accent { 0xffe2c8a0 };
const juce::Colour ledOff { 0xff323232 };
const juce::Colour ledOn { 0xffff4a51 };
const juce::Colour hover { 0x33ffffff };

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

//==============================================================================
// The controls, with the kit's geometry.

void drawKnob (juce::Graphics& g, juce::Drawable& drawable, juce::Rectangle<int> bounds, float position)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (bounds.getPosition());
    const auto angle = position * (1.5f * pi) - 0.75f * pi;
    drawable.setTransform (juce::AffineTransform::rotation (angle, (float) bounds.getWidth() * 0.5f, (float) bounds.getHeight() * 0.5f));
    drawable.draw (g, 1.0f);
}

void drawLamp (juce::Graphics& g, juce::Rectangle<int> bounds, float level)
{
    const auto area = bounds.toFloat();
    g.setColour (accent);
    g.fillEllipse (area);
    g.setColour (ledOff);
    g.fillEllipse (area.reduced (2.5f));
    g.setColour (ledOn.withAlpha (level));
    g.fillEllipse (area.reduced (2.5f));
}

void drawChevron (juce::Graphics& g, juce::Rectangle<int> bounds, bool pointsUp, bool hovered)
{
    const auto lineWidth = 4.0f;
    const auto inset = lineWidth * 0.5f;
    const auto w = (float) bounds.getWidth();
    const auto h = (float) bounds.getHeight();
    const auto endY = pointsUp ? h - inset : inset;
    const auto apexY = pointsUp ? inset : h - inset;

    juce::Path chevron;
    chevron.startNewSubPath (inset, endY);
    chevron.lineTo (w * 0.5f, apexY);
    chevron.lineTo (w - inset, endY);
    chevron.applyTransform (juce::AffineTransform::translation (bounds.getPosition().toFloat()));

    const juce::PathStrokeType stroke (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (accent);
    g.strokePath (chevron, stroke);

    if (hovered)
    {
        g.setColour (hover);
        g.strokePath (chevron, stroke);
    }
}

void drawFader (juce::Graphics& g, juce::Rectangle<int> bounds, float proportion)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (bounds.getPosition());

    const auto W = bounds.getWidth();
    const auto H = bounds.getHeight();
    const auto lineWidth = 2;
    const auto lw = (float) lineWidth;
    const auto w2 = W / 2;
    const auto r = (int) ((float) W * 0.5f) - lineWidth;

    g.setColour (accent);
    juce::Path track;
    track.addCentredArc ((float) w2, (float) w2, (float) w2 - lw / 2, (float) w2 - lw / 2, 1.5f * pi, pi, 0.0f, true);
    g.drawLine (lw / 2, (float) w2, lw / 2, (float) (H - w2), lw);
    g.drawLine ((float) W - lw / 2, (float) w2, (float) W - lw / 2, (float) (H - w2), lw);
    g.drawLine (lw / 2, 0.35f * (float) H, (float) W - lw / 2, 0.35f * (float) H, lw);
    track.addCentredArc ((float) w2, (float) (H - w2), (float) w2 - lw / 2, (float) w2 - lw / 2, 0.5f * pi, pi, 0.0f, true);
    g.strokePath (track, juce::PathStrokeType (lw));

    const auto position = (float) r + (1.0f - proportion) * (float) (H - 2 * r);
    const auto maxPosition = (float) (H - r);
    const auto cx = (float) W * 0.5f;
    const auto cy = lw + ((float) H - (float) r - 2 * lw) * (position / maxPosition) + lw * 0.125f;
    g.fillEllipse (cx - (float) r, cy - (float) r, 2.0f * (float) r, 2.0f * (float) r);
}

void drawSwitch (juce::Graphics& g, juce::Rectangle<int> bounds, bool on)
{
    const auto area = bounds.toFloat();
    const auto W = area.getWidth();
    const auto H = area.getHeight();
    const auto lw = 2.5f;

    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (bounds.getPosition());
    g.setColour (accent);

    if (on)
    {
        g.drawEllipse (lw / 2, lw / 2, H - lw, H - lw, lw);
        g.fillEllipse (W - H, 0, H, H);
    }
    else
    {
        g.fillEllipse (0, 0, H, H);
        g.drawEllipse (W - H + lw / 2, lw / 2, H - lw, H - lw, lw);
    }
}

//==============================================================================
// The editor's layout in its 1024 x 432 coordinates, with each control at its default value.

struct KnobPlace
{
    int x, y, size;
    float position;
};

const KnobPlace mainKnobs[] = {
    { 35, 53, 90, 0.2f },    // LFO speed
    { 35, 180, 90, 0.5f },   // LFO shape
    { 35, 307, 90, 0.5f },   // LFO width
    { 192, 53, 90, 0.5f },   // RND speed
    { 192, 180, 90, 0.8f },  // RND shape
    { 192, 307, 90, 0.5f },  // RND env to
    { 350, 53, 90, 0.5f },   // ENV speed
    { 350, 180, 90, 0.0f },  // ENV sensitivity
    { 508, 53, 90, 0.85f },  // TONE polarimix
    { 508, 180, 90, 0.625f }, // TONE stages, "6 :6" of 17 choices
    { 350, 320, 90, 0.5f },  // MOD LFO
    { 508, 320, 90, 0.25f }, // MOD RND
    { 668, 70, 144, 0.5f },  // MAIN frequency
    { 847, 70, 144, 0.5f },  // MAIN feedback
};

const juce::Rectangle<int> lamps[] = { { 35, 14, 15, 15 }, { 189, 14, 15, 15 }, { 348, 14, 15, 15 }, { 656, 14, 15, 15 } };
const float lampLevels[] = { 0.8f, 0.35f, 0.0f, 1.0f };
const juce::Rectangle<int> mainChevron { 814, 403, 25, 11 };
const juce::Rectangle<int> logoButton { 988, 12, 25, 20 };
const juce::Rectangle<int> hiddenPanelBounds { 630, 226, 394, 206 };

// In the expansion panel's own coordinates.
const juce::Rectangle<int> faders[] = { { 50, 68, 18, 99 }, { 90, 68, 18, 99 } };
const juce::Rectangle<int> smallKnobs[] = { { 165, 66, 36, 36 }, { 165, 133, 36, 36 } };
const juce::Rectangle<int> switches[] = { { 326, 69, 36, 14 }, { 326, 88, 36, 14 }, { 326, 107, 36, 14 }, { 326, 126, 36, 14 }, { 326, 145, 36, 14 } };

struct FaceOptions
{
    bool expanded = false;
    bool overlay = false;
    bool outlines = false; // marks every control's bounds, to check the lettering's clearance
    bool alternate = false; // other values, switches on, a hovered chevron
};

void drawOutline (juce::Graphics& g, juce::Rectangle<int> r, const FaceOptions& options)
{
    if (options.outlines)
    {
        g.setColour (juce::Colours::cyan.withAlpha (0.8f));
        g.drawRect (r.toFloat(), 0.5f);
    }
}

void drawHiddenPanel (juce::Graphics& g, Assets& assets, const FaceOptions& options)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (hiddenPanelBounds.getPosition());
    g.reduceClipRegion (hiddenPanelBounds.withZeroOrigin());

    assets.hiddenPanel->setTransformToFit (hiddenPanelBounds.withZeroOrigin().toFloat(), juce::RectanglePlacement::stretchToFit);
    assets.hiddenPanel->draw (g, 1.0f);

    drawFader (g, faders[0], options.alternate ? 1.0f : 0.68f);
    drawFader (g, faders[1], options.alternate ? 0.1f : 0.68f);
    drawKnob (g, *assets.smallKnob, smallKnobs[0], options.alternate ? 1.0f : 0.0f);
    drawKnob (g, *assets.smallKnob, smallKnobs[1], options.alternate ? 0.5f : 0.0f);

    for (int i = 0; i < 5; ++i)
        drawSwitch (g, switches[i], options.alternate && i % 2 == 0);

    const juce::Rectangle<int> close { hiddenPanelBounds.getWidth() / 2 - 11, 15, 25, 11 };
    drawChevron (g, close, false, options.alternate);

    for (auto r : faders)
        drawOutline (g, r, options);
    for (auto r : smallKnobs)
        drawOutline (g, r, options);
    for (auto r : switches)
        drawOutline (g, r, options);
    drawOutline (g, close, options);
}

void drawOverlay (juce::Graphics& g, Assets& assets)
{
    const auto W = 1024;
    const auto H = 432;
    g.setColour (juce::Colours::black.withAlpha (0.9f));
    g.fillAll();

    auto& artwork = *assets.infoPanel;
    const auto aw = (float) artwork.getWidth();
    const auto ah = (float) artwork.getHeight();
    const juce::Rectangle<float> target (((float) W - aw * 0.5f) * 0.5f, ((float) H - ah * 0.5f) * 0.5f, aw * 0.5f, ah * 0.5f);
    artwork.setTransformToFit (target, juce::RectanglePlacement::stretchToFit);
    artwork.draw (g, 0.333f);

    const auto font = juce::Font (assets.typeface).withHeight (19.0f).withExtraKerningFactor (0.04f);
    const auto b = (int) font.getHeight();
    const auto c = 2 * b - 2;

    auto place = [&] (const juce::String& text, int x, int y, bool rightAnchored)
    {
        const auto w = (int) std::ceil (font.getStringWidthFloat (text));

        if (rightAnchored)
            x = x - w - 8;

        const juce::Rectangle<int> box (x, y, 2 * w, b);
        g.setColour (juce::Colour (0xffa3a3a3));
        g.setFont (font);
        g.drawText (text, box.reduced (5, 1), juce::Justification::centredLeft, false);
    };

    place ("Verlano - Orbinalia", c, b - 2, false);
    place ("https://www.example.com", W - c, b - 2, true);
    place ("support@example.com", W - c, c, true);
    place ("0a1b2c3", W - c, H - c, true);
    place ("1.1.0", W - c, H - c - b, true);
}

juce::Image renderFace (Assets& assets, float scale, const FaceOptions& options)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (1024 * scale), juce::roundToInt (432 * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));

    assets.mainPanel->setTransformToFit ({ 0.0f, 0.0f, 1024.0f, 432.0f }, juce::RectanglePlacement::stretchToFit);
    assets.mainPanel->draw (g, 1.0f);

    for (const auto& k : mainKnobs)
    {
        const juce::Rectangle<int> bounds (k.x, k.y, k.size, k.size);
        const auto position = options.alternate ? (k.position < 0.5f ? 1.0f : 0.0f) : k.position;
        drawKnob (g, k.size == 144 ? *assets.largeKnob : *assets.knob, bounds, position);
        drawOutline (g, bounds, options);
    }

    for (int i = 0; i < 4; ++i)
    {
        drawLamp (g, lamps[i], options.alternate ? 1.0f - lampLevels[i] : lampLevels[i]);
        drawOutline (g, lamps[i], options);
    }

    drawChevron (g, mainChevron, true, options.alternate);
    drawOutline (g, mainChevron, options);

    if (options.expanded)
        drawHiddenPanel (g, assets, options);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (logoButton.getPosition());
        assets.logo->draw (g, 1.0f);

        if (options.alternate)
            assets.logoHover->draw (g, 0.2f);
    }
    drawOutline (g, logoButton, options);

    if (options.overlay)
        drawOverlay (g, assets);

    return image;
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

    for (auto scale : { 0.5f, 1.0f, 2.0f })
    {
        const auto suffix = "@" + juce::String (scale) + "x.png";
        writePng (renderFace (assets, scale, {}), outDir.getChildFile ("face" + suffix));
        writePng (renderFace (assets, scale, { true, false, false, false }), outDir.getChildFile ("face-expanded" + suffix));
    }

    writePng (renderFace (assets, 1.0f, { false, true, false, false }), outDir.getChildFile ("face-overlay@1x.png"));
    writePng (renderFace (assets, 0.5f, { false, true, false, false }), outDir.getChildFile ("face-overlay@0.5x.png"));
    writePng (renderFace (assets, 2.0f, { false, false, true, false }), outDir.getChildFile ("face-outlines@2x.png"));
    writePng (renderFace (assets, 2.0f, { true, false, true, false }), outDir.getChildFile ("face-expanded-outlines@2x.png"));
    writePng (renderFace (assets, 1.0f, { true, false, false, true }), outDir.getChildFile ("face-alternate@1x.png"));
    writePng (renderKnobSheet (assets), outDir.getChildFile ("knobs@2x.png"));

    // Close-ups, for judging lettering and edges at high-density scales.
    const auto closeUp = renderFace (assets, 3.0f, { true, false, false, false });
    writePng (closeUp.getClippedImage ({ 0, 0, 1536, 1296 }), outDir.getChildFile ("close-up-left@3x.png"));
    writePng (closeUp.getClippedImage ({ 1536, 0, 1536, 1296 }), outDir.getChildFile ("close-up-right@3x.png"));

    const juce::Colour purple (155, 96, 166);
    writePng (renderSingle (*assets.logo, 23, 19, 8.0f, purple), outDir.getChildFile ("logo@8x.png"));
    writePng (renderSingle (*assets.logoHover, 23, 19, 8.0f, purple), outDir.getChildFile ("logo-hover@8x.png"));
    writePng (renderSingle (*assets.infoPanel, 770, 531, 1.0f, juce::Colours::black), outDir.getChildFile ("info-panel@1x.png"));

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
