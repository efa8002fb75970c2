/*
 * Holds the main panel's parts as direct members, so their declaration order is also the order of
 * construction and, reversed, of destruction. The knob and button look-and-feels come before the
 * controls that point to them, and the knobs before the attachments that listen to them. The
 * expansion panel receives pointers to four speed knobs declared here, and its sync switches
 * change their visibility directly.
 */
#pragma once

#include "editor/VerlanoHiddenPanel.h"
#include "kit/DrawableKnobLookAndFeel.h"
#include "kit/InfoPanel.h"
#include "kit/InfoPanelLookAndFeel.h"
#include "kit/LogoButtonLookAndFeel.h"
#include "kit/MeterLED.h"
#include "kit/VButtonLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class VerlanoAudioProcessor;

// The editor's main control panel, always laid out at 1024 x 432: the sixteen knobs, the four
// lamps fed by the processor's display values, the chevron that opens the expansion panel and
// the logo that opens the information overlay, over the panel's artwork.
class VerlanoComponent : public juce::Component,
                         public juce::Timer
{
public:
    explicit VerlanoComponent (VerlanoAudioProcessor& processor);
    ~VerlanoComponent() override;

    void paint (juce::Graphics& g) override;
    // JUCE calls this only when the size changes, and the wrapping editor passes the same 1024 x
    // 432 each time, so resizing the window later does not run it again.
    void resized() override;
    void timerCallback() override;

    VerlanoAudioProcessor& audioProcessor;

    const juce::Colour accentColour { 0xFFE2C8A0 };
    const juce::Colour ledOffColour { 0xFF323232 };
    const juce::Colour ledOnColour { 0xFFFF4A51 };

    solvik::gui::DrawableKnobLookAndFeel knobLookAndFeel;
    solvik::gui::DrawableKnobLookAndFeel largeKnobLookAndFeel;
    solvik::gui::VButtonLookAndFeel vButtonLookAndFeel { true };
    solvik::gui::LogoButtonLookAndFeel logoButtonLookAndFeel;

    juce::TextButton vButton;
    juce::TextButton logoButton;

    // Moving a knob in this list shifts its attachment index: envSpeedKnob is the ninth, so it
    // owns entry 8.
    juce::Slider lfoSpeedKnob;
    juce::Slider lfoSyncSpeedKnob;
    juce::Slider lfoShapeKnob;
    juce::Slider lfoWidthKnob;
    juce::Slider rndSpeedKnob;
    juce::Slider rndSyncSpeedKnob;
    juce::Slider rndShapeKnob;
    juce::Slider rndEnvToKnob;
    juce::Slider envSpeedKnob;
    juce::Slider envSensitivityKnob;
    juce::Slider tonePolarimixKnob;
    juce::Slider toneStagesKnob;
    juce::Slider modLfoKnob;
    juce::Slider modRndKnob;
    juce::Slider mainFrequencyKnob;
    juce::Slider mainFeedbackKnob;

    // Entry i belongs to knob i in declaration order.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 16> sliderAttachments;

    std::unique_ptr<juce::Drawable> background;

    // The processor publishes the LFO and random values as (x + 1) / 2, so -1 is dark, 0 half lit
    // and 1 fully lit. The level is 20 times an RMS value: 0.05 already reaches 1, and the lamp
    // limits anything above that.
    solvik::gui::MeterLED lfoLed;
    solvik::gui::MeterLED rndLed;
    solvik::gui::MeterLED envLed;
    solvik::gui::MeterLED levelLed;

    VerlanoHiddenPanel hiddenPanel;

    solvik::gui::InfoPanelLookAndFeel infoPanelLookAndFeel;
    solvik::gui::InfoPanel infoPanel;

private:
    void setupKnob (juce::Slider& knob,
                    float minimum,
                    float maximum,
                    float interval,
                    float initialValue,
                    juce::LookAndFeel* lookAndFeelToUse);
    void setupMeterLED (solvik::gui::MeterLED& led);

    void showHiddenPanel();
    void showInfoPanel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerlanoComponent)
};
