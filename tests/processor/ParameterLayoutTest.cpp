/*
 * Checks the parameter set a fresh processor shows to a host, and how each parameter rounds what
 * it is sent. A table lists the expected parameters in host order, and two text lists give the
 * choices; the first test walks the processor's own list beside the table, index by index. The
 * later tests send values through the parameter objects and compare what the parameter reads back
 * with the raw value in the tree, for switches also with the text. Each test builds its own
 * processor, so none depends on values another has set.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Decides which framework class and which range the first test demands of a row.
enum class Kind
{
    continuous,
    choice,
    toggle
};

// One expected parameter. Its place in the table is its expected host index, so a row inserted in
// the middle shifts those after it.
struct ParameterRow
{
    const char* id;
    const char* name;
    Kind kind;
    float defaultValue; // in the parameter's own range: the index for a choice
};

// In the order the host sees them.
const ParameterRow expectedParameters[] = {
    { "LFOSpeed", "LFO Speed", Kind::continuous, 0.2f },
    { "LFOSyncSpeed", "LFO Sync Speed", Kind::choice, 6.0f },
    { "LFOShape", "LFO Shape", Kind::continuous, 0.5f },
    { "LFOWidth", "LFO Width", Kind::continuous, 0.5f },
    { "RNDSpeed", "RND Speed", Kind::continuous, 0.5f },
    { "RNDSyncSpeed", "RND Sync Speed", Kind::choice, 6.0f },
    { "RNDShape", "RND Shape", Kind::continuous, 0.8f },
    { "RNDEnvTo", "RND Env To", Kind::continuous, 0.5f },
    { "ENVSpeed", "ENV Speed", Kind::continuous, 0.5f },
    { "ENVSensitivity", "ENV Sensitivity", Kind::continuous, 0.0f },
    { "TONEPolarimix", "TONE Polarimix", Kind::continuous, 0.85f },
    { "TONEStages", "TONE Stages", Kind::choice, 10.0f },
    { "MODLfo", "MOD Lfo", Kind::continuous, 0.5f },
    { "MODRnd", "MOD Rnd", Kind::continuous, 0.25f },
    { "MAINFrequency", "MAIN Frequency", Kind::continuous, 0.5f },
    { "MAINFeedback", "MAIN Feedback", Kind::continuous, 0.5f },
    { "INPUTLevel", "INPUT Level", Kind::continuous, 0.68f },
    { "OUTPUTLevel", "OUTPUT Level", Kind::continuous, 0.68f },
    { "TONEStretch", "TONE Stretch", Kind::continuous, 0.0f },
    { "RNDWidth", "RND Width", Kind::continuous, 0.0f },
    { "LFOSync", "LFO Sync", Kind::toggle, 0.0f },
    { "RNDSync", "RND Sync", Kind::toggle, 0.0f },
    { "RNDBounce", "RND Bounce", Kind::toggle, 0.0f },
    { "ENVFlip", "ENV Flip", Kind::toggle, 0.0f },
    { "RNDWave", "RND Wave", Kind::toggle, 0.0f },
};

// Runs from the longest division to the shortest. What is stored is the index, so moving an entry
// would give saved values another meaning: the default 6 is "1/2", and 9 is "1/4".
const juce::StringArray syncDivisionTexts { "8", "4", "2", "1", "1/2d", "1/1t", "1/2", "1/4d", "1/2t",
                                            "1/4", "1/8d", "1/4t", "1/8", "1/16d", "1/8t", "1/16", "1/16t" };

// Seventeen entries, as many as the sync divisions, so both kinds of choice share the range 0 to
// 16. The default index 10 is "6 :6".
const juce::StringArray stageTexts { "4 :2", "6 :2", "8 :2", "6 :2 + 4", "8 :2 + 4", "4 :4", "6 :4", "8 :4",
                                     "8 :2 + 6", "6 :4 + 6", "6 :6", "8 :6", "8 :6 + 8", "8 :2 + 4 + 8",
                                     "8 :2 + 6 + 8", "8 :2 + 4 + 6 + 8", "8 :8" };
} // namespace

TEST (ParameterLayout, PublishesTheTwentyFiveParametersInOrderWithTheirKindsAndDefaults)
{
    VerlanoAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Has to stop the test on a mismatch, because the loop uses the same index for the table and a
    // longer parameter list would read past its end.
    ASSERT_EQ (parameters.size(), (int) std::size (expectedParameters));

    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& row = expectedParameters[index];
        SCOPED_TRACE (row.id);

        // The processor's list holds the base type; id, version hint and range are reached through
        // the ranged type.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), row.id);
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (parameter->getLabel(), juce::String());

        // The framework's tree holds the default on its 0.01 grid, formed as 0.01f * k: 0.2, 0.8
        // and 0.85 read one ulp low (0.68 does not).
        EXPECT_FLOAT_EQ (rawParameter (processor, row.id), row.defaultValue);
        // The parameter keeps its default in normalised form, so it is converted before comparing:
        // stage index 10 is held as 10 / 16 = 0.625.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue);

        const auto& range = parameter->getNormalisableRange();

        switch (row.kind)
        {
            case Kind::continuous:
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr);
                EXPECT_EQ (range.start, 0.0f);
                EXPECT_EQ (range.end, 1.0f);
                // This step is what turns a sent 0.333 into 0.33. With a range of 0 to 1 and no
                // skew, normalised and plain values are otherwise the same number.
                EXPECT_EQ (range.interval, 0.01f);
                EXPECT_EQ (range.skew, 1.0f);
                break;

            // The braces give the local variable a scope of its own; without them the jump to the
            // next label would cross its initialisation and not compile.
            case Kind::choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);
                ASSERT_NE (choice, nullptr);
                // Wrapping the id in a juce::String compares its characters, where two plain
                // pointers would compare addresses.
                EXPECT_EQ (choice->choices, juce::String (row.id) == "TONEStages" ? stageTexts : syncDivisionTexts);
                EXPECT_EQ (range.start, 0.0f);
                EXPECT_EQ (range.end, 16.0f);
                break;
            }

            case Kind::toggle:
                ASSERT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr);
                EXPECT_EQ (range.start, 0.0f);
                EXPECT_EQ (range.end, 1.0f);
                break;
        }
    }
}

TEST (ParameterLayout, DefaultTextsAreTheFrameworksOwn)
{
    VerlanoAudioProcessor processor;
    // Reads the text at the current value, which is the default as long as nothing has been set on
    // this processor.
    const auto text = [&] (const char* id)
    {
        auto* parameter = processor.valueTreeState.getParameter (id);
        return parameter->getText (parameter->getValue(), 100);
    };

    EXPECT_EQ (text ("LFOSyncSpeed"), "1/2");
    EXPECT_EQ (text ("RNDSyncSpeed"), "1/2");
    EXPECT_EQ (text ("TONEStages"), "6 :6");
    EXPECT_EQ (text ("INPUTLevel"), "0.68");
    EXPECT_EQ (text ("TONEPolarimix"), "0.85");
    EXPECT_EQ (text ("LFOSync"), "Off");
}

TEST (ParameterLayout, ValuesFromTheHostAreHeldToTheirRangesAndSteps)
{
    VerlanoAudioProcessor processor;

    // This helper takes the value in the parameter's own range, here the last index.
    setParameter (processor, "TONEStages", 16.0f);
    EXPECT_EQ (rawParameter (processor, "TONEStages"), 16.0f);

    // Here 1.0 is normalised and means the top of the range, index 16, not index 1.
    processor.valueTreeState.getParameter ("TONEStages")->setValueNotifyingHost (1.0f);
    EXPECT_EQ (rawParameter (processor, "TONEStages"), 16.0f);

    processor.valueTreeState.getParameter ("RNDBounce")->setValueNotifyingHost (0.7f);
    EXPECT_EQ (rawParameter (processor, "RNDBounce"), 1.0f);

    // 0.333 lies 33.3 steps up and snaps to step 33. The tolerance allows for the rounding in
    // forming 0.33 from the step.
    processor.valueTreeState.getParameter ("MAINFeedback")->setValueNotifyingHost (0.333f);
    EXPECT_NEAR (rawParameter (processor, "MAINFeedback"), 0.33f, 1.0e-6f);
}

TEST (ParameterLayout, SwitchesReadBackWhatTheyActOn)
{
    // Whatever a host sends, a switch reads back 0 or 1 at once, as its text, the tree and the
    // block driver (on at 0.5 or more) have it.
    const struct
    {
        // 0.4999 and 0.5 sit on either side of the threshold. The order also moves a switch both
        // ways: on at 0.5, off at 0.0605, on again at 0.77.
        float sent;
        float actedOn;
    } cases[] = { { 0.0f, 0.0f }, { 0.4806f, 0.0f }, { 0.4999f, 0.0f }, { 0.5f, 1.0f }, { 0.0605f, 0.0f }, { 0.77f, 1.0f }, { 1.0f, 1.0f } };

    VerlanoAudioProcessor processor;

    for (const auto* id : { "LFOSync", "RNDSync", "RNDBounce", "ENVFlip", "RNDWave" })
    {
        auto* parameter = processor.valueTreeState.getParameter (id);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << id << " set to " << c.sent);

            parameter->setValueNotifyingHost (c.sent);
            EXPECT_EQ (parameter->getValue(), c.actedOn);
            EXPECT_EQ (rawParameter (processor, id), c.actedOn);
            EXPECT_EQ (parameter->getCurrentValueAsText(), c.actedOn == 1.0f ? "On" : "Off");

            // A host that sets the value without announcing it reads back the same.
            parameter->setValue (c.sent);
            EXPECT_EQ (parameter->getValue(), c.actedOn);
        }
    }
}

TEST (ParameterLayout, EveryParameterReadsBackTheValueItActsOn)
{
    // The continuous parameters and the choices snap in the framework's own classes: what they
    // read back is the tree's value, the one the driver takes, in normalised form.
    VerlanoAudioProcessor processor;
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random (2024);
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);

    for (int trial = 0; trial < 200; ++trial)
    {
        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged->setValueNotifyingHost (normalised (random));

            SCOPED_TRACE (ranged->getParameterID());
            // Both directions must match exactly. A choice sent 0.33 lies at 5.28 of 16 and snaps
            // to 5, so the tree has to hold 5 and the parameter has to read 5 / 16 = 0.3125, not
            // 0.33.
            EXPECT_EQ (ranged->getValue(), ranged->convertTo0to1 (rawParameter (processor, ranged->getParameterID())));
            EXPECT_EQ (rawParameter (processor, ranged->getParameterID()), ranged->convertFrom0to1 (ranged->getValue()));
        }
    }
}
