#include "tests/support/FrameworkAssertions.h"

#include <atomic>

namespace
{
const juce::String prefix ("JUCE Assertion failure in ");

// Assertions of JUCE 7.0.5 that no code of ours causes, by file and line: a newer framework
// moves the line, and the assertion then fails the tests again until it is looked at anew.
constexpr const char* knownAssertions[] = {
    // VST3HostContext::restartComponent, in the framework's VST3 hosting (our host and the
    // tests that host the module in-process): it asserts that a plug-in asks for a restart on
    // the host's message thread. The framework's Linux plug-in wrapper runs a message thread of
    // its own until a host attaches its run loop through an open editor, and asks from there
    // when the latency changes. The host copes (it posts the restart on), as the comment at the
    // assertion says.
    "juce_VST3PluginFormat.cpp:3635",
};

std::atomic<int> expectedScopes { 0 };
} // namespace

namespace FrameworkAssertions
{
bool isKnown (const juce::String& message)
{
    for (const auto* place : knownAssertions)
        if (message.trim() == prefix + place)
            return true;

    return false;
}

bool holdsUnknown (const juce::String& text)
{
    for (const auto& line : juce::StringArray::fromLines (text))
        if (const auto at = line.indexOf (prefix); at >= 0 && ! isKnown (line.substring (at)))
            return true;

    return false;
}

juce::String withoutKnown (const juce::String& text)
{
    juce::StringArray lines, kept;
    lines.addTokens (text, "\n", "");

    for (const auto& line : lines)
        if (! isKnown (line))
            kept.add (line);

    return kept.joinIntoString ("\n");
}

ScopedExpected::ScopedExpected() noexcept
{
    expectedScopes.fetch_add (1);
}

ScopedExpected::~ScopedExpected() noexcept
{
    expectedScopes.fetch_sub (1);
}

bool ScopedExpected::isActive() noexcept
{
    return expectedScopes.load() > 0;
}
} // namespace FrameworkAssertions
