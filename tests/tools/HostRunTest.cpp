// The harness that runs verlano-host: whatever a run started is gone when the run returns.

#include "tests/tools/HostRun.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS

   #include <fstream>

namespace
{
// Alive and not a zombie: a container's first process may never reap the orphans it inherits.
bool isRunning (int pid)
{
    std::ifstream stat ("/proc/" + std::to_string (pid) + "/stat");
    std::string line;

    if (! std::getline (stat, line))
        return false;

    const auto nameEnd = line.rfind (')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] != 'Z';
}

bool endsWithin (int pid, int milliseconds)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (isRunning (pid))
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (10);
    }

    return true;
}
} // namespace

TEST (HostRun, EndsEverythingTheRunStarted)
{
    struct Case
    {
        const char* name;
        const char* script; // prints the ID of the process that must not outlive the run
        juce::uint32 timeoutMs;
        int expectedExit;
    };

    const Case cases[] = {
        // A child left behind holds the output pipe open, as a stuck child of the host would;
        // a run that waited for the pipe's end would time out and report -1.
        { "a child left running", "sleep 300 & echo $!", 120000, 0 },
        { "a program that outlives its timeout", "echo $$; exec sleep 300", 500, -1 },
    };

    for (const auto& c : cases)
    {
        HostRun::Options options;
        options.timeoutMs = c.timeoutMs;

        const auto r = HostRun::runCommand ({ "/bin/sh", "-c", c.script }, options);
        const auto pid = r.output.getIntValue();

        EXPECT_EQ (r.exitCode, c.expectedExit) << c.name << "\n" << r.output;
        ASSERT_GT (pid, 0) << c.name << "\n" << r.output;
        EXPECT_TRUE (endsWithin (pid, 5000)) << c.name << ": process " << pid << " is still running";
    }
}

#endif
