/*
 * Builds and lays out the plug-in's main panel and keeps its four meter lights moving. The
 * constructor sets up the knobs, ties each to a parameter, and adds two overlays that stay hidden
 * until their buttons are clicked. Knob values travel through the slider attachments, while meter
 * values are polled from the processor's atomics by a timer. Child order matters, because the
 * overlays have to lie in front of the controls they cover.
 */
#include "editor/VerlanoComponent.h"

#include "editor/BuildIdentifier.h"
#include "editor/EmbeddedAssets.h"
#include "editor/EmbeddedFont.h"
#include "processor/ParameterTable.h"
#include "processor/VerlanoAudioProcessor.h"

namespace
{
const juce::String websiteText { "https://solvik.example" };
const juce::String emailText { "support@solvik.example" };
const juce::String productText { "Verlano - Orbinalia" };
const juce::String versionText { JucePlugin_VersionString };

// Display values are not limited by the processor; a value that is not a number shows unlit.
float limitLevel (float value) noexcept
{
    // The negated test also catches a value that is not a number, which a plain value < 0 would
    // let through both checks. So -0.2 and NaN give 0, and 1.7 gives 1.
    if (! (value >= 0.0f))
        value = 0.0f;

    if (value > 1.0f)
        value = 1.0f;

    return value;
}
} // namespace

