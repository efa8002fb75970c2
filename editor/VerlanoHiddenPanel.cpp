/*
 * Builds the expansion panel's controls and ties them to the plugin's parameters. Sliders get
 * their range and look first and are attached afterwards; from then on the attachments carry
 * values both ways between control and parameter. A sync switch also runs a handler that reads its
 * toggle state and shows one of two knobs owned by the main panel. The update methods behind those
 * handlers can be called directly too, to make the same choice without a click.
 */
#include "editor/VerlanoHiddenPanel.h"

#include "editor/EmbeddedAssets.h"
#include "processor/ParameterTable.h"

// The four knob pointers are only stored here, but the update methods use them without a null
// check, so each must point to a real slider.
VerlanoHiddenPanel::VerlanoHiddenPanel (juce::AudioProcessorValueTreeState& state,
                                        juce::Slider* lfoSpeed,
                                        juce::Slider* lfoSyncSpeed,
                                        juce::Slider* rndSpeed,
                                        juce::Slider* rndSyncSpeed)
    : valueTreeState (state),
      lfoSpeedKnob (lfoSpeed),
      lfoSyncSpeedKnob (lfoSyncSpeed),
      rndSpeedKnob (rndSpeed),
      rndSyncSpeedKnob (rndSyncSpeed)
{
    vButtonLookAndFeel.colour = accentColour;

    closeButton.onClick = [this] { closeHiddenPanel(); };
    closeButton.setLookAndFeel (&vButtonLookAndFeel);
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (closeButton);

    // Set on the look-and-feel, not on each slider: a slider without a colour of its own asks its
    // look-and-feel, so both faders pick these up.
    sliderLookAndFeel.setColour (juce::Slider::trackColourId, accentColour);
    sliderLookAndFeel.setColour (juce::Slider::thumbColourId, accentColour);
    sliderLookAndFeel.lineWidth = 2;
    setColour (juce::Slider::thumbColourId, accentColour);

    // The 1.0 lasts only until the attachment below is made: with the parameter at 0.4, the fader
    // then moves to 0.4.
    setupSlider (inputLevelFader, juce::Slider::LinearVertical, 0.0f, 1.0f, 0.01f, 1.0f, &sliderLookAndFeel);
    setupSlider (outputLevelFader, juce::Slider::LinearVertical, 0.0f, 1.0f, 0.01f, 1.0f, &sliderLookAndFeel);

    // One drawing serves both small knobs because resized gives them the same 36 x 36 size; the
    // artwork is drawn in its own coordinates and does not adapt to a different one.
    smallKnobLookAndFeel.knobDrawable = EmbeddedAssets::smallKnobSvg.createDrawable();

    setupSlider (toneStretchKnob, juce::Slider::RotaryHorizontalVerticalDrag, 0.0f, 1.0f, 0.01f, 0.0f, &smallKnobLookAndFeel);
    setupSlider (rndWidthKnob, juce::Slider::RotaryHorizontalVerticalDrag, 0.0f, 1.0f, 0.01f, 0.0f, &smallKnobLookAndFeel);

    // Attached only now, so that each control takes its parameter's range and current value
    // and building the panel writes no parameter.
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    sliderAttachments[0] = std::make_unique<SliderAttachment> (valueTreeState, parameterId ("INPUTLevel"), inputLevelFader);
    sliderAttachments[1] = std::make_unique<SliderAttachment> (valueTreeState, parameterId ("OUTPUTLevel"), outputLevelFader);
    sliderAttachments[2] = std::make_unique<SliderAttachment> (valueTreeState, parameterId ("TONEStretch"), toneStretchKnob);
    sliderAttachments[3] = std::make_unique<SliderAttachment> (valueTreeState, parameterId ("RNDWidth"), rndWidthKnob);

    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    // A button attachment turns its switch on for parameter values of 0.5 and above, and writes 1
    // or 0 back when the switch is clicked.
    buttonAttachments[0] = std::make_unique<ButtonAttachment> (valueTreeState, parameterId ("LFOSync"), lfoSyncButton);
    buttonAttachments[1] = std::make_unique<ButtonAttachment> (valueTreeState, parameterId ("RNDSync"), rndSyncButton);
    buttonAttachments[2] = std::make_unique<ButtonAttachment> (valueTreeState, parameterId ("RNDBounce"), rndBounceButton);
    buttonAttachments[3] = std::make_unique<ButtonAttachment> (valueTreeState, parameterId ("ENVFlip"), envFlipButton);
    buttonAttachments[4] = std::make_unique<ButtonAttachment> (valueTreeState, parameterId ("RNDWave"), rndWaveButton);

    // A default juce::Colour is fully transparent, so the switches need this before they can show.
    toggleButtonLookAndFeel.colour = accentColour;
    toggleButtonLookAndFeel.lineWidth = 2.5f;

    for (auto* button : { &lfoSyncButton, &rndSyncButton, &rndBounceButton, &envFlipButton, &rndWaveButton })
    {
        button->setLookAndFeel (&toggleButtonLookAndFeel);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible (*button);
    }

    // Set after the attachments have given the switches their states, so that building the
    // panel runs no knob swap; the main panel's first layout makes the choice instead.
    lfoSyncButton.onClick = [this] { lfoSyncClicked(); };
    rndSyncButton.onClick = [this] { rndSyncClicked(); };
}

