/*
 * Opens the plug-in's editor, tied to this processor; the caller owns it.
 */
#include "editor/WrappedVerlanoAudioProcessorEditor.h"
#include "processor/VerlanoAudioProcessor.h"

juce::AudioProcessorEditor* VerlanoAudioProcessor::createEditor()
{
    return new WrappedVerlanoAudioProcessorEditor (*this);
}
