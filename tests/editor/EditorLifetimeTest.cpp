#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stop_token>
#include <thread>
#include <vector>

using namespace EditorTest;

namespace
{
// Run under the sanitizer build this shows that windows come and go cleanly while the
// processor runs: no use after free between attachments, timers and the audio thread's
// parameter changes, and nothing left behind.
TEST (EditorLifetime, OpensAndClosesRepeatedlyWhileAudioRunsAndTheHostAutomates)
{
    ScopedSettingsFolder settings;
    VerlanoAudioProcessor processor;

    constexpr int blockSize = 256;
    processor.setPlayConfigDetails (2, 2, 48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    std::atomic<bool> running { true };
    std::atomic<int> blocksProcessed { 0 };

    std::thread audioThread ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (5);
        const auto& parameters = processor.getParameters();

        while (running.load())
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, random.nextFloat() - 0.5f);

            for (int n = 0; n < 3; ++n)
                automate (*parameters[random.nextInt (parameters.size())], random.nextFloat());

            processor.processBlock (buffer, midi);
            blocksProcessed.fetch_add (1);
        }
    });

    constexpr int openings = 40;

    for (int i = 0; i < openings; ++i)
    {
        constexpr OpenEditor::Place places[] = { OpenEditor::Place::onDesktop,
                                                 OpenEditor::Place::offScreen,
                                                 OpenEditor::Place::builtOnAnotherThread };
        OpenEditor editor (processor, places[i % 3]);

        if (i % 4 == 1)
            editor.hiddenPanel().setVisible (true);

        if (i % 4 == 2)
        {
            editor.panel().infoPanel.setVisible (true);
            editor.window().setSize (600, 253);
        }

        // Some windows close before their first lamp tick, some after a few.
        pumpMessages (i % 5 == 0 ? 0 : 50);

        if (i % 8 == 3)
            [[maybe_unused]] auto image = editor.window().createComponentSnapshot (editor.window().getLocalBounds());
    }

    running.store (false);
    audioThread.join();

    EXPECT_GT (blocksProcessed.load(), 0);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);

    // Let what the last windows posted run out before the processor goes.
    pumpMessages (50);
}

// A host saves and restores the state on a thread of its own (autosave, a preset browser)
// while the audio runs and the user opens and closes the editor. Restoring moves values into
// the parameters that the audio thread reads and the open editor's controls follow.
TEST (EditorLifetime, StateIsSavedAndRestoredWhileAudioRunsAndEditorsComeAndGo)
{
    ScopedSettingsFolder settings;
    VerlanoAudioProcessor processor;
    const auto& parameters = processor.getParameters();

    constexpr int blockSize = 128;
    processor.setPlayConfigDetails (2, 2, 44100.0, blockSize);
    processor.prepareToPlay (44100.0, blockSize);

    // In the parameters' own units: a switch keeps whatever normalised value it was given and
    // reads it as on or off.
    const auto values = [&]
    {
        std::vector<float> result;

        for (auto* p : parameters)
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            result.push_back (ranged != nullptr ? ranged->convertFrom0to1 (p->getValue()) : p->getValue());
        }

        return result;
    };

    // States to restore, each with every parameter somewhere else, and the values they hold.
    struct SavedState
    {
        juce::MemoryBlock data;
        std::vector<float> values;
    };

    std::vector<SavedState> states (4);
    juce::Random random (17);

    for (auto& state : states)
    {
        for (auto* p : parameters)
            p->setValueNotifyingHost (random.nextFloat());

        processor.getStateInformation (state.data);
        state.values = values();
    }

    std::atomic<int> blocksProcessed { 0 };
    std::atomic<int> restores { 0 };
    std::atomic<int> incompleteSaves { 0 };

    // std::jthread asks its loop to stop and joins, however the test ends.
    std::jthread audioThread ([&] (std::stop_token stop)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random noise (3);

        while (! stop.stop_requested())
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, noise.nextFloat() - 0.5f);

            automate (*parameters[noise.nextInt (parameters.size())], noise.nextFloat());
            processor.processBlock (buffer, midi);
            blocksProcessed.fetch_add (1);
        }
    });

    std::jthread hostThread ([&] (std::stop_token stop)
    {
        for (int n = 0; ! stop.stop_requested(); ++n)
        {
            const auto& state = states[(size_t) n % states.size()].data;
            processor.setStateInformation (state.getData(), (int) state.getSize());
            restores.fetch_add (1);

            // A save taken while everything else goes on is still a whole tree of ours.
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());

            if (xml == nullptr || ! xml->hasTagName ("Verlano") || xml->getNumChildElements() != parameters.size())
                incompleteSaves.fetch_add (1);

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    constexpr int openings = 24;

    for (int i = 0; i < openings; ++i)
    {
        constexpr OpenEditor::Place places[] = { OpenEditor::Place::onDesktop,
                                                 OpenEditor::Place::builtOnAnotherThread,
                                                 OpenEditor::Place::offScreen };
        OpenEditor editor (processor, places[i % 3]);

        if (i % 2 == 1)
            editor.hiddenPanel().setVisible (true);

        // The message thread saves and restores too, as a host's project save and its preset
        // menu would.
        if (i % 4 == 1)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
        }

        if (i % 4 == 3)
        {
            const auto& state = states[(size_t) i % states.size()].data;
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }

        pumpMessages (i % 6 == 0 ? 0 : 40);
    }

    hostThread.request_stop();
    hostThread.join();
    audioThread.request_stop();
    audioThread.join();

    EXPECT_GT (blocksProcessed.load(), 0);
    EXPECT_GT (restores.load(), 0);
    EXPECT_EQ (incompleteSaves.load(), 0);

    // With everything else stopped, a restore with the editor open lands whole.
    {
        OpenEditor editor (processor, OpenEditor::Place::onDesktop);
        const auto& state = states[1];
        processor.setStateInformation (state.data.getData(), (int) state.data.getSize());
        pumpMessages (50);

        const auto restored = values();

        for (int i = 0; i < parameters.size(); ++i)
            EXPECT_FLOAT_EQ (restored[(size_t) i], state.values[(size_t) i]) << parameters[i]->getName (64);
    }

    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    pumpMessages (50);
}
} // namespace
