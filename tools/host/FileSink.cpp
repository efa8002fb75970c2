#include "tools/host/FileSink.h"

#include <cerrno>
#include <cstring>

#if JUCE_WINDOWS
   #include <io.h>
#else
   #include <unistd.h>
#endif

namespace
{
#if JUCE_WINDOWS
long long writeSome (int fd, const char* data, size_t n) { return _write (fd, data, (unsigned int) juce::jmin (n, (size_t) 1 << 30)); }
long long seekTo (int fd, juce::int64 offset, int whence) { return _lseeki64 (fd, offset, whence); }
int syncDescriptor (int fd) { return _commit (fd); }
int closeDescriptor (int fd) { return _close (fd); }
#else
long long writeSome (int fd, const char* data, size_t n) { return (long long) ::write (fd, data, n); }
long long seekTo (int fd, juce::int64 offset, int whence) { return (long long) ::lseek (fd, (off_t) offset, whence); }
int syncDescriptor (int fd) { return ::fsync (fd); }
int closeDescriptor (int fd) { return ::close (fd); }
#endif

// fsync's answer for a file that has nothing to sync: a device, a FIFO, a terminal.
bool cannotBeSynced (int error)
{
    return error == EINVAL
#ifdef ENOTSUP
        || error == ENOTSUP
#endif
        || error == EROFS;
}
} // namespace

FileSink::FileSink (int fd)
    : descriptor (fd), buffer (bufferSize)
{
}

FileSink::~FileSink()
{
    if (descriptor >= 0)
        closeDescriptor (descriptor);
}

bool FileSink::fail()
{
    if (failure.isEmpty())
        failure = errno != 0 ? juce::String (std::strerror (errno)) : juce::String ("the data was only partly written");

    return false;
}

bool FileSink::writeOut (const char* data, size_t numBytes)
{
    while (numBytes > 0)
    {
        errno = 0;
        const auto written = writeSome (descriptor, data, numBytes);

        if (written < 0 && errno == EINTR)
            continue;

        // A write that takes nothing would take nothing again; a full disk often answers so.
        if (written <= 0)
        {
            if (written == 0)
                errno = ENOSPC;

            return fail();
        }

        data += written;
        numBytes -= (size_t) written;
    }

    return true;
}

void FileSink::flush()
{
    if (buffered > 0 && ! hasFailed())
        writeOut (buffer, buffered);

    buffered = 0;
}

bool FileSink::setPosition (juce::int64 newPosition)
{
    if (newPosition == position)
        return true;

    flush();

    // Once a write has failed the file is given up, and nothing more reaches it: a seek then only
    // moves the position, so that a format writer finishing its header (which takes a refused
    // seek for a stream that cannot seek, and asserts) goes its way to the failure it will meet.
    if (hasFailed())
    {
        position = newPosition;
        return true;
    }

    errno = 0;

    if (seekTo (descriptor, newPosition, SEEK_SET) != newPosition)
        return fail();

    position = newPosition;
    return true;
}

bool FileSink::write (const void* data, size_t numBytes)
{
    if (hasFailed())
        return false;

    position += (juce::int64) numBytes;

    if (buffered + numBytes <= bufferSize)
    {
        std::memcpy (buffer + buffered, data, numBytes);
        buffered += numBytes;
        return true;
    }

    flush();
    return ! hasFailed() && writeOut (static_cast<const char*> (data), numBytes);
}

bool FileSink::isSeekable() const
{
    return descriptor >= 0 && seekTo (descriptor, 0, SEEK_CUR) >= 0;
}

bool FileSink::close (bool sync)
{
    if (descriptor < 0)
        return ! hasFailed();

    flush();

    if (sync && ! hasFailed())
    {
        errno = 0;

        if (syncDescriptor (descriptor) != 0 && ! cannotBeSynced (errno))
            fail();
    }

    errno = 0;
    const auto closed = closeDescriptor (descriptor);
    descriptor = -1;

    if (closed != 0)
        fail();

    return ! hasFailed();
}
