#include "tools/host/StateFile.h"

#include "tools/host/HostError.h"

namespace
{
juce::String pathOf (const juce::File& f)
{
    return "'" + f.getFullPathName() + "'";
}
} // namespace

void StateFile::save (juce::AudioProcessor& processor, OutputFile& file)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    file.getStream().write (state.getData(), state.getSize());
    file.commit();
}

void StateFile::load (juce::AudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock state;

    if (! file.existsAsFile() || ! file.loadFileAsData (state) || state.isEmpty())
        throw HostError (ExitCode::badFile, "cannot read a state from " + pathOf (file));

    // JUCE's host would pass anything on; refuse what it did not write itself, so a wrong
    // file is reported instead of silently changing nothing.
    if (juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()) == nullptr)
        throw HostError (ExitCode::badFile, pathOf (file) + " holds no plug-in state written by this host");

    processor.setStateInformation (state.getData(), (int) state.getSize());
}