// The expansion panel receives pointers to the free and synced speed knobs because its update
// calls decide which knob of each pair is visible.
VerlanoComponent::VerlanoComponent (VerlanoAudioProcessor& processor)
    : audioProcessor (processor),
      hiddenPanel (processor.valueTreeState, &lfoSpeedKnob, &lfoSyncSpeedKnob, &rndSpeedKnob, &rndSyncSpeedKnob)
{
    // Parsed once and shared by the fourteen knobs that use this look-and-feel, since
    // createDrawable parses the document again on each call.
    knobLookAndFeel.knobDrawable = EmbeddedAssets::knobSvg.createDrawable();
    largeKnobLookAndFeel.knobDrawable = EmbeddedAssets::largeKnobSvg.createDrawable();

    struct KnobRow
    {
        juce::Slider& knob;
        const char* parameterId;
        juce::LookAndFeel* lookAndFeel;
    };

    // One row per knob, read by two loops: the first sets the knob up, the second stores its
    // attachment at the same index. A new row therefore also needs the array size here raised and
    // a slot in sliderAttachments.
    const std::array<KnobRow, 16> knobs { {
        { lfoSpeedKnob, parameterId ("LFOSpeed"), &knobLookAndFeel },
        { lfoSyncSpeedKnob, parameterId ("LFOSyncSpeed"), &knobLookAndFeel },
        { lfoShapeKnob, parameterId ("LFOShape"), &knobLookAndFeel },
        { lfoWidthKnob, parameterId ("LFOWidth"), &knobLookAndFeel },
        { rndSpeedKnob, parameterId ("RNDSpeed"), &knobLookAndFeel },
        { rndSyncSpeedKnob, parameterId ("RNDSyncSpeed"), &knobLookAndFeel },
        { rndShapeKnob, parameterId ("RNDShape"), &knobLookAndFeel },
        { rndEnvToKnob, parameterId ("RNDEnvTo"), &knobLookAndFeel },
        { envSpeedKnob, parameterId ("ENVSpeed"), &knobLookAndFeel },
        { envSensitivityKnob, parameterId ("ENVSensitivity"), &knobLookAndFeel },
        { tonePolarimixKnob, parameterId ("TONEPolarimix"), &knobLookAndFeel },
        { toneStagesKnob, parameterId ("TONEStages"), &knobLookAndFeel },
        { modLfoKnob, parameterId ("MODLfo"), &knobLookAndFeel },
        { modRndKnob, parameterId ("MODRnd"), &knobLookAndFeel },
        { mainFrequencyKnob, parameterId ("MAINFrequency"), &largeKnobLookAndFeel },
        { mainFeedbackKnob, parameterId ("MAINFeedback"), &largeKnobLookAndFeel },
    } };

    for (const auto& row : knobs)
        setupKnob (row.knob, 0.0f, 1.0f, 0.001f, 0.0f, row.lookAndFeel);

    // The choice knobs show the chosen entry's text while they are dragged.
    for (auto* knob : { &lfoSyncSpeedKnob, &rndSyncSpeedKnob, &toneStagesKnob })
        knob->setPopupDisplayEnabled (true, false, this, 2000);

    // Attached last: each knob then takes its parameter's range and current value.
    for (size_t i = 0; i < knobs.size(); ++i)
        sliderAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            audioProcessor.valueTreeState, knobs[i].parameterId, knobs[i].knob);

    for (auto* led : { &lfoLed, &rndLed, &envLed, &levelLed })
        setupMeterLED (*led);

    // Every 33 ms, about 30 updates a second. Timer callbacks arrive on the message thread, so
    // with the editor built on that thread none can run before the constructor has finished.
    startTimer (33);

    vButtonLookAndFeel.colour = accentColour;

    vButton.onClick = [this] { showHiddenPanel(); };
    vButton.setLookAndFeel (&vButtonLookAndFeel);
    vButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (vButton);

    hiddenPanel.setVisible (false);
    // Unlike addAndMakeVisible, this leaves the panel hidden. Being added after the knobs and
    // vButton puts it in front of them once shown.
    addChildComponent (hiddenPanel);

    auto logoHover = EmbeddedAssets::logoHoverSvg.createDrawable();
    auto logo = EmbeddedAssets::logoSvg.createDrawable();
    logoButtonLookAndFeel.normalDrawable = std::move (logo);
    logoButtonLookAndFeel.hoverDrawable = std::move (logoHover);

    logoButton.onClick = [this] { showInfoPanel(); };
    logoButton.setLookAndFeel (&logoButtonLookAndFeel);
    logoButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (logoButton);

    infoPanel.websiteLabel.setText (websiteText, juce::dontSendNotification);
    infoPanel.emailLabel.setText (emailText, juce::dontSendNotification);
    infoPanel.productLabel.setText (productText, juce::dontSendNotification);
    infoPanel.versionLabel.setText (versionText, juce::dontSendNotification);
    infoPanel.buildLabel.setText (getBuildIdentifier(), juce::dontSendNotification);

    // Created once and copied for the overlay and its labels, as each call makes a new typeface.
    // The extra spacing is 19 * 0.04 = 0.76 units per character.
    const auto font = createEmbeddedFont (19.0f, 0.04f);
    infoPanel.font = std::make_unique<juce::Font> (font);

    for (auto* label : { &infoPanel.websiteLabel, &infoPanel.emailLabel, &infoPanel.productLabel,
                         &infoPanel.buildLabel, &infoPanel.versionLabel })
        infoPanel.setupLabel (*label, font);

    infoPanel.artwork = EmbeddedAssets::infoPanelSvg.createDrawable();

    infoPanel.setLookAndFeel (&infoPanelLookAndFeel);
    infoPanel.setVisible (false);
    // Added last so that it covers everything else, the expansion panel included, when it is
    // shown.
    addChildComponent (infoPanel);

    background = EmbeddedAssets::mainPanelSvg.createDrawable();
}

// Nothing is detached by hand, so teardown follows the reverse of the members' declaration order;
// a slider attachment has to be destroyed before its slider.
VerlanoComponent::~VerlanoComponent() = default;

void VerlanoComponent::setupKnob (juce::Slider& knob,
                                  float minimum,
                                  float maximum,
                                  float interval,
                                  float initialValue,
                                  juce::LookAndFeel* lookAndFeelToUse)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 50, 20);
    // The range comes before the value because setValue constrains what it is given to the current
    // range.
    knob.setRange (minimum, maximum, interval);

    // No notification, for the same reason as the expansion panel's sliders: a queued one could
    // reach the attachment and write this value to the parameter.
    knob.setValue (initialValue, juce::dontSendNotification);

    knob.setLookAndFeel (lookAndFeelToUse);

    knob.setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible (knob);
}

// Sets only the look; level is written by timerCallback on each tick.
void VerlanoComponent::setupMeterLED (solvik::gui::MeterLED& led)
{
    led.onColour = ledOnColour;
    led.ringColour = accentColour;
    led.offColour = ledOffColour;
    led.ringWidth = 5.0f;
    addAndMakeVisible (led);
}

