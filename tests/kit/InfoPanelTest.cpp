/*
 * Tests the InfoPanel overlay: where it puts its texts, how it dims what lies beneath and draws
 * its artwork, and how a click hides it. Overlay builds a filled panel inside a host component,
 * and OverlayOnDesktop adds a window and a pointer to it. Expected positions are worked out from
 * text widths measured in the font in use, so they hold for the product's font and for the
 * fallback. Painting is judged from the pixels of snapshots, and the mouse test is skipped without
 * a display.
 */
#include "kit/InfoPanel.h"
#include "kit/InfoPanelLookAndFeel.h"

#include "tests/kit/DesktopMouse.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/PixelChecks.h"
#include "tests/kit/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>

using solvik::gui::InfoPanel;
using solvik::gui::InfoPanelLookAndFeel;

namespace
{
// Black at alpha 0xE6, 230 / 255 or about 0.9.
const juce::Colour dimming { 0xE6000000 };
const juce::Colour grey { 0xFFA3A3A3 };

// The product's overlay font when it is in the tree (Nunito Bold, 19 high, kerning 0.04 as the
// editor makes it), else the framework's default typeface at the same height.
juce::Font overlayFont()
{
    juce::MemoryBlock data;

    // A missing file or data that gives no typeface falls through to the default font below.
    // Letter widths then differ, so tests measure their texts instead of using fixed widths.
    if (juce::File (KIT_TEST_FONT_FILE).loadFileAsData (data))
        if (auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()))
            return juce::Font (typeface).withHeight (19.0f).withExtraKerningFactor (0.04f);

    return juce::Font (19.0f).withExtraKerningFactor (0.04f);
}

int textWidth (const juce::Font& font, const juce::String& text)
{
    // Rounded up to whole pixels, so 129.3 gives 130. The exact checks of label bounds hold only
    // while the panel rounds in the same way.
    return (int) std::ceil (font.getStringWidthFloat (text));
}

// The overlay set up as its owner sets it up, with texts of different lengths.
struct Overlay
{
    explicit Overlay (int width = 1024, int height = 432)
    {
        panel.websiteLabel.setText ("www.example.org", juce::dontSendNotification);
        panel.emailLabel.setText ("help@example.org", juce::dontSendNotification);
        panel.productLabel.setText ("Product - Name", juce::dontSendNotification);
        panel.versionLabel.setText ("1.1.0", juce::dontSendNotification);
        panel.buildLabel.setText ("0123abc", juce::dontSendNotification);

        panel.font = std::make_unique<juce::Font> (overlayFont());

        for (auto* label : { &panel.websiteLabel, &panel.emailLabel, &panel.productLabel,
                             &panel.buildLabel, &panel.versionLabel })
            panel.setupLabel (*label, *panel.font);

        panel.setLookAndFeel (&lookAndFeel);

        host.setSize (width, height);
        host.addChildComponent (panel);
        // Sizing comes after the texts and the font because it triggers the layout, which needs
        // both: the boxes follow the text widths, and without a font no label is placed.
        panel.setBounds (0, 0, width, height);
        panel.setVisible (true);
    }

    ~Overlay() { panel.setLookAndFeel (nullptr); }

    InfoPanelLookAndFeel lookAndFeel;
    juce::Component host;
    InfoPanel panel;
};

// Columns holding text within the rows of a label's box: text is much lighter than the dimming.
juce::Range<int> inkedColumns (const juce::Image& image, juce::Rectangle<int> rows)
{
    // Grows to span all the columns found, gaps between letters included. The end is exclusive, so
    // ink in columns 41 to 120 gives 41 to 121, and no ink leaves the range empty.
    juce::Range<int> inked;

    for (int y = rows.getY(); y < rows.getBottom(); ++y)
    {
        // Reads the full width of the image, not just the label's box. The product and website
        // lines share the same rows, so callers may rely only on the start for the left-hand text
        // and on the end for right-hand ones.
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // The text colour 0xA3 has a brightness of 163 / 255, about 0.64, and the black
            // dimming has 0. A limit of 0.3 therefore takes in edge pixels that are roughly half
            // covered.
            if (image.getPixelAt (x, y).getBrightness() > 0.3f)
                inked = inked.isEmpty() ? juce::Range<int> (x, x + 1) : inked.getUnionWith (juce::Range<int> (x, x + 1));
        }
    }

    return inked;
}

