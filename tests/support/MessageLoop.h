#pragma once

#include <functional>

// The message loop run from a test, which stands in for the host's message thread.
namespace MessageLoop
{
// Runs it for the given time.
void pumpFor (int milliseconds);

// Runs it until the condition holds or the time is up; returns the condition.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds);
} // namespace MessageLoop
