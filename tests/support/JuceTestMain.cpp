// The entry of a test program that needs the framework: JUCE's singletons (message manager,
// desktop, fonts) live for the whole run, created and destroyed on the test thread, which
// stands in for the message thread as it does in a host.

#include "tests/support/FrameworkAssertions.h"

#include <juce_events/juce_events.h>

#if VERLANO_TESTS_USE_X11
 #include "tests/support/XlibForTests.h"
#endif

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace
{
class JuceEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
       #if VERLANO_TESTS_USE_X11
        XlibForTests::prepare();
       #endif
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

// Where the framework logs, assertions included when they are compiled in (JUCE_LOG_ASSERTIONS).
// An assertion fails the test that is running, on whichever thread it fires, so that a run of
// the program on its own fails as CTest's check of the output does. Other messages go to stderr,
// as without a logger.
class AssertionsFailTests : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (! message.startsWith ("JUCE Assertion failure"))
            std::cerr << message << std::endl;
        else if (FrameworkAssertions::isKnown (message))
            std::cerr << "known, not ours: " << message.fromFirstOccurrenceOf (" in ", false, false) << std::endl;
        else if (! FrameworkAssertions::ScopedExpected::isActive())
            ADD_FAILURE() << message;
    }
};
} // namespace

int main (int argc, char** argv)
{
    AssertionsFailTests logger;
    juce::Logger::setCurrentLogger (&logger);

    testing::InitGoogleTest (&argc, argv);
    testing::AddGlobalTestEnvironment (new JuceEnvironment());
    const auto result = RUN_ALL_TESTS();

    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
