#pragma once

#include "kit/InvisibleButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace solvik::gui
{
// A full-window information overlay: dims everything beneath it, shows a faint centred artwork
// and five one-line texts in its corners, and hides itself when clicked outside the texts.
// The owner sets the texts, the font (before the first layout) and the artwork, gives the
// overlay an InfoPanelLookAndFeel and adds it as a hidden child.
class InfoPanel : public juce::Component
{
public:
    InfoPanel();
    ~InfoPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Gives one label the overlay's text colour and the font, and puts it above what is there.
    void setupLabel (juce::Label& label, const juce::Font& labelFont);

    // Sizes the label's box to twice its text's width; with anchor 1 its text ends just before x.
    void placeLabel (int x, int y, int height, juce::Label& label, const juce::Font& labelFont, int anchor);

    // Draws no background: the button only catches clicks on the overlay's free area.
    InvisibleButtonLookAndFeel buttonLookAndFeel;
    juce::Colour textColour { 0xFFA3A3A3 };
    juce::TextButton closeButton;
    juce::Label websiteLabel;
    juce::Label emailLabel;
    juce::Label productLabel;
    juce::Label versionLabel;
    juce::Label buildLabel;
    std::unique_ptr<juce::Drawable> artwork;
    // Its height sets the margins and the labels' height.
    std::unique_ptr<juce::Font> font;
};
} // namespace solvik::gui
