#include "tests/tools/HostRun.h"

#include "tests/support/FrameworkAssertions.h"
#include "tests/tools/TestPaths.h"

#include <iostream>

#if ! JUCE_WINDOWS
   #include <cerrno>
   #include <csignal>
   #include <fcntl.h>
   #include <poll.h>
   #include <spawn.h>
   #include <sys/wait.h>
   #include <unistd.h>

extern char** environ;
#endif

namespace
{
// The Windows host writes CRLF line ends; the expectations are written with LF.
juce::String normalised (const juce::String& output)
{
    return output.replace ("\r\n", "\n");
}

#if JUCE_WINDOWS

HostRun runProcess (const juce::StringArray& command, const HostRun::Options& options)
{
    jassert (options.unsetVariables.isEmpty() && ! options.fileSizeLimit);

    HostRun result;
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        result.output = "could not start " + command[0];
        return result;
    }

    result.output = normalised (process.readAllProcessOutput());

    if (process.waitForProcessToFinish ((int) options.timeoutMs))
        result.exitCode = (int) process.getExitCode();
    else
        process.kill();

    return result;
}

#else

// Pointers into strings that must outlive it.
struct CStrings
{
    explicit CStrings (const std::vector<std::string>& s)
    {
        for (const auto& item : s)
            pointers.push_back (const_cast<char*> (item.c_str()));

        pointers.push_back (nullptr);
    }

    std::vector<char*> pointers;
};

std::vector<std::string> environmentWithout (const juce::StringArray& names)
{
    std::vector<std::string> kept;

    for (auto** e = environ; *e != nullptr; ++e)
    {
        const std::string entry (*e);

        if (! names.contains (juce::String (entry.substr (0, entry.find ('=')))))
            kept.push_back (entry);
    }

    return kept;
}

// Spawned rather than forked: the child execs at once, without running any of this process's
// code (under AddressSanitizer a forked child that allocates before its exec can deadlock).
HostRun runProcess (const juce::StringArray& command, const HostRun::Options& options)
{
    HostRun result;
    std::vector<std::string> arguments;

    if (options.fileSizeLimit)
        arguments = { "prlimit", "--fsize=" + std::to_string (*options.fileSizeLimit), "--" };

    for (const auto& a : command)
        arguments.push_back (a.toStdString());

    const auto environment = environmentWithout (options.unsetVariables);
    const CStrings argv (arguments), envp (environment);

    int pipeEnds[2];

    if (::pipe2 (pipeEnds, O_CLOEXEC) != 0)
    {
        result.output = "no pipe for the host's output";
        return result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDERR_FILENO);

    sigset_t noSignals, allSignals;
    sigemptyset (&noSignals);
    sigfillset (&allSignals);

    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    posix_spawnattr_setpgroup (&attributes, 0);
    posix_spawnattr_setsigmask (&attributes, &noSignals);
    posix_spawnattr_setsigdefault (&attributes, &allSignals);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const auto spawned = ::posix_spawnp (&pid, argv.pointers[0], &actions, &attributes, argv.pointers.data(), envp.pointers.data());

    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);
    ::close (pipeEnds[1]);

    if (spawned != 0)
    {
        ::close (pipeEnds[0]);
        result.output = "could not start " + command[0];
        return result;
    }

    juce::MemoryOutputStream collected;
    const auto deadline = juce::Time::getMillisecondCounter() + options.timeoutMs;
    bool exited = false, timedOut = false, pipeOpen = true;

    // Until the host has exited and its output is read. Not until the pipe's end: a process it
    // left behind may hold the pipe open.
    for (;;)
    {
        pollfd readable { pipeEnds[0], POLLIN, 0 };
        auto gotData = false;

        if (::poll (&readable, pipeOpen ? 1 : 0, 50) > 0)
        {
            char block[4096];
            const auto n = ::read (pipeEnds[0], block, sizeof (block));

            if (n > 0)
            {
                collected.write (block, (size_t) n);
                gotData = true;
            }
            else if (n == 0 || errno != EINTR)
            {
                pipeOpen = false;
            }
        }

        // WNOWAIT leaves the host a zombie, so its process group still exists when it is killed
        // below and cannot have been handed to anything else.
        siginfo_t info {};

        if (! exited && ::waitid (P_PID, (id_t) pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            exited = true;

        if (exited && ! gotData)
            break;

        if (juce::Time::getMillisecondCounter() > deadline)
        {
            timedOut = true;
            break;
        }
    }

    ::close (pipeEnds[0]);
    ::killpg (pid, SIGKILL);

    int status = 0;

    while (::waitpid (pid, &status, 0) < 0 && errno == EINTR)
    {
    }

    result.output = normalised (juce::String::fromUTF8 (static_cast<const char*> (collected.getData()), (int) collected.getDataSize()));

    if (timedOut)
        result.output << "\n(" << command[0] << " did not end within " << (int) options.timeoutMs << " ms and was killed)";
    else if (WIFEXITED (status))
        result.exitCode = WEXITSTATUS (status);
    else if (WIFSIGNALED (status))
        result.exitCode = 128 + WTERMSIG (status);

    return result;
}

#endif
} // namespace

HostRun HostRun::run (const juce::StringArray& arguments, const Options& options)
{
    juce::StringArray command { TestPaths::host().getFullPathName() };
    command.addArray (arguments);
    return runCommand (command, options);
}

HostRun HostRun::runCommand (const juce::StringArray& command, const Options& options)
{
    auto result = runProcess (command, options);

    // A build that logs the framework's assertions may show known ones, which are no output of
    // the host; any other is passed on, so that CTest's check for assertions sees the host's as
    // well as the test's own.
    result.output = FrameworkAssertions::withoutKnown (result.output);

    if (FrameworkAssertions::holdsUnknown (result.output))
        std::cerr << result.output << std::endl;

    return result;
}