// `font` placed in its box: where the box's 5-pixel inset puts the text's end.
float textEnd (const juce::Label& label, const juce::Font& font)
{
    return (float) label.getX() + 5.0f + font.getStringWidthFloat (label.getText());
}
} // namespace

TEST (InfoPanel, StartsHiddenWithItsButtonBehindFiveEmptyLabels)
{
    InfoPanel panel;

    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (panel.textColour.getARGB(), 0xFFA3A3A3u);
    EXPECT_EQ (panel.artwork, nullptr);
    EXPECT_EQ (panel.font, nullptr);
    EXPECT_TRUE (panel.closeButton.getName().isEmpty());
    EXPECT_TRUE (panel.closeButton.getButtonText().isEmpty());
    EXPECT_EQ (&panel.closeButton.getLookAndFeel(), &panel.buttonLookAndFeel);
    // The labels join the panel only through setupLabel. The button stays child 0, and since JUCE
    // puts later children in front, each label lies over it and receives the clicks made on it.
    EXPECT_EQ (panel.getNumChildComponents(), 1);
    EXPECT_TRUE (panel.closeButton.isVisible());

    for (auto* label : { &panel.websiteLabel, &panel.emailLabel, &panel.productLabel, &panel.versionLabel, &panel.buildLabel })
    {
        EXPECT_TRUE (label->getText().isEmpty());
        EXPECT_TRUE (label->getName().isEmpty());
    }

    const juce::Font font (19.0f);
    panel.setupLabel (panel.productLabel, font);
    EXPECT_EQ (panel.getChildComponent (1), &panel.productLabel);
    EXPECT_TRUE (panel.productLabel.isVisible());
    EXPECT_EQ (panel.productLabel.findColour (juce::Label::textColourId).getARGB(), 0xFFA3A3A3u);
    EXPECT_EQ (panel.productLabel.getFont(), font);
}

TEST (InfoPanel, PlacesTheTextsInTheCornersAtAnySize)
{
    struct Case { int width; int height; };

    for (auto size : { Case { 1024, 432 }, Case { 800, 300 } })
    {
        SCOPED_TRACE (juce::String (size.width) + " x " + juce::String (size.height));
        Overlay overlay (size.width, size.height);
        auto& p = overlay.panel;
        const auto& font = *p.font;

        // With the 19-pixel font: b = 19 and a margin of 36, so the right-hand anchor is 36 in.
        const auto anchor = size.width - 36;
        const auto bottom = size.height - 36;

        struct Expected { juce::Label* label; int x; int y; };

        // A right-hand box starts at the anchor less the text width less 8. At 1024 wide the
        // anchor is 988, so a text 130 wide starts at 988 - 130 - 8 = 850. The box is twice the
        // text's width, here 260.
        for (auto e : { Expected { &p.productLabel, 36, 17 },
                        Expected { &p.websiteLabel, anchor - textWidth (font, p.websiteLabel.getText()) - 8, 17 },
                        Expected { &p.emailLabel, anchor - textWidth (font, p.emailLabel.getText()) - 8, 36 },
                        Expected { &p.versionLabel, anchor - textWidth (font, p.versionLabel.getText()) - 8, bottom - 19 },
                        Expected { &p.buildLabel, anchor - textWidth (font, p.buildLabel.getText()) - 8, bottom } })
        {
            SCOPED_TRACE (e.label->getText().toStdString());
            EXPECT_EQ (e.label->getBounds(),
                       juce::Rectangle<int> (e.x, e.y, 2 * textWidth (font, e.label->getText()), 19));
        }

        // The button fills the whole panel, so a click that misses the labels lands on it.
        EXPECT_EQ (p.closeButton.getBounds(), juce::Rectangle<int> (0, 0, size.width, size.height));
    }
}

