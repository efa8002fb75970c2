#include "tests/tools/HostRun.h"

#include "tests/support/FrameworkAssertions.h"
#include "tests/tools/TestPaths.h"

#include <iostream>

HostRun HostRun::run (const juce::StringArray& arguments)
{
    juce::StringArray command { TestPaths::host().getFullPathName() };
    command.addArray (arguments);

    HostRun result;
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        result.output = "could not start " + command[0];
        return result;
    }

    // The Windows host writes CRLF line ends; the expectations are written with LF. A build
    // that logs the framework's assertions may show known ones, which are no output of the host.
    result.output = FrameworkAssertions::withoutKnown (process.readAllProcessOutput().replace ("\r\n", "\n"));

    if (process.waitForProcessToFinish (120000))
        result.exitCode = (int) process.getExitCode();

    // Passed on, so that CTest's check for assertions sees the host's as well as the test's own.
    if (FrameworkAssertions::holdsUnknown (result.output))
        std::cerr << result.output << std::endl;

    return result;
}
