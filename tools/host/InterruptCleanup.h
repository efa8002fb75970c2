#pragma once

#include <juce_core/juce_core.h>

// Files a run removes if it is interrupted (Ctrl-C, SIGTERM, SIGHUP) before it is done with them,
// so that an interrupted render leaves no temporary beside the user's files. Only on POSIX
// systems; elsewhere nothing is removed. A signal the run was started to ignore stays ignored.
namespace InterruptCleanup
{
// Returns a handle for forget(), or -1 when the file cannot be taken on (then it is not removed).
int remember (const juce::File& file);

void forget (int handle);
} // namespace InterruptCleanup
