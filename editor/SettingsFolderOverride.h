#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A hook for tests: while a folder is set, the editor keeps its settings file there instead of
// in the framework's all-users and per-user places (both then name the same file in that
// folder). In-process tests call set(); tests that run the plug-in in another program set the
// environment variable VERLANO_SETTINGS_FOLDER to an absolute path. With neither, nothing
// changes. Message thread only.
namespace SettingsFolderOverride
{
// An empty juce::File clears the override; it takes precedence over the environment.
void set (const juce::File& folder);

// The folder in force, or an empty juce::File when there is none.
juce::File get();

// Points the options at the override folder when there is one; leaves them untouched otherwise.
void apply (juce::PropertiesFile::Options& options);
} // namespace SettingsFolderOverride
