#include "editor/SettingsFolderOverride.h"

namespace
{
juce::File& folderSetInProcess()
{
    static juce::File folder;
    return folder;
}

juce::File folderFromEnvironment()
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("VERLANO_SETTINGS_FOLDER", {});

    // A relative path would land somewhere depending on the host's working folder.
    if (! juce::File::isAbsolutePath (path))
        return {};

    return juce::File (path);
}
} // namespace

namespace SettingsFolderOverride
{
void set (const juce::File& folder)
{
    folderSetInProcess() = folder;
}

juce::File get()
{
    if (folderSetInProcess() != juce::File())
        return folderSetInProcess();

    return folderFromEnvironment();
}

void apply (juce::PropertiesFile::Options& options)
{
    // The framework takes an absolute folder name as it stands, on every platform and for
    // the all-users file as for the per-user one.
    if (const auto folder = get(); folder != juce::File())
        options.folderName = folder.getFullPathName();
}
} // namespace SettingsFolderOverride
