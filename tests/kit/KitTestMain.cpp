/*
 * Prepares Xlib first, then runs the tests between one start and one shutdown of JUCE's GUI, both
 * made by a global test environment.
 */
#include "tests/kit/XlibSetup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// GoogleTest takes ownership of the registered environment and deletes it.
class JuceGuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { juceGui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juceGui.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceGui;
};
} // namespace

int main (int argc, char** argv)
{
    prepareXlibForTests();
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceGuiEnvironment);
    return RUN_ALL_TESTS();
}
