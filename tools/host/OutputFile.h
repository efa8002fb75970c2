#pragma once

#include "tools/host/FileSink.h"

#include <memory>

// A file the host writes where the user asked, in place only once it is complete.
//
// A regular file, or one that does not exist yet, is written beside its path under a temporary
// name, synced and renamed over it, with the earlier file's permissions: a failure leaves the
// earlier file as it was, or nothing. A symbolic link is followed and its target replaced in the
// same way, so the link stays a link. Anything else found there (a device, a FIFO) is written as
// it is, never replaced or deleted; one that cannot seek gets the file in one piece once it is
// complete, since a WAV's header is finished last. The folder must exist: a mistyped one is
// refused, not created. An interrupted run removes its temporary on its way out.
class OutputFile
{
public:
    // Throws HostError (badFile) when nothing can be written at the path.
    explicit OutputFile (const juce::File& path);

    // Without commit(), removes the temporary.
    ~OutputFile();

    juce::OutputStream& getStream() { return *sink; }

    // The same stream for an owner that deletes the stream it is given, as JUCE's audio format
    // writers do; the owner must be gone before commit() and before this object.
    std::unique_ptr<juce::OutputStream> lendStream();

    // Puts the written file in place. Throws HostError (badFile) when any of it failed to be
    // written, flushed, synced or renamed, leaving nothing new at the path.
    void commit();

    // Gives up: removes the temporary and throws HostError (badFile) with the first failure the
    // stream met, else `reason`.
    [[noreturn]] void abandon (const juce::String& reason);

private:
    class LentStream;

    void discard();
    void copySpoolToTarget();
    [[noreturn]] void fail (juce::String why); // by value: it may be the sink's own message

    juce::File path;             // as given
    juce::File destination;      // the path, or the file its links lead to
    juce::File temporary;        // beside the destination; none when writing through
    std::unique_ptr<FileSink> sink;   // what the stream writes to
    std::unique_ptr<FileSink> target; // a file that cannot seek, fed from the sink at the end
    int cleanupHandle = -1;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE (OutputFile)
};
