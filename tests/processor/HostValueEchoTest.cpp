#include "ProcessorTestSupport.h"
#include "RealTimeMonitor.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// What a host hears back when it sets a switch or a choice to a value between their steps.
namespace
{
// The host's side: every change and gesture the processor announces, as the framework's VST3
// wrapper takes them up.
struct HostEar : juce::AudioProcessorListener
{
    struct Heard
    {
        int index;
        float value;
        int gestureDepth;
    };

    HostEar() { heard.reserve (16); } // so that hearing allocates nothing

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        heard.push_back ({ index, value, gestureDepth });
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestureDepth; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { --gestureDepth; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<Heard> heard;
    int gestureDepth = 0;
};

int indexOf (juce::AudioProcessor& processor, const char* id)
{
    for (auto* parameter : processor.getParameters())
        if (dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID() == id)
            return parameter->getParameterIndex();

    return -1;
}
} // namespace

TEST (HostValueEcho, ADiscreteValueBetweenStepsIsAnsweredWithTheOneActedOn)
{
    const struct
    {
        const char* id;
        float sent;
        float answer; // -1: none
    } cases[] = {
        { "RNDBounce", 0.4806f, 0.0f },
        { "ENVFlip", 0.77f, 1.0f },
        { "LFOSync", 1.0f, -1.0f },
        { "RNDWave", 0.0f, -1.0f },
        { "TONEStages", 0.33f, 5.0f / 16.0f },
        { "LFOSyncSpeed", 9.0f / 16.0f, -1.0f },
        { "MAINFeedback", 0.3712f, -1.0f }, // continuous to the host: never answered
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " set to " << c.sent);
        VerlanoAudioProcessor processor;
        HostEar ear;
        processor.addListener (&ear);

        processor.valueTreeState.getParameter (c.id)->setValueNotifyingHost (c.sent);
        ASSERT_EQ (ear.heard.size(), 1u);
        EXPECT_EQ (ear.heard[0].value, c.sent);

        pumpMessages (20);

        if (c.answer < 0.0f)
        {
            EXPECT_EQ (ear.heard.size(), 1u);
        }
        else
        {
            // After the setting call has returned, inside a gesture of its own, once.
            ASSERT_EQ (ear.heard.size(), 2u);
            EXPECT_EQ (ear.heard[1].index, indexOf (processor, c.id));
            EXPECT_EQ (ear.heard[1].value, c.answer);
            EXPECT_EQ (ear.heard[1].gestureDepth, 1);
            EXPECT_EQ (ear.gestureDepth, 0);
        }

        processor.removeListener (&ear);
    }
}

TEST (HostValueEcho, ALaterExactValueNeedsNoAnswer)
{
    VerlanoAudioProcessor processor;
    HostEar ear;
    processor.addListener (&ear);

    auto* parameter = processor.valueTreeState.getParameter ("RNDSync");
    parameter->setValueNotifyingHost (0.6f);
    parameter->setValueNotifyingHost (1.0f);
    pumpMessages (20);

    ASSERT_EQ (ear.heard.size(), 2u);
    EXPECT_EQ (ear.heard[1].value, 1.0f);
    processor.removeListener (&ear);
}

TEST (HostValueEcho, ValuesSetOnTheAudioThreadAreNotAnsweredAndCostNothingMore)
{
    // As the wrapper sets them from the host's process data, on another thread than the one that
    // made the plug-in: no message is posted, and a switch set to a value between its steps makes
    // no more allocations or blocking calls than a continuous parameter does, which has no one to
    // answer for it.
    VerlanoAudioProcessor processor;
    HostEar ear;
    processor.addListener (&ear);

    long switchCalls = -1, continuousCalls = -1;
    std::thread audioThread ([&]
    {
        auto* toggle = processor.valueTreeState.getParameter ("ENVFlip");
        auto* continuous = processor.valueTreeState.getParameter ("MAINFeedback");

        const auto callsFor = [] (juce::AudioProcessorParameter* parameter, float value)
        {
            ScopedRealTimeMonitor monitor;
            parameter->setValueNotifyingHost (value);
            return monitor.allocations() * 1000 + monitor.blockingCalls();
        };

        callsFor (continuous, 0.25f); // whatever the thread pays the first time
        continuousCalls = callsFor (continuous, 0.3712f);
        switchCalls = callsFor (toggle, 0.61f);
    });
    audioThread.join();

    EXPECT_EQ (switchCalls, continuousCalls);

    pumpMessages (20);
    EXPECT_EQ (ear.heard.size(), 3u);
    EXPECT_EQ (processor.valueTreeState.getParameter ("ENVFlip")->getValue(), 1.0f);
    processor.removeListener (&ear);
}
