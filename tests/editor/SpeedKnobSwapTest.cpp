/*
 * Checks that each pair of speed knobs shows the one its sync switch asks for, whether the switch
 * changes before the editor opens, while it is open, or from another thread. The parameter holds
 * the state; the panel reads it on opening and then follows its changes. Changes made on the
 * message thread can be checked at once, those from elsewhere only after the loop has run.
 */
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace EditorTest;

namespace
{
class SpeedKnobSwap : public testing::Test
{
protected:
    // Looks at all four knobs, so a pair with both or neither visible fails too.
    static void expectShown (const VerlanoComponent& p, bool lfoSynced, bool rndSynced)
    {
        EXPECT_EQ (p.lfoSpeedKnob.isVisible(), ! lfoSynced);
        EXPECT_EQ (p.lfoSyncSpeedKnob.isVisible(), lfoSynced);
        EXPECT_EQ (p.rndSpeedKnob.isVisible(), ! rndSynced);
        EXPECT_EQ (p.rndSyncSpeedKnob.isVisible(), rndSynced);
    }

    ScopedSettingsFolder settings;
    VerlanoAudioProcessor processor;
};

TEST_F (SpeedKnobSwap, TheFirstLayoutShowsTheKnobsOfTheSwitches)
{
    for (const auto lfoSynced : { false, true })
    {
        for (const auto rndSynced : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "LFOSync " << lfoSynced << ", RNDSync " << rndSynced);
            // Set while no editor is open, so the right knobs can only come from reading the
            // switches during opening.
            parameter (processor, "LFOSync").setValueNotifyingHost (lfoSynced ? 1.0f : 0.0f);
            parameter (processor, "RNDSync").setValueNotifyingHost (rndSynced ? 1.0f : 0.0f);

            OpenEditor editor (processor);
            expectShown (editor.panel(), lfoSynced, rndSynced);
        }
    }
}

TEST_F (SpeedKnobSwap, HostAutomationSwapsTheKnobsWhileTheExpansionPanelIsHidden)
{
    OpenEditor editor (processor);
    auto& p = editor.panel();
    ASSERT_FALSE (p.hiddenPanel.isVisible());

    // On the message thread the change arrives at once.
    automate (parameter (processor, "RNDSync"), 1.0f);
    expectShown (p, false, true);

    automate (parameter (processor, "LFOSync"), 1.0f);
    expectShown (p, true, true);

    // From the audio thread it arrives through the message loop.
    std::thread audioThread ([this]
    {
        automate (parameter (processor, "LFOSync"), 0.0f);
        automate (parameter (processor, "RNDSync"), 0.0f);
    });
    // Both changes have been made once this returns, but the knobs cannot follow until the wait
    // below runs the message loop.
    audioThread.join();

    ASSERT_TRUE (pumpUntil ([&] { return p.lfoSpeedKnob.isVisible() && p.rndSpeedKnob.isVisible(); }, 2000));
    expectShown (p, false, false);

    // Anything below one half counts as off.
    automate (parameter (processor, "RNDSync"), 0.49f);
    expectShown (p, false, false);
    // One half itself counts as on, which fixes the limit between 0.49 and 0.5.
    automate (parameter (processor, "RNDSync"), 0.5f);
    expectShown (p, false, true);
}

TEST_F (SpeedKnobSwap, OtherSwitchesOnlyMoveTheirSwitch)
{
    OpenEditor editor (processor);
    auto& p = editor.panel();

    for (const auto* id : { "RNDBounce", "ENVFlip", "RNDWave" })
        automate (parameter (processor, id), 1.0f);

    EXPECT_TRUE (p.hiddenPanel.rndBounceButton.getToggleState());
    EXPECT_TRUE (p.hiddenPanel.envFlipButton.getToggleState());
    EXPECT_TRUE (p.hiddenPanel.rndWaveButton.getToggleState());
    expectShown (p, false, false);
}

TEST_F (SpeedKnobSwap, ASwitchChangedWithoutAnEditorShowsInTheNextOne)
{
    {
        OpenEditor editor (processor);
        expectShown (editor.panel(), false, false);
    }

    // No editor is there to hear this change, so the next one has to pick it up from the
    // parameter.
    automate (parameter (processor, "LFOSync"), 1.0f);

    OpenEditor reopened (processor);
    expectShown (reopened.panel(), true, false);
}

TEST_F (SpeedKnobSwap, SwappingKeepsBothKnobsAttached)
{
    OpenEditor editor (processor);
    auto& p = editor.panel();

    automate (parameter (processor, "LFOSync"), 1.0f);
    ASSERT_FALSE (p.lfoSpeedKnob.isVisible());

    // The hidden knob still follows its parameter and still writes it.
    auto& speed = parameter (processor, "LFOSpeed");
    automate (speed, 0.9f);
    EXPECT_EQ (p.lfoSpeedKnob.getValue(), speed.convertFrom0to1 (0.9f));

    // Sent synchronously, so the parameter is already written when the next line reads it. Value 3
    // on a scale of 0 to 16 is 3 / 16 = 0.1875 normalised.
    p.lfoSyncSpeedKnob.setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (parameter (processor, "LFOSyncSpeed").getCurrentValueAsText(),
               parameter (processor, "LFOSyncSpeed").getText (3.0f / 16.0f, 0));
}
} // namespace