TEST (InfoPanel, EmptyTextGivesAnEmptyBoxEightBeforeTheAnchor)
{
    InfoPanel panel;
    juce::Label label;
    const juce::Font font (19.0f);

    // The last argument picks the side: 1 counts back from the anchor, 988 - 0 - 8 = 980, while 0
    // takes the given x as the left edge.
    panel.placeLabel (988, 17, 19, label, font, 1);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (980, 17, 0, 19));

    panel.placeLabel (36, 17, 19, label, font, 0);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (36, 17, 0, 19));
}

TEST (InfoPanel, RightHandTextsEndJustBeforeTheAnchorWhateverTheirLength)
{
    Overlay overlay;
    auto& p = overlay.panel;
    const auto image = snapshot (overlay.host, "overlay_texts");

    for (auto* label : { &p.websiteLabel, &p.emailLabel, &p.versionLabel, &p.buildLabel })
    {
        SCOPED_TRACE (label->getText().toStdString());
        const auto end = textEnd (*label, *p.font);
        // The box starts at 988 - ceil(w) - 8 and the text 5 further in, so it ends at 985 -
        // (ceil(w) - w), above 984 and at most 985. For w = 129.3 that is 850 + 5 + 129.3 = 984.3.
        EXPECT_GT (end, 984.0f);
        EXPECT_LE (end, 985.0f);

        // The ink stops within a pixel or two of the text's advance (the last glyph's bearing).
        const auto inked = inkedColumns (image, label->getBounds());
        ASSERT_FALSE (inked.isEmpty());
        EXPECT_LE ((float) inked.getEnd(), end + 1.0f);
        EXPECT_GE ((float) inked.getEnd(), end - 3.0f);
    }

    // The product line starts 5 pixels into its box at 36.
    const auto inked = inkedColumns (image, p.productLabel.getBounds());
    ASSERT_FALSE (inked.isEmpty());
    EXPECT_GE (inked.getStart(), 41);
    EXPECT_LE (inked.getStart(), 43);
}

TEST (InfoPanel, DimsEverythingBeneathIt)
{
    Overlay overlay;
    // Free of the texts: everything but the label boxes.
    const Shape freeArea = [&] (juce::Point<float> point)
    {
        // A Shape gives a negative number for points inside it and a positive one outside. Each
        // box is grown by a pixel so that letter edges that spill over are left out too.
        for (auto* label : { &overlay.panel.websiteLabel, &overlay.panel.emailLabel, &overlay.panel.productLabel,
                             &overlay.panel.versionLabel, &overlay.panel.buildLabel })
            if (label->getBounds().toFloat().expanded (1.0f).contains (point))
                return 1.0f;

        return -1.0f;
    };

    EXPECT_TRUE (showsColourInside (snapshot (overlay.host, "overlay_dimming"), freeArea, dimming, 0.5f, 0));

    // Over a white panel black at 0.9 leaves a tenth of the light.
    struct White : juce::Component { void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); } } white;
    white.setBounds (overlay.host.getLocalBounds());
    overlay.host.addAndMakeVisible (white);
    // A child added last lies in front, so the white one has to be sent behind the panel for the
    // dimming to fall on it.
    white.toBack();
    EXPECT_TRUE (showsColourInside (snapshot (overlay.host, "overlay_over_white"), freeArea,
                                    composite (juce::Colours::white, dimming), 0.5f, 1));
}

