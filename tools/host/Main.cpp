// verlano-host: loads a VST3 plug-in through JUCE's hosting, describes it, and renders audio
// through it. Run `verlano-host help` for the syntax.

#include "tools/host/CommandLine.h"
#include "tools/host/Commands.h"
#include "tools/host/EditorWindow.h"
#include "tools/host/HostError.h"
#include "tools/host/X11Setup.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <iostream>

int main (int argc, char* argv[])
{
#if ! JUCE_WINDOWS
    // A write past a file-size limit (ulimit -f) or into a FIFO nobody reads any more then fails
    // like one on a full disk: reported with exit code 4 and its temporary file removed, rather
    // than the signal ending the process and leaving a partial file.
    std::signal (SIGXFSZ, SIG_IGN);
    std::signal (SIGPIPE, SIG_IGN);
#endif

    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        const auto options = CommandLine::parse (arguments);

        if (options.command == HostOptions::Command::help)
        {
            std::cout << CommandLine::usage();
            return 0;
        }

        // Always: the plug-in's own framework copy may talk to the display from its threads
        // even when no editor is asked for (a view is made to ask whether it has an editor).
        X11Setup::prepareForWindows();

        // Before loading anything, so a render does not run only to fail at its end.
        if (options.editorSeconds)
            EditorWindow::requireDisplay();

        const juce::ScopedJuceInitialiser_GUI juce;

        return options.command == HostOptions::Command::info ? Commands::info (options)
                                                             : Commands::render (options);
    }
    catch (const HostError& e)
    {
        std::cerr << "verlano-host: " << e.what() << std::endl;
        return (int) e.code;
    }
}
