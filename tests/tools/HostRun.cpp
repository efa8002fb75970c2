/*
 * Runs the host executable as a child process with the given arguments; exitCode stays -1 if it
 * cannot start or does not finish.
 */
#include "tests/tools/HostRun.h"

#include "tests/tools/TestPaths.h"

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

    // The Windows host writes CRLF line ends; the expectations are written with LF.
    result.output = process.readAllProcessOutput().replace ("\r\n", "\n");

    // The pipe is read before this wait because a child blocked on a full pipe would not exit.
    if (process.waitForProcessToFinish (120000))
        result.exitCode = (int) process.getExitCode();

    return result;
}