TEST (InfoPanel, DrawsItsArtworkFaintlyAtHalfSizeInTheMiddle)
{
    // The rectangle fills the whole 770 x 531 view box, so the grey area in the snapshot shows
    // exactly where the artwork was placed.
    const auto svg = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" viewBox=\"0 0 770 531\">"
                                   "<rect x=\"0\" y=\"0\" width=\"770\" height=\"531\" fill=\"#A3A3A3\"/></svg>");

    struct Case { int width; int height; };

    for (auto size : { Case { 1024, 432 }, Case { 800, 300 }, Case { 1024, 432 } })
    {
        SCOPED_TRACE (juce::String (size.width) + " x " + juce::String (size.height));
        InfoPanel panel;
        panel.font = std::make_unique<juce::Font> (19.0f);
        panel.artwork = juce::Drawable::createFromImageData (svg.toRawUTF8(), svg.getNumBytesAsUTF8());
        ASSERT_NE (panel.artwork, nullptr);
        panel.setSize (size.width, size.height);

        // Half of 770 x 531 is 385 x 265.5. Centred in 1024 x 432 this starts at (319.5, 83.25),
        // and in 800 x 300 at (207.5, 17.25).
        const juce::Rectangle<float> target (((float) size.width - 385.0f) * 0.5f, ((float) size.height - 265.5f) * 0.5f,
                                             385.0f, 265.5f);
        const auto image = snapshot (panel, "overlay_artwork_" + juce::String (size.width));
        // The target's edges fall between pixels, so the margin keeps partly covered edge pixels
        // out of both checks.
        EXPECT_TRUE (showsColourInside (image, box (target), composite (dimming, grey.withAlpha (0.333f)), edgeMargin, 2));
        EXPECT_TRUE (showsColourInside (image, outsideOf (box (target)), dimming, edgeMargin, 0));

        // Painting again draws the same, however often the artwork has been fitted before.
        EXPECT_TRUE (imagesMatch (snapshot (panel, "overlay_artwork_again"), image));
    }
}

TEST (InfoPanel, WithoutArtworkOnlyDims)
{
    InfoPanel panel;
    panel.font = std::make_unique<juce::Font> (19.0f);
    panel.setSize (1024, 432);

    // Negative at every point, so the whole image is checked.
    const Shape everywhere = [] (juce::Point<float>) { return -1.0f; };
    EXPECT_TRUE (showsColourInside (snapshot (panel, "overlay_without_artwork"), everywhere, dimming, 0.5f, 0));
}

TEST (InfoPanel, LayoutWithoutAFontOnlyPlacesTheButton)
{
    InfoPanel panel;
    // A text is set so that an empty box can come only from the missing font and not from an empty
    // text.
    panel.productLabel.setText ("Product", juce::dontSendNotification);
    panel.setSize (1024, 432);

    EXPECT_EQ (panel.closeButton.getBounds(), juce::Rectangle<int> (0, 0, 1024, 432));
    EXPECT_TRUE (panel.productLabel.getBounds().isEmpty());
}

