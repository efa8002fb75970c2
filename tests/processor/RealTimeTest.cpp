/*
 * Checks that processing audio makes no heap or blocking calls on the calling thread. The first
 * test proves that the monitor notices such calls, without which the zeros expected by the others
 * would mean nothing. The other two share one routine that automates, fills and positions each
 * block first and opens a monitor around the processing call alone, so the test's own allocations
 * stay out of the counts.
 */
#include "RealTimeMonitor.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

namespace
{
// Storing the pointer in a volatile keeps the compiler from removing an allocation that is freed
// unused.
void* volatile escaped = nullptr;

// Every parameter to a random legal value, as a host's automation lanes would between blocks.
void automateEverything (juce::AudioProcessor& processor, std::mt19937& random)
{
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);

    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (normalised (random));
}
} // namespace

TEST (RealTime, TheMonitorSeesAllocationsAndBlockingCalls)
{
    {
        ScopedRealTimeMonitor monitor;
        escaped = ::operator new (16);
        ::operator delete (escaped);
        // At least 2, for the new and the delete; where malloc is watched, the malloc and free
        // beneath them bring it to 4.
        EXPECT_GE (monitor.allocations(), 2);
    }

    if (ScopedRealTimeMonitor::watchesMalloc())
    {
        ScopedRealTimeMonitor monitor;
        escaped = std::malloc (16);
        std::free (escaped);
        // Exactly 2 here, as malloc and free are called directly.
        EXPECT_EQ (monitor.allocations(), 2);
    }

    {
        // The framework's code, compiled into the plug-in's shared code, is counted as well.
        ScopedRealTimeMonitor monitor;
        const auto text = juce::String (12345.678) + " and some more text";
        EXPECT_GE (monitor.allocations(), 1);
    }

    {
        juce::CriticalSection lock;
        ScopedRealTimeMonitor monitor;
        {
            const juce::ScopedLock held (lock);
        }
        // Not zero, since a sleep of no length may return without any system call.
        std::this_thread::sleep_for (std::chrono::microseconds (1));
        // One for the lock and one for the sleep; unlocking is not counted.
        EXPECT_EQ (monitor.blockingCalls(), 2);
    }

    // The thread's counts still hold the last block's events, so zeros here show that a new
    // monitor resets them.
    ScopedRealTimeMonitor monitor;
    EXPECT_EQ (monitor.allocations(), 0);
    EXPECT_EQ (monitor.blockingCalls(), 0);
}

namespace
{
// Blocks of 1 to 4096 samples, some far longer than prepared for, with every parameter moving and
// the transport on and off; every bypassEvery-th block bypassed (0: none).
void expectNeitherAllocationsNorBlockingCalls (int bypassEvery)
{
    for (const bool mono : { false, true })
    {
        for (const double rate : { 44100.0, 16000.0, 96000.0 })
        {
            SCOPED_TRACE (testing::Message() << (mono ? "mono " : "stereo ") << rate);
            auto processor = makePrepared (rate, mono);
            const int numChannels = mono ? 1 : 2;

            FakePlayHead playHead;
            processor->setPlayHead (&playHead);

            std::mt19937 random (42);
            std::uniform_int_distribution<int> blockSize (1, 4096);
            const auto noise = whiteNoise (4096, 0.5f, 8);
            juce::AudioBuffer<float> storage (numChannels, 4096);
            juce::MidiBuffer midi;
            double ppq = 0.0;
            long allocations = 0;
            long blockingCalls = 0;

            for (int block = 0; block < 120; ++block)
            {
                // The longest block comes first, 4096 samples against the 512 prepared for, so
                // that buffers growing on demand would show; a single sample follows, then random
                // lengths.
                const int length = block == 0 ? 4096 : (block == 1 ? 1 : blockSize (random));
                automateEverything (*processor, random);

                juce::AudioPlayHead::PositionInfo position;
                position.setIsPlaying (block % 3 != 0);
                position.setBpm (90.0 + block);
                position.setPpqPosition (ppq);
                playHead.position = position;
                // Quarter notes covered by this block: 4096 samples at 90 BPM and 44100 Hz add
                // about 0.139. The position moves on even in the stopped blocks, every third from
                // block 0.
                ppq += length * (90.0 + block) / 60.0 / rate;

                for (int c = 0; c < numChannels; ++c)
                    storage.copyFrom (c, 0, noise.data(), length);

                // Refers to the storage's channels without copying, so the processor sees exactly
                // length samples.
                juce::AudioBuffer<float> buffer (storage.getArrayOfWritePointers(), numChannels, length);

                // With 3, blocks 2, 5, 8 and so on are bypassed; the first condition also keeps 0
                // away from the modulo.
                const bool bypassed = bypassEvery > 0 && block % bypassEvery == bypassEvery - 1;

                {
                    ScopedRealTimeMonitor monitor;
                    if (bypassed)
                        processor->processBlockBypassed (buffer, midi);
                    else
                        processor->processBlock (buffer, midi);
                    // Added up block by block, because the next monitor starts again from zero.
                    allocations += monitor.allocations();
                    blockingCalls += monitor.blockingCalls();
                }
            }

            EXPECT_EQ (allocations, 0);
            EXPECT_EQ (blockingCalls, 0);
            // The play head is declared after the processor and so destroyed before it; detaching
            // it leaves no dangling pointer.
            processor->setPlayHead (nullptr);
        }
    }
}
} // namespace

TEST (RealTime, ProcessingNeitherAllocatesNorBlocks)
{
    expectNeitherAllocationsNorBlockingCalls (0);
}

TEST (RealTime, BypassedProcessingNeitherAllocatesNorBlocks)
{
    // Every third block bypassed, so that the switches both ways are watched too.
    expectNeitherAllocationsNorBlockingCalls (3);
}
