#include "kit/InfoPanel.h"

#include <cmath>

namespace solvik::gui
{
InfoPanel::InfoPanel()
{
    closeButton.onClick = [this] { setVisible (false); };
    closeButton.setLookAndFeel (&buttonLookAndFeel);

    // Added before the labels, so that clicks on a label's box reach the label and are ignored.
    addAndMakeVisible (closeButton);
}

InfoPanel::~InfoPanel() = default;

void InfoPanel::setupLabel (juce::Label& label, const juce::Font& labelFont)
{
    label.setColour (juce::Label::textColourId, textColour);
    label.setFont (labelFont);
    addAndMakeVisible (label);
}

void InfoPanel::placeLabel (int x, int y, int height, juce::Label& label, const juce::Font& labelFont, int anchor)
{
    const auto w = (int) std::ceil (labelFont.getStringWidthFloat (label.getText()));

    // The label's 5-pixel inset then ends the text 3 pixels before the anchor.
    if (anchor == 1)
        x = x - w - 8;

    // Twice the text's width, so that a one-line text never meets the box's right edge.
    label.setBounds (x, y, 2 * w, height);
}

void InfoPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    closeButton.setBounds (0, 0, w, h);

    // Without a font there is nothing to measure the texts with; they keep their places.
    if (font == nullptr)
        return;

    const auto b = (int) font->getHeight();
    const auto c = 2 * b - 2;

    placeLabel (c, b - 2, b, productLabel, *font, 0);
    placeLabel (w - c, b - 2, b, websiteLabel, *font, 1);
    placeLabel (w - c, c, b, emailLabel, *font, 1);
    placeLabel (w - c, h - c, b, buildLabel, *font, 1);
    placeLabel (w - c, h - c - b, b, versionLabel, *font, 1);
}

void InfoPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.9f));

    if (artwork == nullptr)
        return;

    // Half the drawing's own size, centred, whatever the overlay's size.
    const auto targetWidth = (float) artwork->getWidth() * 0.5f;
    const auto targetHeight = (float) artwork->getHeight() * 0.5f;
    const juce::Rectangle<float> target (((float) getWidth() - targetWidth) * 0.5f,
                                         ((float) getHeight() - targetHeight) * 0.5f,
                                         targetWidth,
                                         targetHeight);

    artwork->setTransformToFit (target, juce::RectanglePlacement::stretchToFit);
    artwork->draw (g, 0.333f, {});
}
} // namespace solvik::gui
