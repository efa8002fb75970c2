#pragma once

#include <juce_core/juce_core.h>

// A buffered output stream on an open file descriptor that keeps the first failure it meets: a
// refused or short write, a failed seek, sync or close. JUCE's own file stream drops some of
// these (a short write, a failed buffer flush while seeking), and an audio format writer ignores
// the results of its header writes, so only a sink that remembers can tell a complete file from
// a partial one.
class FileSink : public juce::OutputStream
{
public:
    // Takes ownership of the descriptor, which must be open for writing at offset 0.
    explicit FileSink (int descriptor);

    // Closes the descriptor if close() was not called, without reporting.
    ~FileSink() override;

    // Writes out the buffer and, with `sync`, has the system put the data on its storage (files
    // that cannot be synced, such as devices, count as synced), then closes the descriptor.
    // False when this or anything before it failed.
    bool close (bool sync);

    bool hasFailed() const { return failure.isNotEmpty(); }

    // The first failure, as the system describes it ("No space left on device").
    const juce::String& getFailure() const { return failure; }

    // Whether the file can be repositioned (a FIFO or a terminal cannot).
    bool isSeekable() const;

    int getDescriptor() const { return descriptor; }

    void flush() override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;
    bool write (const void* data, size_t numBytes) override;

private:
    bool writeOut (const char* data, size_t numBytes);
    bool fail();

    int descriptor;
    juce::String failure;
    juce::HeapBlock<char> buffer;
    size_t buffered = 0;
    juce::int64 position = 0;

    static constexpr size_t bufferSize = 1 << 16;

    JUCE_DECLARE_NON_COPYABLE (FileSink)
};
