#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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
} // namespace