// Members are destroyed in reverse order of declaration: the attachments first, while the controls
// they listen to still exist, then the controls, then the look-and-feels the controls point to
// without owning. Reordering the header's members can break this.
VerlanoHiddenPanel::~VerlanoHiddenPanel() = default;

void VerlanoHiddenPanel::setupSlider (juce::Slider& slider,
                                      juce::Slider::SliderStyle style,
                                      float minimum,
                                      float maximum,
                                      float interval,
                                      float initialValue,
                                      juce::LookAndFeel* lookAndFeelToUse)
{
    slider.setSliderStyle (style);
    // Without a text box the control keeps its whole bounds; 50 and 20 would only size such a box.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 50, 20);
    // Must precede setValue, which limits the value to the range in force: with 0 to 1, an initial
    // value of 2 would end as 1.
    slider.setRange (minimum, maximum, interval);

    // No notification: nothing listens yet, and a queued one would reach the attachment made
    // next and write this value to the parameter whenever the attachment takes its own value
    // later (as it does when the editor is built on a host thread holding the message lock).
    slider.setValue (initialValue, juce::dontSendNotification);
    slider.setLookAndFeel (lookAndFeelToUse);
    slider.setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible (slider);
}

void VerlanoHiddenPanel::paint (juce::Graphics& g)
{
    // Rebuilt on every paint; the panel is painted only while it is shown.
    background = EmbeddedAssets::hiddenPanelSvg.createDrawable();

    if (background == nullptr)
        return;

    // Each axis is scaled on its own, so the artwork fills the panel even when the proportions
    // differ.
    if (getWidth() > 0 && getHeight() > 0)
        background->setTransformToFit (getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    background->draw (g, 1.0f);
}

void VerlanoHiddenPanel::resized()
{
    // The only position that follows the panel's width: at 400 wide it starts at 200 - 11 = 189.
    // The other controls sit at fixed pixels and do not move with a stretched background.
    closeButton.setBounds (getWidth() / 2 - 11, 15, 25, 11);
    inputLevelFader.setBounds (50, 68, 18, 99);
    outputLevelFader.setBounds (90, 68, 18, 99);
    toneStretchKnob.setBounds (165, 66, 36, 36);
    rndWidthKnob.setBounds (165, 133, 36, 36);

    // One column of switches, 19 apart.
    lfoSyncButton.setBounds (326, 69, 36, 14);
    rndSyncButton.setBounds (326, 88, 36, 14);
    rndBounceButton.setBounds (326, 107, 36, 14);
    envFlipButton.setBounds (326, 126, 36, 14);
    rndWaveButton.setBounds (326, 145, 36, 14);
}

// Reads the switch rather than the parameter, so the switch must already be attached for the
// choice to match the stored state. Repeated calls are harmless, and the hidden knob stays
// attached to its parameter.
void VerlanoHiddenPanel::updateLfoSpeedKnobs()
{
    const auto synced = lfoSyncButton.getToggleState();
    lfoSpeedKnob->setVisible (! synced);
    lfoSyncSpeedKnob->setVisible (synced);
}

// Independent of the LFO pair: one generator can show its synced knob while the other shows its
// free-running one.
void VerlanoHiddenPanel::updateRndSpeedKnobs()
{
    const auto synced = rndSyncButton.getToggleState();
    rndSpeedKnob->setVisible (! synced);
    rndSyncSpeedKnob->setVisible (synced);
}

// Only hides the panel. The attachments live on, so its controls keep following their parameters
// and a sync change still swaps the main panel's knobs while it is closed.
void VerlanoHiddenPanel::closeHiddenPanel()
{
    setVisible (false);
}

// Runs after the toggle state has changed, so the update sees the new state. The attachment sets
// the switch with a click notification, so a change of the parameter by the host arrives here as
// well.
void VerlanoHiddenPanel::lfoSyncClicked()
{
    updateLfoSpeedKnobs();
}

void VerlanoHiddenPanel::rndSyncClicked()
{
    updateRndSpeedKnobs();
}