TEST (InfoPanelLookAndFeel, DrawsOnePlainLineAndHalvesTheAlphaWhenDisabled)
{
    InfoPanelLookAndFeel lookAndFeel;
    juce::Component parent;
    juce::Label label;
    label.setLookAndFeel (&lookAndFeel);
    label.setColour (juce::Label::textColourId, grey);
    label.setFont (overlayFont());
    label.setText ("A text far wider than its label", juce::dontSendNotification);
    parent.setSize (80, 60);
    label.setBounds (0, 0, 80, 60);
    parent.addAndMakeVisible (label);

    const auto maximumAlpha = [] (const juce::Image& image)
    {
        // The highest alpha comes from pixels fully covered by a letter, so smoothed edges do not
        // affect the result.
        juce::uint8 highest = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                highest = juce::jmax (highest, image.getPixelAt (x, y).getAlpha());
        return highest;
    };

    const auto enabled = snapshot (parent, "label_one_line");

    // Not squeezed: the letters that fit keep their natural widths, and the rest are left out.
    const auto font = label.getFont();
    const auto text = label.getText();
    auto fitting = 0;
    // Counts the letters that fit in 75 pixels, the label's 80 less the inset of 5. A letter is
    // counted only if the text including it still fits, and the length check comes first so that
    // the loop stops at the end of the text.
    while (fitting < text.length() && font.getStringWidthFloat (text.substring (0, fitting + 1)) <= 75.0f)
        ++fitting;

    const auto inked = inkedColumns (enabled, { 0, 0, 80, 60 });
    EXPECT_GE (inked.getStart(), 5);
    EXPECT_LE (inked.getStart(), 7);
    // A space at the cut leaves no ink, so it is trimmed before the width is measured.
    EXPECT_NEAR ((float) inked.getEnd(), 5.0f + font.getStringWidthFloat (text.substring (0, fitting).trimEnd()), 2.0f);

    // Not wrapped: with room for three lines the text stays on one, centred vertically.

    for (int y = 0; y < 60; ++y)
    {
        // The middle of the label is at 30. Row 19 has its centre at 19.5, which is 10.5 away and
        // must be clear, while row 20 is 9.5 away. That leaves rows 20 to 39 for one line of the
        // 19-pixel font.
        if (std::abs ((float) y + 0.5f - 30.0f) > 10.0f)
        {
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ (enabled.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
        }
    }

    EXPECT_EQ (maximumAlpha (enabled), 0xFF);

    // Disabled through its parent as well as on its own.
    parent.setEnabled (false);
    // Half of 255 is 127.5, which rounds to 128, or 0x80. The label's own flag is still on here,
    // so the drawing has to take the parent's state into account.
    EXPECT_EQ (maximumAlpha (snapshot (parent, "label_disabled_parent")), 0x80);
    parent.setEnabled (true);
    // The parent is enabled again first, so this result comes from the label's own state alone.
    label.setEnabled (false);
    EXPECT_EQ (maximumAlpha (snapshot (parent, "label_disabled")), 0x80);

    label.setLookAndFeel (nullptr);
}

namespace
{
struct OverlayOnDesktop : Overlay
{
    // The base class is built first, so the host already has its size and panel when the window
    // opens. The window shows the host rather than the panel, so it stays open when a click hides
    // the panel.
    OverlayOnDesktop() : window (host), mouse (host) {}

    DesktopWindow window;
    DesktopMouse mouse;
};
} // namespace

TEST (InfoPanelMouse, ClickOnTheFreeAreaHidesItButNotOnALabel)
{
    if (! DesktopWindow::canOpen())
        GTEST_SKIP() << "needs an X display";

    OverlayOnDesktop overlay;
    auto& p = overlay.panel;

    for (auto* label : { &p.productLabel, &p.websiteLabel, &p.emailLabel, &p.versionLabel, &p.buildLabel })
    {
        SCOPED_TRACE (label->getText().toStdString());
        // 7 pixels in is just past the text's inset of 5, and 9 down is about the middle of the
        // 19-pixel box.
        overlay.mouse.clickAt (*label, { 7.0f, 9.0f });
        EXPECT_TRUE (p.isVisible());

        // The box's empty right half belongs to the label too.
        overlay.mouse.clickAt (*label, { (float) label->getWidth() - 2.0f, 9.0f });
        EXPECT_TRUE (p.isVisible());
    }

    // No label reaches this point, so the click goes to the button that fills the panel.
    overlay.mouse.clickAt (overlay.host, { 512.0f, 300.0f });
    EXPECT_FALSE (p.isVisible());

    // The first click hid the panel, so it has to be shown again before the second one can prove
    // anything. That click lands near the bottom left corner, which shows that the button reaches
    // into the margins.
    p.setVisible (true);
    overlay.mouse.clickAt (overlay.host, { 3.0f, 428.0f });
    EXPECT_FALSE (p.isVisible());
}
