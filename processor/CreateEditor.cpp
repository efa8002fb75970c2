#include "processor/VerlanoAudioProcessor.h"

#if VERLANO_EDITOR_WIP
 #include "editor/WrappedVerlanoAudioProcessorEditor.h"
#endif

// Until the product's own editor exists, the framework's generic editor lists the parameters.
juce::AudioProcessorEditor* VerlanoAudioProcessor::createEditor()
{
   #if VERLANO_EDITOR_WIP
    return new WrappedVerlanoAudioProcessorEditor (*this);
   #else
    return new juce::GenericAudioProcessorEditor (*this);
   #endif
}
