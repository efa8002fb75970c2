#include "tools/host/OutputFile.h"

#include "tools/host/HostError.h"
#include "tools/host/InterruptCleanup.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#if JUCE_WINDOWS
   #include <io.h>
#else
   #include <unistd.h>
#endif

namespace
{
juce::String systemError()
{
    return std::strerror (errno);
}

enum class Kind
{
    missing,
    regular,
    folder,
    special // a device, a FIFO, a socket
};

struct Found
{
    juce::File file;
    Kind kind = Kind::missing;
    int permissions = 0;
};

juce::File temporaryBeside (const juce::File& file)
{
    return file.getSiblingFile ("." + file.getFileName() + "."
                                + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".tmp");
}

#if JUCE_WINDOWS

Found find (const juce::File& path)
{
    if (path.isDirectory())
        return { path, Kind::folder, 0 };

    return { path, path.existsAsFile() ? Kind::regular : Kind::missing, 0 };
}

int createExclusively (const juce::File& file, int)
{
    return _wopen (file.getFullPathName().toWideCharPointer(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
}

int openExisting (const juce::File& file)
{
    return _wopen (file.getFullPathName().toWideCharPointer(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

bool renameOnto (const juce::File& from, const juce::File& to)
{
    return from.replaceFileIn (to);
}

void removeFile (const juce::File& file)
{
    _wunlink (file.getFullPathName().toWideCharPointer());
}

int createSpool()
{
    return -1; // every Windows file this host opens can seek
}

bool rewind (int fd)
{
    return _lseeki64 (fd, 0, SEEK_SET) == 0;
}

long long readSome (int fd, char* data, size_t n)
{
    return _read (fd, data, (unsigned int) n);
}

void syncFolder (const juce::File&)
{
}

#else

// The target of a symbolic link, read against the link's real folder so that ".." in it means
// what it means to the system.
juce::File linkTarget (const juce::File& link)
{
    const auto target = link.getNativeLinkedTarget();

    if (target.startsWithChar ('/'))
        return juce::File (target);

    auto folder = link.getParentDirectory().getFullPathName();
    char resolved[PATH_MAX];

    if (::realpath (folder.toRawUTF8(), resolved) != nullptr)
        folder = juce::String::fromUTF8 (resolved);

    return juce::File (folder + "/" + target);
}

Found find (const juce::File& path)
{
    auto file = path;

    for (int links = 0; links < 40; ++links)
    {
        struct stat s {};

        if (::lstat (file.getFullPathName().toRawUTF8(), &s) != 0)
        {
            if (errno != ENOENT)
                throw HostError (ExitCode::badFile, "cannot write '" + path.getFullPathName() + "': " + systemError());

            return { file, Kind::missing, 0 };
        }

        if (S_ISLNK (s.st_mode))
        {
            file = linkTarget (file);
            continue;
        }

        if (S_ISDIR (s.st_mode))
            return { file, Kind::folder, 0 };

        return { file, S_ISREG (s.st_mode) ? Kind::regular : Kind::special, (int) (s.st_mode & 0777) };
    }

    throw HostError (ExitCode::badFile, "cannot write '" + path.getFullPathName() + "': too many symbolic links");
}

int createExclusively (const juce::File& file, int permissions)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

    // The replacement keeps what the user allowed on the file it replaces.
    if (fd >= 0 && permissions != 0)
        (void) ::fchmod (fd, (mode_t) permissions);

    return fd;
}

// Blocks on a FIFO until something opens it for reading, as any writer does.
int openExisting (const juce::File& file)
{
    return ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC);
}

bool renameOnto (const juce::File& from, const juce::File& to)
{
    return ::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

void removeFile (const juce::File& file)
{
    ::unlink (file.getFullPathName().toRawUTF8());
}

// An unnamed file in the temporary folder, gone as soon as it is closed.
int createSpool()
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("verlano-host-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    const auto fd = ::mkostemp (pattern.data(), O_CLOEXEC);

    if (fd >= 0)
        ::unlink (pattern.c_str());

    return fd;
}

bool rewind (int fd)
{
    return ::lseek (fd, 0, SEEK_SET) == 0;
}

long long readSome (int fd, char* data, size_t n)
{
    return (long long) ::read (fd, data, n);
}

// The rename itself is durable only once the folder that holds it is; nothing to report if
// that fails, since the file is already complete and in place.
void syncFolder (const juce::File& folder)
{
    const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd >= 0)
    {
        (void) ::fsync (fd);
        ::close (fd);
    }
}

#endif
} // namespace

OutputFile::OutputFile (const juce::File& p) : path (p)
{
    const auto found = find (path);
    destination = found.file;

    if (found.kind == Kind::folder)
        fail ("it is a folder");

    if (found.kind == Kind::special)
    {
        const auto fd = openExisting (destination);

        if (fd < 0)
            fail (systemError());

        sink = std::make_unique<FileSink> (fd);

        if (! sink->isSeekable())
        {
            target = std::move (sink);
            const auto spool = createSpool();

            if (spool < 0)
                fail ("no temporary file to hold it until it is complete: " + systemError());

            sink = std::make_unique<FileSink> (spool);
        }

        return;
    }

    const auto folder = destination.getParentDirectory();

    if (! folder.isDirectory())
        fail (folder.exists() ? "'" + folder.getFullPathName() + "' is not a folder"
                              : "the folder '" + folder.getFullPathName() + "' does not exist");

    for (int attempt = 0; attempt < 100 && sink == nullptr; ++attempt)
    {
        const auto candidate = temporaryBeside (destination);
        const auto fd = createExclusively (candidate, found.kind == Kind::regular ? found.permissions : 0);

        if (fd >= 0)
        {
            temporary = candidate;
            cleanupHandle = InterruptCleanup::remember (temporary);
            sink = std::make_unique<FileSink> (fd);
        }
        else if (errno != EEXIST)
        {
            fail (systemError());
        }
    }

    if (sink == nullptr)
        fail ("no free name for a temporary file beside it");
}

OutputFile::~OutputFile()
{
    if (! committed)
        discard();
}

// Goes through the OutputFile each time, so that a writer outliving the sink (one destroyed
// after a failure) writes nowhere.
class OutputFile::LentStream : public juce::OutputStream
{
public:
    explicit LentStream (OutputFile& o) : owner (o) {}

    void flush() override
    {
        if (owner.sink != nullptr)
            owner.sink->flush();
    }

    juce::int64 getPosition() override { return owner.sink != nullptr ? owner.sink->getPosition() : 0; }
    bool setPosition (juce::int64 p) override { return owner.sink != nullptr && owner.sink->setPosition (p); }
    bool write (const void* data, size_t n) override { return owner.sink != nullptr && owner.sink->write (data, n); }

private:
    OutputFile& owner;
};

std::unique_ptr<juce::OutputStream> OutputFile::lendStream()
{
    return std::make_unique<LentStream> (*this);
}

void OutputFile::discard()
{
    sink.reset();
    target.reset();

    if (temporary != juce::File())
        removeFile (temporary);

    InterruptCleanup::forget (cleanupHandle);
}

void OutputFile::abandon (const juce::String& reason)
{
    fail (sink != nullptr && sink->hasFailed() ? sink->getFailure() : reason);
}

void OutputFile::fail (juce::String why)
{
    discard();
    committed = true; // nothing is left to clean up
    throw HostError (ExitCode::badFile, "cannot write '" + path.getFullPathName() + "': " + why);
}

void OutputFile::copySpoolToTarget()
{
    sink->flush();

    if (sink->hasFailed())
        fail (sink->getFailure());

    const auto fd = sink->getDescriptor();
    constexpr size_t blockSize = 1 << 16;
    juce::HeapBlock<char> block (blockSize);

    if (! rewind (fd))
        fail (systemError());

    for (;;)
    {
        const auto n = readSome (fd, block, blockSize);

        if (n < 0 && errno == EINTR)
            continue;

        if (n < 0)
            fail (systemError());

        if (n == 0 || ! target->write (block, (size_t) n))
            break;
    }

    sink = std::move (target);
}

void OutputFile::commit()
{
    jassert (! committed);

    if (target != nullptr)
        copySpoolToTarget();

    if (! sink->close (true))
        fail (sink->getFailure());

    if (temporary != juce::File())
    {
        if (! renameOnto (temporary, destination))
            fail (systemError());

        InterruptCleanup::forget (cleanupHandle);
        syncFolder (destination.getParentDirectory());
    }

    committed = true;
}