void VerlanoComponent::paint (juce::Graphics& g)
{
    // The drawing is null when the embedded document could not be parsed; the child components
    // still paint themselves.
    if (background == nullptr)
        return;

    // Drawn for a 1024 x 437 view box and squeezed slightly in height to fill the panel.
    background->setTransformToFit ({ 0.0f, 0.0f, 1024.0f, 432.0f }, juce::RectanglePlacement::stretchToFit);
    // The vertical factor is 432 / 437, about 0.989, so artwork at y = 218.5 lands at 216. The fit
    // replaces the previous transform, so repeated paints do not shrink the drawing further.
    background->draw (g, 1.0f);
}

// All bounds are absolute positions in a 1024 x 432 panel and ignore the component's actual size,
// so any scaling has to be applied from outside.
void VerlanoComponent::resized()
{
    lfoSpeedKnob.setBounds (35, 53, 90, 90);
    lfoSyncSpeedKnob.setBounds (35, 53, 90, 90);
    // Shares its bounds with the free speed knob, so just one of them may show. Each resize hides
    // the synced knob first, which is why the update calls at the end must run every time.
    lfoSyncSpeedKnob.setVisible (false);
    lfoShapeKnob.setBounds (35, 180, 90, 90);
    lfoWidthKnob.setBounds (35, 307, 90, 90);
    rndSpeedKnob.setBounds (192, 53, 90, 90);
    rndSyncSpeedKnob.setBounds (192, 53, 90, 90);
    rndSyncSpeedKnob.setVisible (false);
    rndShapeKnob.setBounds (192, 180, 90, 90);
    rndEnvToKnob.setBounds (192, 307, 90, 90);
    envSpeedKnob.setBounds (350, 53, 90, 90);
    envSensitivityKnob.setBounds (350, 180, 90, 90);
    tonePolarimixKnob.setBounds (508, 53, 90, 90);
    toneStagesKnob.setBounds (508, 180, 90, 90);
    modLfoKnob.setBounds (350, 320, 90, 90);
    modRndKnob.setBounds (508, 320, 90, 90);
    mainFrequencyKnob.setBounds (668, 70, 144, 144);
    mainFeedbackKnob.setBounds (847, 70, 144, 144);

    lfoLed.setBounds (35, 14, 15, 15);
    rndLed.setBounds (189, 14, 15, 15);
    envLed.setBounds (348, 14, 15, 15);
    levelLed.setBounds (656, 14, 15, 15);

    vButton.setBounds (814, 403, 25, 11);
    // Flush with the lower right corner: 630 + 394 = 1024 and 226 + 206 = 432. It covers vButton
    // while open.
    hiddenPanel.setBounds (630, 226, 394, 206);
    logoButton.setBounds (988, 12, 25, 20);
    infoPanel.setBounds (0, 0, 1024, 432);

    // This is how an opening editor shows the speed knob that matches each sync switch.
    hiddenPanel.updateLfoSpeedKnobs();
    hiddenPanel.updateRndSpeedKnobs();
}

void VerlanoComponent::timerCallback()
{
    // Relaxed loads are enough because the four readings are independent and only displayed; they
    // need not belong to the same audio block.
    const auto lfo = audioProcessor.lfoMeterValue.load (std::memory_order_relaxed);
    const auto rnd = audioProcessor.rndMeterValue.load (std::memory_order_relaxed);
    const auto env = audioProcessor.envMeterValue.load (std::memory_order_relaxed);
    const auto level = audioProcessor.levelMeterValue.load (std::memory_order_relaxed);

    lfoLed.level = limitLevel (lfo);
    rndLed.level = limitLevel (rnd);
    envLed.level = limitLevel (env);
    levelLed.level = limitLevel (level);

    // Requested even when the level has not changed; repaint only marks the area, and drawing
    // follows later on the message thread.
    lfoLed.repaint();
    rndLed.repaint();
    envLed.repaint();
    levelLed.repaint();
}

void VerlanoComponent::showHiddenPanel()
{
    // Not a toggle: another call while the panel is open changes nothing.
    hiddenPanel.setVisible (true);
}

void VerlanoComponent::showInfoPanel()
{
    infoPanel.setVisible (true);
}
