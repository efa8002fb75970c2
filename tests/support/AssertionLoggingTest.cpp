// The shared test main's handling of JUCE's assertions, in a build that logs them.

#include "tests/support/FrameworkAssertions.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

// Fires JUCE assertions under gtest's macros that expect a failure, so that the failure added by
// the test main's logger is the wanted outcome, then feeds plain strings to the
// FrameworkAssertions text filters. The logger adds a failure unless the message is a known one or
// a ScopedExpected is alive. The strings need no assertion to fire, but the first three tests do,
// and without logging nothing would reach the logger.
static_assert (JUCE_LOG_ASSERTIONS, "only a build that logs JUCE's assertions has these tests");

namespace
{
void assertOnAnotherThread()
{
    std::thread thread ([] { jassertfalse; });
    thread.join();
}

TEST (AssertionLogging, AnAssertionFailsTheRunningTestAndNamesItsPlace)
{
    EXPECT_NONFATAL_FAILURE (jassert (juce::String ("a").isEmpty()), "JUCE Assertion failure in AssertionLoggingTest.cpp:");
}

// Most often it is the audio thread's.
TEST (AssertionLogging, AnAssertionOnAnotherThreadFailsTheRunningTest)
{
    // The plain macro catches failures of the calling thread alone; this one takes those of the
    // spawned thread too.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS (assertOnAnotherThread(), "JUCE Assertion failure");
}

TEST (AssertionLogging, AnAssertionProvokedOnPurposeFailsNothing)
{
    // The scope raises one atomic counter for the whole program, so it also covers the assertion
    // on the other thread.
    const FrameworkAssertions::ScopedExpected expected;
    jassertfalse;
    assertOnAnotherThread();
}

TEST (AssertionLogging, OnlyTheListedPlacesAreKnown)
{
    struct Case
    {
        const char* text;
        bool holdsUnknown;
    };

    // The trimmed place must match whole: 363 and 36350 are not 3635, while a trailing \r is
    // dropped.
    const Case cases[] = {
        { "JUCE Assertion failure in juce_VST3PluginFormat.cpp:3635", false },
        { "JUCE Assertion failure in juce_VST3PluginFormat.cpp:3635\r", false },
        { "rendering\nJUCE Assertion failure in juce_VST3PluginFormat.cpp:3635\ndone", false },
        { "JUCE Assertion failure in juce_VST3PluginFormat.cpp:363", true },
        { "JUCE Assertion failure in juce_VST3PluginFormat.cpp:36350", true },
        { "JUCE Assertion failure in juce_AudioProcessor.cpp:3635", true },
        { "JUCE Assertion failure in juce_VST3PluginFormat.cpp:3635\nJUCE Assertion failure in juce_String.cpp:2134", true },
        { "warning: JUCE Assertion failure in juce_String.cpp:2134", true },
        { "no assertion here", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FrameworkAssertions::holdsUnknown (c.text), c.holdsUnknown) << c.text;
}

TEST (AssertionLogging, AnotherProgramsOutputLosesOnlyTheKnownLines)
{
    const juce::String known ("JUCE Assertion failure in juce_VST3PluginFormat.cpp:3635\n");
    const juce::String unknown ("JUCE Assertion failure in juce_String.cpp:2134\n");

    // Splitting leaves an empty last token after the final newline, and joining turns it back into
    // that newline.
    EXPECT_EQ (FrameworkAssertions::withoutKnown (known + "name: x\n\nlatency: 4\n" + known), "name: x\n\nlatency: 4\n");
    EXPECT_EQ (FrameworkAssertions::withoutKnown (unknown + "name: x"), unknown + "name: x");
    EXPECT_EQ (FrameworkAssertions::withoutKnown (""), "");
}
} // namespace
