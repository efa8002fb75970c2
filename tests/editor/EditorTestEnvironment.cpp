#include "XDisplaySupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The framework's message thread, desktop and fonts for the whole test program; the test
// thread is the message thread.
class EditorTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        XDisplaySupport::prepareXlib();
        juceGui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        juceGui.reset();
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceGui;
};

[[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment (new EditorTestEnvironment);
} // namespace
