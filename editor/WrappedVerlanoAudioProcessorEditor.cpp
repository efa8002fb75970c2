#include "editor/WrappedVerlanoAudioProcessorEditor.h"

#include "editor/SettingsFolderOverride.h"
#include "editor/StoredScale.h"
#include "processor/VerlanoAudioProcessor.h"

namespace
{
constexpr int panelWidth = 1024;
constexpr int panelHeight = 432;
constexpr const char* scaleFactorKey = "scaleFactor";
} // namespace

WrappedVerlanoAudioProcessorEditor::WrappedVerlanoAudioProcessorEditor (VerlanoAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit),
      mainComponent (processorToEdit)
{
    addAndMakeVisible (mainComponent);

    juce::PropertiesFile::Options options;
    options.applicationName = "Verlano";
    options.filenameSuffix = "solviksettings";
    options.osxLibrarySubFolder = juce::String ("Application Support/") + "Solvik" + "/" + "Verlano";
    options.commonToAllUsers = true;
    SettingsFolderOverride::apply (options);
    appProperties.setStorageParameters (options);

    if (auto* limits = getConstrainer())
    {
        limits->setFixedAspectRatio (static_cast<double> (panelWidth) / panelHeight);
        limits->setSizeLimits (panelWidth / 2, panelHeight / 2, panelWidth, panelHeight);
    }

    setResizable (true, true);

    // The first fetch opens both settings files and decides, by one test save, whether the
    // all-users file can be written; otherwise the per-user file serves from then on.
    auto scale = 1.0;

    if (auto* settings = appProperties.getCommonSettings (true))
        scale = limitStoredScale (settings->getDoubleValue (scaleFactorKey, 1.0));

    // Not through the constrainer; changing from the empty size runs resized, which stores
    // the scale of the resulting width and lays out the panel.
    setSize (static_cast<int> (scale * panelWidth), static_cast<int> (scale * panelHeight));
}

// The settings store goes first and writes out a change that is still waiting for its save.
WrappedVerlanoAudioProcessorEditor::~WrappedVerlanoAudioProcessorEditor() = default;

void WrappedVerlanoAudioProcessorEditor::resized()
{
    const auto scale = static_cast<float> (getWidth()) * (1.0f / static_cast<float> (panelWidth));

    if (auto* settings = appProperties.getCommonSettings (true))
        settings->setValue (scaleFactorKey, static_cast<double> (scale));

    // The panel keeps its own 1024 x 432 layout, so after the first call only its scale changes.
    mainComponent.setTransform (juce::AffineTransform::scale (scale));
    mainComponent.setBounds (0, 0, panelWidth, panelHeight);
}
