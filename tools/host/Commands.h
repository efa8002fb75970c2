#pragma once

#include "tools/host/HostOptions.h"

// The work of each command, once the command line is understood. Each returns the exit code
// and throws HostError for failures; all run on the message thread.
namespace Commands
{
int info (const HostOptions& options);
int render (const HostOptions& options);
} // namespace Commands
