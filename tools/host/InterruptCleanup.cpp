/*
 * Keeps a small table of file paths that a signal handler deletes before the process ends. Normal
 * code claims and frees slots, and the handler reads them through atomic flags. The Windows
 * variant takes on nothing.
 */
#include "tools/host/InterruptCleanup.h"

#if JUCE_WINDOWS

int InterruptCleanup::remember (const juce::File&)
{
    return -1;
}

void InterruptCleanup::forget (int)
{
}

#else

   #include <atomic>
   #include <climits>
   #include <csignal>
   #include <cstring>
   #include <unistd.h>

namespace
{
// Fixed storage: the handler may only read memory and call async-signal-safe functions.
constexpr int numSlots = 4;
char paths[numSlots][PATH_MAX];
std::atomic<bool> inUse[numSlots];

// A flag built on a lock could deadlock if the signal arrived while the lock was held.
static_assert (std::atomic<bool>::is_always_lock_free);

const int signalsHandled[] = { SIGINT, SIGTERM, SIGHUP };

extern "C" void removeAndEnd (int signal)
{
    for (int i = 0; i < numSlots; ++i)
        if (inUse[i].load())
            ::unlink (paths[i]);

    // Ends the process as the signal would have.
    std::signal (signal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one takes effect on return.
    std::raise (signal);
}

void installHandlers()
{
    static const bool installed = []
    {
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        sigemptyset (&action.sa_mask);

        for (const auto s : signalsHandled)
        {
            struct sigaction previous {};

            if (sigaction (s, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
                sigaction (s, &action, nullptr);
        }

        return true;
    }();

    (void) installed;
}
} // namespace

int InterruptCleanup::remember (const juce::File& file)
{
    installHandlers();
    const auto path = file.getFullPathName().toStdString();

    // The terminating zero needs a byte as well, and a shortened path could name another file.
    if (path.size() >= PATH_MAX)
        return -1;

    for (int i = 0; i < numSlots; ++i)
    {
        if (! inUse[i].load())
        {
            std::memcpy (paths[i], path.c_str(), path.size() + 1);
            // Set after the copy, so the handler never sees a half-written path.
            inUse[i].store (true);
            return i;
        }
    }

    return -1;
}

void InterruptCleanup::forget (int handle)
{
    // Accepts the -1 of a failed remember() and does nothing.
    if (handle >= 0 && handle < numSlots)
        inUse[handle].store (false);
}

#endif
