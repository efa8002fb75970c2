/*
 * Checks which settings folder wins: the one set inside the program, then an absolute path from
 * the environment, otherwise none. One test follows the choice through to the file an editor
 * leaves behind.
 */
#include "EditorTestSupport.h"
#include "editor/SettingsFolderOverride.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace EditorTest;

namespace
{
// Each test runs in a program of its own, so changing the environment is safe here.
class ScopedEnvironmentFolder
{
public:
    explicit ScopedEnvironmentFolder (const char* value) { setenv ("VERLANO_SETTINGS_FOLDER", value, 1); }
    // Removes the variable instead of restoring an earlier value, so these objects must not be
    // nested.
    ~ScopedEnvironmentFolder() { unsetenv ("VERLANO_SETTINGS_FOLDER"); }
};

TEST (SettingsFolderOverride, TheEnvironmentRedirectsAnEditorInAnotherProgram)
{
    // Neither this folder nor its parent exists yet, so the editor has to create both.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("verlano-editor-env-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()))
                            .getChildFile ("not-yet-made");
    const ScopedEnvironmentFolder environment (folder.getFullPathName().toRawUTF8());
    // Stops before an editor could write to the user's real settings.
    ASSERT_EQ (SettingsFolderOverride::get(), folder);

    VerlanoAudioProcessor processor;
    {
        OpenEditor editor (processor);
    }

    EXPECT_TRUE (folder.getChildFile ("Verlano.solviksettings").existsAsFile());
    folder.getParentDirectory().deleteRecursively();
}

TEST (SettingsFolderOverride, IgnoresARelativeFolderAndYieldsToTheInProcessOne)
{
    {
        const ScopedEnvironmentFolder environment ("relative/folder");
        EXPECT_EQ (SettingsFolderOverride::get(), juce::File());

        juce::PropertiesFile::Options options;
        SettingsFolderOverride::apply (options);
        // Without an override, the options stay as they were.
        EXPECT_TRUE (options.folderName.isEmpty());
    }

    const ScopedEnvironmentFolder environment ("/tmp/verlano-not-used");
    const ScopedSettingsFolder settings;
    EXPECT_EQ (SettingsFolderOverride::get(), settings.getSettingsFile().getParentDirectory());
}
} // namespace
