#include "tools/host/PluginSession.h"

#include "tools/host/HostError.h"

// The SDK's interface headers do not build cleanly with this project's warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#pragma GCC diagnostic pop

namespace
{
// Gets the raw VST3 interface through JUCE's visitor, or null if the instance reports no VST3
// client. The pointer is borrowed: no reference is added, so callers must not release it.
Steinberg::Vst::IComponent* componentOf (const juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            component = static_cast<Steinberg::Vst::IComponent*> (client.getIComponentPtr());
        }

        Steinberg::Vst::IComponent* component = nullptr;
    };

    Visitor visitor;
    instance.getExtensions (visitor);
    return visitor.component;
}
} // namespace

PluginSession::PluginSession (const juce::File& pluginFile)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, pluginFile.getFullPathName());

    if (found.isEmpty())
        throw HostError (ExitCode::pluginNotLoaded, "no VST3 plug-in class could be read from '"
                                                        + pluginFile.getFullPathName() + "'");

    // A file may hold several classes; the first is used, and it is copied because the array
    // deletes its entries.
    description = *found.getFirst();

    juce::String error;
    // The rate and block size are only starting values, which prepare replaces.
    instance = format.createInstanceFromDescription (description, 44100.0, 512, error);

    if (instance == nullptr)
        throw HostError (ExitCode::pluginNotLoaded, "cannot create '" + description.name
                                                        + "': " + error);
}

PluginSession::~PluginSession()
{
    if (instance != nullptr)
        instance->releaseResources();
}

bool PluginSession::setChannels (int numChannels)
{
    const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);

    if (instance->getBusCount (true) < 1 || instance->getBusCount (false) < 1)
        return false;

    // Starting from the current layout leaves further buses, such as a side-chain, as they are.
    auto layout = instance->getBusesLayout();
    layout.inputBuses.getReference (0) = set;
    layout.outputBuses.getReference (0) = set;

    return instance->setBusesLayout (layout);
}

void PluginSession::prepare (double sampleRate, int blockSize)
{
    instance->prepareToPlay (sampleRate, blockSize);

    // Limits the wait to two seconds; after that prepare returns without an error even if the
    // latencies still differ.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;

    // Messages are pumped at least once before comparing, since a pending latency change is not
    // yet visible to the host.
    do
        pumpMessages (5);
    while (instance->getLatencySamples() != getComponentLatency() && juce::Time::getMillisecondCounter() < deadline);
}

int PluginSession::getComponentLatency() const
{
    auto* component = componentOf (*instance);

    if (component == nullptr)
        return instance->getLatencySamples();

    Steinberg::Vst::IAudioProcessor* processor = nullptr;

    // A successful query adds a reference, which the release below gives back once the latency is
    // read. Without this interface the host's own figure is returned, which also ends the wait in
    // prepare.
    if (component->queryInterface (Steinberg::Vst::IAudioProcessor_iid, (void**) &processor) != Steinberg::kResultOk
        || processor == nullptr)
        return instance->getLatencySamples();

    const auto latency = (int) processor->getLatencySamples();
    processor->release();
    return latency;
}

void PluginSession::pumpMessages (int milliseconds)
{
    // Must run on the message thread, which owns the dispatch loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
