/*
 * Turns the path a user typed into the one the VST3 loader takes, checking that it exists and has
 * the expected shape. A file is first traced up to its bundle, a folder is taken as the bundle,
 * and the module for this build's architecture is then looked up below it. Platform switches
 * decide whether the bundle or the module is returned.
 */
#include "tools/host/PluginPath.h"

#include "tools/host/HostError.h"

namespace
{
juce::String architectureFolder()
{
#if JUCE_WINDOWS
   #if defined(_M_ARM64) || defined(__aarch64__)
    return "arm64-win";
   #else
    return "x86_64-win";
   #endif
#elif JUCE_LINUX || JUCE_BSD
   #if defined(__aarch64__)
    return "aarch64-linux";
   #elif defined(__i386__)
    return "i386-linux";
   #else
    return "x86_64-linux";
   #endif
#else
    return {};
#endif
}

juce::String moduleExtension()
{
#if JUCE_WINDOWS
    return ".vst3";
#else
    return ".so";
#endif
}

juce::String quoted (const juce::File& f)
{
    return "'" + f.getFullPathName() + "'";
}
} // namespace

juce::File PluginPath::moduleInBundle (const juce::File& bundle)
{
#if JUCE_MAC
    return bundle;
#else
    // On x86-64 Linux, Echo.vst3 gives Echo.vst3/Contents/x86_64-linux/Echo.so, so a renamed
    // bundle folder no longer matches its module.
    return bundle.getChildFile ("Contents")
        .getChildFile (architectureFolder())
        .getChildFile (bundle.getFileNameWithoutExtension() + moduleExtension());
#endif
}

juce::File PluginPath::bundleOfModule (const juce::File& module)
{
    // Climbs three levels from the module. The architecture folder's name is not compared, so a
    // module for another architecture still leads to its bundle.
    const auto architecture = module.getParentDirectory();
    const auto contents = architecture.getParentDirectory();
    const auto bundle = contents.getParentDirectory();

    if (contents.getFileName() == "Contents" && bundle.hasFileExtension (".vst3") && bundle.isDirectory())
        return bundle;

    return {};
}

juce::File PluginPath::resolve (const juce::String& userPath)
{
    if (userPath.isEmpty())
        throw HostError (ExitCode::usage, "no plug-in given");

    // An absolute path replaces the working directory here, and a relative one is resolved against
    // it.
    const auto given = juce::File::getCurrentWorkingDirectory().getChildFile (userPath);

    if (! given.exists())
        throw HostError (ExitCode::pluginNotLoaded, "plug-in not found: " + quoted (given));

    // Stays an invalid File for a file outside a bundle, which the platform branches below treat
    // differently.
    auto bundle = given.isDirectory() ? given : bundleOfModule (given);

    if (given.isDirectory() && ! given.hasFileExtension (".vst3"))
        throw HostError (ExitCode::pluginNotLoaded, "not a VST3 bundle (no .vst3 extension): " + quoted (given));

#if JUCE_WINDOWS
    // A bundle's module, or a module file of the older single-file layout.
    if (bundle != juce::File())
    {
        // Looked up afresh even if the user named a module, so one from another architecture's
        // folder is swapped for the one matching this build.
        const auto module = moduleInBundle (bundle);

        if (! module.existsAsFile())
            throw HostError (ExitCode::pluginNotLoaded, "the bundle holds no module for this platform: expected " + quoted (module));

        return module;
    }

    // With no bundle around it, only the extension shows that the file is meant as a plug-in.
    if (! given.hasFileExtension (".vst3"))
        throw HostError (ExitCode::pluginNotLoaded, "not a VST3 module (no .vst3 extension): " + quoted (given));

    return given;
#else
    if (bundle == juce::File())
        throw HostError (ExitCode::pluginNotLoaded, "not inside a VST3 bundle: " + quoted (given));

   #if ! JUCE_MAC
    // The module is only checked here, to give a clear error early; the loader still gets the
    // bundle.
    const auto module = moduleInBundle (bundle);

    if (! module.existsAsFile())
        throw HostError (ExitCode::pluginNotLoaded, "the bundle holds no module for this platform: expected " + quoted (module));
   #endif

    return bundle;
#endif
}
