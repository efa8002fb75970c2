/*
 * Checks the processor as an object a host creates and queries: the bus layouts it accepts, its
 * fixed answers, its state straight after construction, the table that turns a stage choice into a
 * selector and tap weights, and its creation and destruction. The tests read public members of a
 * freshly built processor and compare them with literal values. Only the stage row test prepares
 * the processor and then runs blocks, because the channels take up a row during processing. Each
 * test builds its own instance, so their order does not matter.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using Set = juce::AudioChannelSet;

namespace
{
struct LayoutCase
{
    // Streamed into the failure message, since all rows share one EXPECT line and could not be
    // told apart otherwise.
    const char* description;
    Set input;
    Set output;
    bool supported;
};
} // namespace

TEST (VerlanoAudioProcessor, AcceptsMonoToMonoAndStereoToStereoOnly)
{
    const LayoutCase cases[] = {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "LCR", Set::createLCR(), Set::createLCR(), false },
        { "5.1", Set::create5point1(), Set::create5point1(), false },
        { "disabled output", Set::stereo(), Set::disabled(), false },
        { "disabled input", Set::disabled(), Set::stereo(), false },
        { "both disabled", Set::disabled(), Set::disabled(), false },
    };

    // One instance serves all rows, because the check only asks about a layout and does not apply
    // it.
    VerlanoAudioProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // One bus on each side, as the processor declares. JUCE refuses a layout with a different
        // number of buses before it looks at the channel sets, so the unsupported rows would then
        // pass for the wrong reason.
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported) << c.description;
    }
}

TEST (VerlanoAudioProcessor, DeclaresOneStereoInputAndOutputBus)
{
    VerlanoAudioProcessor processor;

    // ASSERT rather than EXPECT: without a bus 0 on either side, getBus would return null and the
    // lines below would dereference it.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), Set::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), Set::stereo());
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabledByDefault());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabledByDefault());
}

TEST (VerlanoAudioProcessor, AnswersTheFixedQuestions)
{
    VerlanoAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Verlano - Orbinalia");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_TRUE (processor.hasEditor());

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // With a single program, 3 is out of range and has to leave the current index at 0.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // A VST3 program needs a name; there is only the one.
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // Indices just past both ends of the one-entry list give an empty name.
    EXPECT_EQ (processor.getProgramName (1), juce::String());
    EXPECT_EQ (processor.getProgramName (-1), juce::String());
    // Renaming is accepted as a call but has no effect; the name stays fixed.
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST (VerlanoAudioProcessor, StartsAtRestAt44100Hz)
{
    VerlanoAudioProcessor processor;

    EXPECT_EQ (processor.lfoMeterValue.load(), 0.0f);
    EXPECT_EQ (processor.rndMeterValue.load(), 0.0f);
    EXPECT_EQ (processor.envMeterValue.load(), 0.0f);
    EXPECT_EQ (processor.levelMeterValue.load(), 0.0f);
    EXPECT_EQ (processor.oversamplingFactor, 1);
    EXPECT_EQ (processor.hostSampleRate, 44100.0f);
    EXPECT_EQ (processor.lastBpm, 0.0f);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.valueTreeState.state.getType().toString(), "Verlano");
    EXPECT_EQ (processor.valueTreeState.state.getProperty ("version").toString(), "1.1.0");

    // The division is done in float and only then widened. 1.0 / 44100.0 in double differs in its
    // low bits and would fail this exact comparison.
    EXPECT_EQ (processor.rndFilter.inverseSampleRate, static_cast<double> (1.0f / 44100.0f));
    EXPECT_EQ (processor.rndFilter.type, BiquadType::Lowpass);
    EXPECT_EQ (processor.rndFilterCutoff.smoothingHz, 1.0f);
    EXPECT_EQ (processor.rndFilterCutoff.target, 100.0f);
    // Among the smoothers checked here, active goes with a non-zero target: cutoff (100) and Q
    // (0.707) are active, while the filter gain and the block smoothers, all with target 0, are
    // not.
    EXPECT_TRUE (processor.rndFilterCutoff.active);
    EXPECT_EQ (processor.rndFilterQ.target, 0.707f);
    EXPECT_TRUE (processor.rndFilterQ.active);
    EXPECT_EQ (processor.rndFilterGain.target, 0.0f);
    EXPECT_FALSE (processor.rndFilterGain.active);
    EXPECT_EQ (processor.envelopeFollower.rectifier, RectifierMode::absolute);
    EXPECT_EQ (processor.envelopeFollower.ballistics, BallisticsMode::exponential);
    EXPECT_EQ (processor.envelopeFollower.inverseSampleRate, 1.0f / 44100.0f);

    for (auto* smoother : processor.blockSmoothers)
    {
        EXPECT_EQ (smoother->sampleRate, 44100.0f);
        EXPECT_EQ (smoother->smoothingHz, 5.0f);
        EXPECT_EQ (smoother->target, 0.0f);
        EXPECT_FALSE (smoother->active);
    }

    // Compares addresses, so the array has to point at this processor's own members, with these
    // two at indices 0 and 7.
    EXPECT_EQ (processor.blockSmoothers[0], &processor.lfoShape);
    EXPECT_EQ (processor.blockSmoothers[7], &processor.outputGain);
}

TEST (VerlanoAudioProcessor, StageTableSelectsStagesAndTaps)
{
    VerlanoAudioProcessor processor;

    // Checks a whole row: the selector, and all eight weights as exactly 1 or 0. Stages count from
    // 1 but weights are indexed from 0, so { 2, 4 } means that weights 1 and 3 are 1 and the other
    // six are 0.
    const auto expectRow = [&] (int index, int32_t selector, std::initializer_list<int> tappedStages)
    {
        // Failures inside the lambda report the lambda's own lines; the trace adds which row was
        // being checked.
        SCOPED_TRACE (index);
        EXPECT_EQ (processor.stageSelectors[index], selector);

        for (int stage = 1; stage <= 8; ++stage)
        {
            const bool tapped = std::find (tappedStages.begin(), tappedStages.end(), stage) != tappedStages.end();
            EXPECT_EQ (processor.stageTapWeights[index][stage - 1], tapped ? 1.0f : 0.0f) << "stage " << stage;
        }
    };

    expectRow (0, 1, { 2 });
    expectRow (3, 2, { 2, 4 });
    expectRow (9, 2, { 4, 6 });
    expectRow (10, 2, { 6 });
    expectRow (12, 3, { 6, 8 });
    expectRow (15, 3, { 2, 4, 6, 8 });
    expectRow (16, 3, { 8 });

    // The choice texts name the stage count before the colon.
    const auto& texts = dynamic_cast<juce::AudioParameterChoice*> (processor.valueTreeState.getParameter ("TONEStages"))->choices;

    for (int index = 0; index < texts.size(); ++index)
    {
        // Parses the number before the first space. A text starting with "8 " gives 8 / 2 - 1 = 3,
        // the selector that rows 12, 15 and 16 hold above.
        const int stages = texts[index].upToFirstOccurrenceOf (" ", false, false).getIntValue();
        EXPECT_EQ (processor.stageSelectors[index], stages / 2 - 1) << texts[index];

        // Visits stages 1, 3, 5 and 7, at weight indices 0, 2, 4 and 6: no choice may tap an odd
        // stage.
        for (int stage = 1; stage <= 8; stage += 2)
            EXPECT_EQ (processor.stageTapWeights[index][stage - 1], 0.0f) << texts[index];
    }
}

TEST (VerlanoAudioProcessor, PointsBothChannelsAtTheChosenStageRow)
{
    auto processor = makePrepared (48000.0);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();

    // No parameter has been set yet, so this block shows the default choice, index 10, whose
    // selector is 2 in the table test.
    processBlock (*processor, buffer);
    EXPECT_EQ (processor->leftPhaser.stageSelector, 2);
    EXPECT_EQ (processor->leftPhaser.tapWeights, processor->stageTapWeights[10]);
    EXPECT_EQ (processor->rightPhaser.tapWeights, processor->stageTapWeights[10]);

    // The value is a choice index in the parameter's own range. The channels are compared only
    // after another block has run with it.
    setParameter (*processor, "TONEStages", 16.0f);
    processBlock (*processor, buffer);
    EXPECT_EQ (processor->leftPhaser.stageSelector, 3);
    EXPECT_EQ (processor->rightPhaser.stageSelector, 3);
    EXPECT_EQ (processor->rightPhaser.tapWeights, processor->stageTapWeights[16]);
}

TEST (VerlanoAudioProcessor, CreatesAnEditorAndCanBeDestroyedUnprepared)
{
    auto processor = std::make_unique<VerlanoAudioProcessor>();
    // createEditor hands over a raw pointer that the caller owns.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    EXPECT_NE (editor, nullptr);
    // The editor goes first, because a JUCE editor keeps a reference to its processor.
    editor.reset();
    processor.reset();

    // The plug-in's factory function returns the base class, also owned by the caller; the cast
    // shows which processor it really built.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    EXPECT_NE (dynamic_cast<VerlanoAudioProcessor*> (created.get()), nullptr);
}

TEST (VerlanoAudioProcessor, LeavesAudioAloneUntilPrepared)
{
    VerlanoAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    // One marker sample in an otherwise silent block. prepareToPlay has not been called, so it has
    // to come back exactly as 0.5.
    buffer.setSample (0, 3, 0.5f);

    processBlock (processor, buffer);
    EXPECT_EQ (buffer.getSample (0, 3), 0.5f);
}
