/*
 * Counts heap and blocking calls by standing in for the functions that make them. Each replacement
 * first adds to a thread-local count, if a monitor is watching on that thread, then hands the call
 * to the real implementation. The C++ operators go through allocate, allocateAligned and release,
 * the C allocator goes to glibc's __libc_ functions, and the blocking calls go to whatever next()
 * finds. The counts belong to the thread and not to the monitor object, so a thread should have
 * one monitor at a time, and other threads go unnoticed.
 */
#include "RealTimeMonitor.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <unistd.h>

// AddressSanitizer and ThreadSanitizer replace the C allocator themselves and already use it in
// their own start-up; a replacement here would take theirs over, so it steps aside for both.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define VERLANO_WATCH_MALLOC 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  // Compilers with __has_feature, such as Clang, are asked this way; the test is nested so that
  // others skip it unparsed.
  #define VERLANO_WATCH_MALLOC 0
 #endif
#endif

#ifndef VERLANO_WATCH_MALLOC
 #define VERLANO_WATCH_MALLOC 1
#endif

namespace
{
// Plain thread-locals of the executable itself: reading them never allocates or locks.
thread_local bool watching = false;
// Releases are added here too, so a malloc and its free make 2. Being per thread, the counts need
// no atomics.
thread_local long allocationEvents = 0;
thread_local long blockingEvents = 0;

// Runs inside malloc itself, so it must not allocate, log or lock: an allocation here would come
// straight back in.
inline void noteAllocation() noexcept
{
    if (watching)
        ++allocationEvents;
}

inline void noteBlocking() noexcept
{
    if (watching)
        ++blockingEvents;
}

// Where malloc is watched too, one operator new counts twice, here and in malloc; tests can rely
// on zero or on a minimum, not on an exact number. Size 0 asks for 1 byte, since malloc (0) may
// return null while operator new must not.
void* allocate (std::size_t size)
{
    noteAllocation();

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    const auto a = static_cast<std::size_t> (alignment);
    void* p = nullptr;

    // posix_memalign refuses alignments below the size of a pointer, so with 8-byte pointers a
    // request for 4 is raised to 8.
    if (posix_memalign (&p, a < sizeof (void*) ? sizeof (void*) : a, size == 0 ? 1 : size) == 0)
        return p;

    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    // Deleting null releases nothing and is not counted.
    if (p != nullptr)
        noteAllocation();

    std::free (p);
}

// The next definition of a C function after ours, looked up on first use without a guard
// variable (a guarded static would itself take a lock).
template <typename Function>
Function next (Function& cache, const char* name) noexcept
{
    // RTLD_NEXT skips this executable's own definition; an ordinary lookup would find the
    // replacement and call it without end.
    if (cache == nullptr)
        cache = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));

    return cache;
}
} // namespace

// Starts the thread's counts from zero. A second monitor nested in the first would wipe the first
// one's counts and, when it ends, stop the watch for both.
ScopedRealTimeMonitor::ScopedRealTimeMonitor() noexcept
{
    allocationEvents = 0;
    blockingEvents = 0;
    watching = true;
}

ScopedRealTimeMonitor::~ScopedRealTimeMonitor() noexcept
{
    watching = false;
}

// Reads the calling thread's count, so it must be called on the thread that created the monitor.
long ScopedRealTimeMonitor::allocations() const noexcept
{
    return allocationEvents;
}

long ScopedRealTimeMonitor::blockingCalls() const noexcept
{
    return blockingEvents;
}

bool ScopedRealTimeMonitor::watchesMalloc() noexcept
{
    return VERLANO_WATCH_MALLOC != 0;
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The nothrow forms share allocate and turn its bad_alloc into the null their callers expect.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

// Every form of delete ends in release, as memory from malloc and from posix_memalign both goes
// back through free; size and alignment are not needed.
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }

extern "C"
{
#if VERLANO_WATCH_MALLOC
// glibc lets a program supply its own allocator; these forward to glibc's after counting.
void* __libc_malloc (std::size_t);
// Forwarding to these names keeps the replacements from calling themselves. dlsym, used for the
// blocking calls, would not do here because it may itself allocate.
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void __libc_free (void*);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

// One event per call, whether the block grows in place or moves.
void* realloc (void* p, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void free (void* p) noexcept
{
    if (p != nullptr)
        noteAllocation();

    __libc_free (p);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

// Reports failure by its return value and writes the result only on success. allocateAligned lands
// here when malloc is watched, so an aligned new also counts twice.
int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();

    if (void* p = __libc_memalign (alignment, size))
    {
        *result = p;
        return 0;
    }

    return ENOMEM;
}
#endif

using MutexCall = int (*) (pthread_mutex_t*);
using RwLockCall = int (*) (pthread_rwlock_t*);
using CondWait = int (*) (pthread_cond_t*, pthread_mutex_t*);
using CondTimedWait = int (*) (pthread_cond_t*, pthread_mutex_t*, const struct timespec*);
using SemaphoreCall = int (*) (sem_t*);
using SleepCall = int (*) (const struct timespec*, struct timespec*);
using MicroSleep = int (*) (useconds_t);

// Null from the start without any constructor having to run, so the replacements work even when
// called during static initialisation.
MutexCall nextMutexLock = nullptr;
MutexCall nextMutexTryLock = nullptr;
RwLockCall nextReadLock = nullptr;
RwLockCall nextWriteLock = nullptr;
CondWait nextCondWait = nullptr;
CondTimedWait nextCondTimedWait = nullptr;
SemaphoreCall nextSemWait = nullptr;
SleepCall nextNanosleep = nullptr;
MicroSleep nextUsleep = nullptr;

// Counted whether or not the mutex is contended: a free lock today could make the thread wait
// tomorrow.
int pthread_mutex_lock (pthread_mutex_t* m) noexcept
{
    noteBlocking();
    return next (nextMutexLock, "pthread_mutex_lock") (m);
}

// Counted as well, although a try returns at once.
int pthread_mutex_trylock (pthread_mutex_t* m) noexcept
{
    noteBlocking();
    return next (nextMutexTryLock, "pthread_mutex_trylock") (m);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* l) noexcept
{
    noteBlocking();
    return next (nextReadLock, "pthread_rwlock_rdlock") (l);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* l) noexcept
{
    noteBlocking();
    return next (nextWriteLock, "pthread_rwlock_wrlock") (l);
}

// This and the waits and sleeps below are not noexcept: they are cancellation points, and glibc
// cancels a thread by unwinding through them, which noexcept would turn into termination.
int pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m)
{
    noteBlocking();
    return next (nextCondWait, "pthread_cond_wait") (c, m);
}

int pthread_cond_timedwait (pthread_cond_t* c, pthread_mutex_t* m, const struct timespec* t)
{
    noteBlocking();
    return next (nextCondTimedWait, "pthread_cond_timedwait") (c, m, t);
}

int sem_wait (sem_t* s)
{
    noteBlocking();
    return next (nextSemWait, "sem_wait") (s);
}

int nanosleep (const struct timespec* duration, struct timespec* remaining)
{
    noteBlocking();
    return next (nextNanosleep, "nanosleep") (duration, remaining);
}

int usleep (useconds_t microseconds)
{
    noteBlocking();
    return next (nextUsleep, "usleep") (microseconds);
}
}
