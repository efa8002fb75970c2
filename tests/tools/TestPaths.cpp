/*
 * Turns each location, taken from the environment or else from the build tree, into a juce::File,
 * and reduces a bundle folder to its module before PluginPath picks the path to load.
 */
#include "tests/tools/TestPaths.h"

#include "tools/host/PluginPath.h"

namespace
{
juce::File fromEnvironment (const char* name, const char* fallback)
{
    // An empty variable counts as unset.
    const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
    return juce::File::getCurrentWorkingDirectory().getChildFile (value.isNotEmpty() ? value : juce::String (fallback));
}
} // namespace

juce::File TestPaths::module()
{
    const auto given = fromEnvironment ("VERLANO_VST3", VERLANO_TEST_MODULE);
    return given.isDirectory() ? PluginPath::moduleInBundle (given) : given;
}

juce::File TestPaths::host()
{
    return fromEnvironment ("VERLANO_HOST", VERLANO_TEST_HOST);
}

juce::File TestPaths::plugin()
{
    return PluginPath::resolve (module().getFullPathName());
}
