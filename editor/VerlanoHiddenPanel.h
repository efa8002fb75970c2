#pragma once

#include "kit/DrawableKnobLookAndFeel.h"
#include "kit/SliderLookAndFeel.h"
#include "kit/ToggleButtonLookAndFeel.h"
#include "kit/VButtonLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The expansion panel over the main panel's lower right: input and output level faders, the
// tone stretch and random width knobs and five switches. Its two sync switches also choose
// which of the main panel's two speed knobs of each generator is shown.
class VerlanoHiddenPanel : public juce::Component
{
public:
    // The four sliders belong to the main panel and must outlive this panel.
    VerlanoHiddenPanel (juce::AudioProcessorValueTreeState& state,
                        juce::Slider* lfoSpeed,
                        juce::Slider* lfoSyncSpeed,
                        juce::Slider* rndSpeed,
                        juce::Slider* rndSyncSpeed);
    ~VerlanoHiddenPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Shows the tempo-division knob while its generator is synced, the free-running one otherwise.
    void updateLfoSpeedKnobs();
    void updateRndSpeedKnobs();

    const juce::Colour accentColour { 0xFFE2C8A0 };
    std::unique_ptr<juce::Drawable> background;

    solvik::gui::SliderLookAndFeel sliderLookAndFeel;
    solvik::gui::ToggleButtonLookAndFeel toggleButtonLookAndFeel;
    solvik::gui::DrawableKnobLookAndFeel smallKnobLookAndFeel;
    solvik::gui::VButtonLookAndFeel vButtonLookAndFeel { false };

    juce::TextButton closeButton;
    juce::Slider inputLevelFader;
    juce::Slider outputLevelFader;
    juce::Slider toneStretchKnob;
    juce::Slider rndWidthKnob;
    juce::ToggleButton lfoSyncButton;
    juce::ToggleButton rndSyncButton;
    juce::ToggleButton rndBounceButton;
    juce::ToggleButton envFlipButton;
    juce::ToggleButton rndWaveButton;

    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 4> sliderAttachments;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, 5> buttonAttachments;

    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Slider* const lfoSpeedKnob;
    juce::Slider* const lfoSyncSpeedKnob;
    juce::Slider* const rndSpeedKnob;
    juce::Slider* const rndSyncSpeedKnob;

private:
    void setupSlider (juce::Slider& slider,
                      juce::Slider::SliderStyle style,
                      float minimum,
                      float maximum,
                      float interval,
                      float initialValue,
                      juce::LookAndFeel* lookAndFeelToUse);

    void closeHiddenPanel();
    void lfoSyncClicked();
    void rndSyncClicked();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerlanoHiddenPanel)
};
