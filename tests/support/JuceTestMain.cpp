// The entry of a test program that needs the framework: JUCE's singletons (message manager,
// desktop, fonts) live for the whole run, created and destroyed on the test thread, which
// stands in for the message thread as it does in a host.

#include <juce_events/juce_events.h>

#if VERLANO_TESTS_USE_X11
 #include "tests/support/XlibForTests.h"
#endif

#include <gtest/gtest.h>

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
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
