#pragma once

#include <juce_core/juce_core.h>

// JUCE's assertions in the builds that log them (VERLANO_JUCE_ASSERTIONS). The framework logs
// each as "JUCE Assertion failure in <file>:<line>"; in a program with the shared test main, one
// that fires fails the running test, and CTest fails any test whose output shows one. Two kinds
// are let through: the few that the framework raises without any fault of ours, listed in
// FrameworkAssertions.cpp with the reason for each, and those a test provokes on purpose.
namespace FrameworkAssertions
{
// Whether the text holds a logged assertion that is not a known one.
bool holdsUnknown (const juce::String& text);

// Whether this one logged assertion is a known one.
bool isKnown (const juce::String& message);

// The text without the lines that are known assertions: what another program printed, as
// it would read without the framework's log in it.
juce::String withoutKnown (const juce::String& text);

// While one of these lives, assertions in this program are expected and fail nothing: the test
// hands the framework, on purpose, what it asserts on (values a faulty host might send, damaged
// saved states). Keep its scope to the statements that do so.
class ScopedExpected
{
public:
    ScopedExpected() noexcept;
    ~ScopedExpected() noexcept;

    ScopedExpected (const ScopedExpected&) = delete;
    ScopedExpected& operator= (const ScopedExpected&) = delete;

    static bool isActive() noexcept;
};
} // namespace FrameworkAssertions
