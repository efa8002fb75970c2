#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTest;

namespace
{
struct Screenshot
{
    const char* fileName;
    const char* storedScale;
    bool expansionPanel;
    bool overlay;
    float renderScale; // 2 for a display with two pixels per point
    int width;
    int height;
};

// Not a check of the artwork: it renders the editor as a host shows it into the build tree,
// so that a person can look at the product.
TEST (EditorScreenshots, WritesImagesOfTheEditor)
{
    const juce::File folder (VERLANO_SCREENSHOT_DIR);
    ASSERT_TRUE (folder.createDirectory());

    const Screenshot screenshots[] = {
        { "editor-scale-1.0.png", "1.0", false, false, 1.0f, 1024, 432 },
        { "editor-scale-0.5.png", "0.5", false, false, 1.0f, 512, 216 },
        { "editor-expanded.png", "1.0", true, false, 1.0f, 1024, 432 },
        { "editor-overlay.png", "1.0", false, true, 1.0f, 1024, 432 },
        { "editor-scale-1.0@2x.png", "1.0", false, false, 2.0f, 2048, 864 },
        { "editor-expanded@2x.png", "1.0", true, false, 2.0f, 2048, 864 },
    };

    ScopedSettingsFolder settings;
    VerlanoAudioProcessor processor;

    // Lamps at different brightnesses, so that each shows what it looks like.
    processor.lfoMeterValue.store (0.85f);
    processor.rndMeterValue.store (0.4f);
    processor.envMeterValue.store (0.15f);
    processor.levelMeterValue.store (1.0f);

    for (const auto& shot : screenshots)
    {
        SCOPED_TRACE (shot.fileName);
        settings.writeScaleText (shot.storedScale);

        OpenEditor editor (processor);
        auto& window = editor.window();
        editor.hiddenPanel().setVisible (shot.expansionPanel);
        editor.panel().infoPanel.setVisible (shot.overlay);
        pumpUntil ([&] { return editor.panel().levelLed.level == 1.0f; }, 2000);

        const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, shot.renderScale);
        EXPECT_EQ (image.getWidth(), shot.width);
        EXPECT_EQ (image.getHeight(), shot.height);

        const auto file = folder.getChildFile (shot.fileName);
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }
}
} // namespace
