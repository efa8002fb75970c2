#pragma once

#include "editor/VerlanoComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

class VerlanoAudioProcessor;

// The window the host shows: the main panel scaled uniformly between one half and one, with a
// fixed 1024:432 aspect ratio and a resize corner. The scale (width / 1024) is kept in the
// settings file under "scaleFactor" from one opening to the next.
class WrappedVerlanoAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit WrappedVerlanoAudioProcessorEditor (VerlanoAudioProcessor& processorToEdit);
    ~WrappedVerlanoAudioProcessorEditor() override;

    void resized() override;

    VerlanoComponent mainComponent;
    juce::ApplicationProperties appProperties;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WrappedVerlanoAudioProcessorEditor)
};
