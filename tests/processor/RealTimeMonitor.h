#pragma once

// Watches the calling thread for what the audio thread must never do: heap allocations and
// releases, and calls that can block it (mutexes, condition waits, semaphores, sleeps). The
// test executable replaces operator new and delete and the blocking pthread calls, and, outside
// AddressSanitizer and ThreadSanitizer builds (which intercept the C allocator themselves),
// malloc and its relatives.
class ScopedRealTimeMonitor
{
public:
    ScopedRealTimeMonitor() noexcept;
    ~ScopedRealTimeMonitor() noexcept;

    ScopedRealTimeMonitor (const ScopedRealTimeMonitor&) = delete;
    ScopedRealTimeMonitor& operator= (const ScopedRealTimeMonitor&) = delete;

    long allocations() const noexcept;
    long blockingCalls() const noexcept;

    static bool watchesMalloc() noexcept;
};
