// The built plug-in as a VST3 host sees it, hosted in this process through JUCE's VST3 hosting.

#include "tests/tools/TestPaths.h"
#include "tests/tools/VerlanoParameters.h"
#include "tools/host/LayoutProbe.h"
#include "tools/host/ParameterLookup.h"
#include "tools/host/ParameterSetting.h"
#include "tools/host/PluginSession.h"
#include "tools/host/TestSignal.h"
#include "tools/host/TransportPlayHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// Each test runs on a freshly loaded plug-in, because the test framework builds a new fixture
// object per test and SetUp opens a new session. The helpers reach the plug-in through `session`
// at the time of the call, so a test that replaces the session redirects plugin(), parameter(),
// set() and process() at once.
class HostedVerlano : public testing::Test
{
protected:
    void SetUp() override { session = std::make_unique<PluginSession> (TestPaths::plugin()); }
    void TearDown() override { session.reset(); }

    juce::AudioPluginInstance& plugin() { return session->getInstance(); }

    // The id must be one that ParameterLookup can find, because the match is dereferenced here.
    juce::AudioProcessorParameter& parameter (const char* id)
    {
        return *ParameterLookup::find (plugin(), id).parameter;
    }

    // Joins both parts into the ID=value form that the host tool parses, so set ("LFOSync", "On")
    // applies "LFOSync=On" and exercises the same parser.
    void set (const char* id, const char* value)
    {
        ParameterSetting::parse (plugin(), juce::String (id) + "=" + value).apply();
    }

    // Runs `seconds` of a generated signal through the prepared plug-in in blocks of `blockSize`.
    juce::AudioBuffer<float> process (TestSignal::Settings signal, int channels, double rate, int blockSize,
                                      juce::AudioPlayHead* playHead = nullptr)
    {
        TestSignal source (signal, rate, channels);
        const auto length = (int) source.getLengthInSamples();
        juce::AudioBuffer<float> output (channels, length);
        juce::AudioBuffer<float> block (channels, blockSize);
        juce::MidiBuffer midi;
        // This is null for a missing play head and for one of another type; the loop then leaves
        // the position alone.
        auto* transport = dynamic_cast<TransportPlayHead*> (playHead);

        plugin().setPlayHead (playHead);

        for (int done = 0; done < length; done += blockSize)
        {
            // The last block may be shorter: a length of 44100 in blocks of 512 gives 86 full
            // blocks (44032 samples) and a final one of 68.
            const auto n = juce::jmin (blockSize, length - done);
            // The view borrows the memory of `block` but reports n samples, so the plug-in sees
            // the true length of a short last block. Signal and result share this memory, since
            // processBlock works in place.
            juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), channels, n);
            source.read (view, n);
            plugin().processBlock (view, midi);

            // The transport moves on only after the block, so the plug-in reads the position of
            // the block's first sample while it processes.
            if (transport != nullptr)
                transport->advance (n);

            for (int c = 0; c < channels; ++c)
                output.copyFrom (c, done, view, c, 0, n);
        }

        // The processor holds a plain pointer to the play head, which may be a caller's local
        // variable, so the pointer is cleared before returning.
        plugin().setPlayHead (nullptr);
        return output;
    }

    std::unique_ptr<PluginSession> session;
};

// Fills in only kind, length and level; the remaining settings keep the defaults of
// TestSignal::Settings.
TestSignal::Settings noise (double seconds, double levelDb = -6.0)
{
    TestSignal::Settings s;
    s.kind = TestSignal::Kind::noise;
    s.seconds = seconds;
    s.levelDb = levelDb;
    return s;
}

// Counts NaN and infinite samples over the channels together, so 0 means the whole buffer is
// finite.
int countNonFinite (const juce::AudioBuffer<float>& buffer)
{
    int count = 0;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            count += std::isfinite (buffer.getSample (c, i)) ? 0 : 1;

    return count;
}

// The peak absolute difference over all channels and samples of `a`; `b` must have at least as
// many of both, because only the size of `a` bounds the loops.
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;

    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = juce::jmax (largest, std::abs (a.getSample (c, i) - b.getSample (c, i)));

    return largest;
}
} // namespace

TEST_F (HostedVerlano, DescribesItselfAsTheProduct)
{
    const auto& d = session->getDescription();

    EXPECT_EQ (d.name, "Verlano - Orbinalia");
    EXPECT_EQ (d.manufacturerName, "Solvik");
    EXPECT_EQ (d.version, "1.1.0");
    EXPECT_TRUE (d.category.contains ("Fx")) << d.category;
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);

    EXPECT_EQ (plugin().getName(), "Verlano - Orbinalia");
    EXPECT_FALSE (plugin().acceptsMidi());
    EXPECT_FALSE (plugin().producesMidi());
    EXPECT_EQ (plugin().getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (plugin().hasEditor());
    EXPECT_FALSE (plugin().supportsDoublePrecisionProcessing());

    // The bus counts are asserted, not just expected, because the lines below dereference bus 0 in
    // both directions.
    ASSERT_EQ (plugin().getBusCount (true), 1);
    ASSERT_EQ (plugin().getBusCount (false), 1);
    EXPECT_EQ (plugin().getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin().getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin().getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin().getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}

TEST_F (HostedVerlano, PublishesTheParametersInOrderWithTheirDefaults)
{
    const auto& parameters = plugin().getParameters();
    // A wrong count ends the test here, before the loop indexes the plug-in's list by positions in
    // the expected table.
    ASSERT_EQ (parameters.size(), (int) VerlanoParameters::all.size());

    for (size_t i = 0; i < VerlanoParameters::all.size(); ++i)
    {
        const auto& expected = VerlanoParameters::all[i];
        auto& p = *parameters[(int) i];
        SCOPED_TRACE (expected.id);

        // The length limit of 1024 is far above these texts, so a mismatch cannot come from
        // truncation.
        EXPECT_EQ (p.getName (1024), expected.name);
        EXPECT_EQ (p.getText (p.getDefaultValue(), 1024), expected.defaultText);
        EXPECT_EQ (p.getCurrentValueAsText(), expected.defaultText);
        EXPECT_TRUE (p.isAutomatable());

        // A table entry with numSteps 0 makes no claim about the step count, so that check is
        // skipped for it.
        if (expected.numSteps != 0)
        {
            EXPECT_EQ (p.getNumSteps(), expected.numSteps);
        }
    }

    // Compares pointers: the bypass parameter must be the very object at the end of the list, not
    // merely one with the same name.
    EXPECT_EQ (plugin().getBypassParameter(), parameters.getLast());
}

// Across the VST3 boundary a parameter has only a numeric ID; a JUCE plug-in derives it from the
// string ID, and that is how the host's ID=value settings reach the right parameter.
TEST_F (HostedVerlano, EveryStringIdFindsItsParameterThroughTheHashedId)
{
    const auto& parameters = plugin().getParameters();

    for (size_t i = 0; i < VerlanoParameters::all.size(); ++i)
    {
        const auto& expected = VerlanoParameters::all[i];
        SCOPED_TRACE (expected.id);

        // Checks both the object found and the route to it, since a match by another route, such
        // as the display name, would hide a broken ID hash.
        const auto match = ParameterLookup::find (plugin(), expected.id);
        EXPECT_EQ (match.parameter, parameters[(int) i]);
        EXPECT_EQ (match.matchedBy, ParameterLookup::MatchedBy::hashedStringId);
    }

    // Compares the numeric IDs directly, but only for the first numOwn entries of the table; the
    // lookup above covers the whole table.
    for (int i = 0; i < VerlanoParameters::numOwn; ++i)
        EXPECT_EQ (ParameterLookup::vst3IdOf (*parameters[i]), ParameterLookup::hashedVst3Id (VerlanoParameters::all[(size_t) i].id));
}

TEST_F (HostedVerlano, ChoicesShowTheirTextsInOrder)
{
    struct Case
    {
        const char* id;
        const std::array<const char*, 17>& texts;
    };

    for (const auto& c : { Case { "LFOSyncSpeed", VerlanoParameters::syncDivisions },
                           Case { "RNDSyncSpeed", VerlanoParameters::syncDivisions },
                           Case { "TONEStages", VerlanoParameters::stageConfigurations } })
    {
        auto& p = parameter (c.id);

        for (size_t i = 0; i < c.texts.size(); ++i)
        {
            // Seventeen choices lie 1/16 apart on the normalised range: index 0 is 0.0, index 4 is
            // 0.25 and index 16 is 1.0. Text and value are checked in both directions, so a typed
            // text must land on the same step that displays it.
            const auto normalised = (float) i / 16.0f;
            EXPECT_EQ (p.getText (normalised, 1024), c.texts[i]) << c.id << " index " << i;
            EXPECT_FLOAT_EQ (p.getValueForText (c.texts[i]), normalised) << c.id << " index " << i;
        }
    }

    for (const auto* id : { "LFOSync", "RNDSync", "RNDBounce", "ENVFlip", "RNDWave" })
    {
        EXPECT_EQ (parameter (id).getText (0.0f, 16), "Off") << id;
        EXPECT_EQ (parameter (id).getText (1.0f, 16), "On") << id;
    }
}

TEST_F (HostedVerlano, AcceptsMonoAndStereoAndRefusesOtherArrangements)
{
    const auto results = LayoutProbe::probe (plugin());

    const std::map<juce::String, bool> expected {
        { "mono-mono", true },
        { "stereo-stereo", true },
        { "mono-stereo", false },
        { "stereo-mono", false },
        { "lcr-lcr", false },
        { "quad-quad", false },
        { "5.1-5.1", false },
    };

    for (const auto& [name, supported] : expected)
    {
        // Results are found by name, so their order does not matter and layouts missing from
        // `expected` are ignored.
        const auto it = std::find_if (results.begin(), results.end(), [&] (const auto& r) { return r.name == name; });
        ASSERT_NE (it, results.end()) << name;
        EXPECT_EQ (it->supported, supported) << name;
    }

    // The probe only asks; these calls really switch the layout to mono and back, and the channel
    // counts show that the plug-in followed.
    EXPECT_TRUE (session->setChannels (1));
    EXPECT_EQ (plugin().getTotalNumInputChannels(), 1);
    EXPECT_EQ (plugin().getTotalNumOutputChannels(), 1);
    EXPECT_TRUE (session->setChannels (2));
    EXPECT_EQ (plugin().getTotalNumOutputChannels(), 2);
}

// JUCE 7.0.5's VST3 wrapper lets a host switch buses on and off as it likes (a VST3 rule) and
// checks only the speaker arrangements, so a disabled bus never reaches the processor's own
// bus rule through this boundary.
TEST_F (HostedVerlano, SwitchingABusOffIsLeftToTheHost)
{
    // Picks out the probed layouts with a disabled input or output and expects the plug-in to
    // accept them.
    for (const auto& r : LayoutProbe::probe (plugin()))
        if (r.input.isDisabled() || r.output.isDisabled())
        {
            EXPECT_TRUE (r.supported) << r.name;
        }
}

TEST_F (HostedVerlano, ReportsTheLatencyOfEachRate)
{
    struct Case
    {
        double rate;
        int latency;
    };

    // 48000 Hz comes again after the rates with no latency, so the value must return from 0 to 4
    // and cannot be one that was set once and kept.
    for (const auto& c : { Case { 22050.0, 4 }, Case { 44100.0, 4 }, Case { 48000.0, 4 }, Case { 88200.0, 0 }, Case { 96000.0, 0 },
                           Case { 192000.0, 0 }, Case { 48000.0, 4 } })
    {
        // The latency is read only after prepare, because it depends on the rate given there. It
        // is then read twice, from JUCE's hosted instance and from the VST3 component, and both
        // must agree.
        session->prepare (c.rate, 512);
        EXPECT_EQ (plugin().getLatencySamples(), c.latency) << c.rate << " Hz";
        EXPECT_EQ (session->getComponentLatency(), c.latency) << c.rate << " Hz";
        plugin().releaseResources();
    }
}

// Through the wrapper's own bypass switch: a bypassed block is the input as late as the latency the
// plug-in reports, also right after processed blocks, whose input it takes up without a gap.
TEST_F (HostedVerlano, BypassedBlocksKeepTheReportedLatency)
{
    auto* bypass = plugin().getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    for (const double rate : { 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        session->prepare (rate, 64);
        const int latency = plugin().getLatencySamples();
        EXPECT_EQ (latency, rate < 88200.0 ? 4 : 0);

        const int blockSize = 64;
        const int length = 32 * blockSize;
        juce::AudioBuffer<float> input (2, length);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                input.setSample (c, i, std::sin (0.01f * (float) (i * (c + 1))) * 0.5f);

        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        int bypassedBlocks = 0;

        for (int b = 0; b < 32; ++b)
        {
            const bool bypassed = b % 5 == 2 || b % 5 == 3 || b == 31;
            bypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);

            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, input, c, b * blockSize, blockSize);

            plugin().processBlock (block, midi);

            if (! bypassed)
                continue;

            ++bypassedBlocks;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                {
                    const int from = b * blockSize + i - latency;
                    ASSERT_EQ (block.getSample (c, i), input.getSample (c, from)) << "block " << b << ", sample " << i;
                }
        }

        EXPECT_EQ (bypassedBlocks, 13);
        bypass->setValueNotifyingHost (0.0f);
        plugin().releaseResources();
    }
}

TEST_F (HostedVerlano, TurnsNoiseIntoFiniteProcessedAudio)
{
    struct Case
    {
        int channels;
        double rate;
        int blockSize;
    };

    // The block sizes include a single sample and sizes that leave a remainder: 44100 samples in
    // blocks of 333 end with a block of 144.
    for (const auto& c : { Case { 2, 44100.0, 512 }, Case { 1, 44100.0, 333 }, Case { 2, 48000.0, 1 }, Case { 2, 96000.0, 4096 },
                           Case { 1, 22050.0, 1000 } })
    {
        SCOPED_TRACE (juce::String (c.channels) + " channels at " + juce::String (c.rate) + " Hz, blocks of " + juce::String (c.blockSize));

        // Processing stops before the channel layout changes, and prepare follows with the new
        // layout in place.
        plugin().releaseResources();
        ASSERT_TRUE (session->setChannels (c.channels));
        session->prepare (c.rate, c.blockSize);

        // Blocks of one sample need a processBlock call per sample, so that case renders a quarter
        // of a second to keep the test short.
        const auto signal = noise (c.blockSize == 1 ? 0.25 : 1.0, 0.0);
        const auto output = process (signal, c.channels, c.rate, c.blockSize);
        // Generates the dry signal again from the same settings for comparison. This relies on
        // TestSignal repeating its noise exactly, and on the noise not depending on whether it is
        // read in blocks or in one go.
        const auto input = [&]
        {
            TestSignal s (signal, c.rate, c.channels);
            juce::AudioBuffer<float> b (c.channels, output.getNumSamples());
            s.read (b, b.getNumSamples());
            return b;
        }();

        EXPECT_EQ (countNonFinite (output), 0);

        // Silence is finite too, so a level check per channel is needed to catch an effect that
        // outputs nothing.
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_GT (output.getRMSLevel (ch, 0, output.getNumSamples()), 0.05f) << "channel " << ch;

        EXPECT_GT (largestDifference (output, input), 0.1f) << "the effect left the noise unchanged";
    }
}

// Moves the parameters away from their defaults, saves the state, loads it into a second instance
// and compares the two. The second instance starts from defaults, so a value that the state failed
// to carry shows up as a difference.
TEST_F (HostedVerlano, StateBringsBackEveryChangedParameter)
{
    // A value away from each default: continuous ones move by 0.37 around the range, choices
    // move five places on, switches flip.
    std::vector<float> changed;

    for (auto* p : plugin().getParameters())
    {
        const auto steps = p->getNumSteps();
        // Only parameters with up to 17 steps move by whole steps; finer ones count as continuous.
        // With 17 steps, default index 14 becomes (14 + 5) mod 17 = 2, which normalises to 2/16 =
        // 0.125.
        const auto discrete = p->isDiscrete() && steps <= 17;
        auto value = discrete ? std::fmod (p->getDefaultValue() * (float) (steps - 1) + 5.0f, (float) steps) / (float) (steps - 1)
                              : std::fmod (p->getDefaultValue() + 0.37f, 1.0f);

        // Switches are set to exactly 0 or 1. Continuous values are rounded to two decimals, so a
        // default of 0.8 wraps from 1.17 to 0.17.
        if (steps == 2)
            value = p->getDefaultValue() < 0.5f ? 1.0f : 0.0f;
        else if (! discrete)
            value = std::round (value * 100.0f) / 100.0f;
        p->setValueNotifyingHost (value);
        // Keeps the value read back, not the one requested, because the parameter may have snapped
        // it to a step.
        changed.push_back (p->getValue());
        // A changed value that still showed the default's text would make the text comparison
        // after the restore prove nothing.
        ASSERT_NE (p->getCurrentValueAsText(), p->getText (p->getDefaultValue(), 1024)) << p->getName (64);
    }

    // A block of processing, so the values are the processor's own and not only the controller's.
    session->prepare (44100.0, 256);
    process (noise (0.05), 2, 44100.0, 256);

    juce::MemoryBlock state;
    plugin().getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    PluginSession restored (TestPaths::plugin());
    restored.getInstance().setStateInformation (state.getData(), (int) state.getSize());
    // Lets pending messages run before the restored values are read, since parameter updates may
    // arrive through the message loop.
    PluginSession::pumpMessages (10);

    const auto& parameters = restored.getInstance().getParameters();
    ASSERT_EQ (parameters.size(), (int) changed.size());

    for (int i = 0; i < parameters.size(); ++i)
    {
        EXPECT_NEAR (parameters[i]->getValue(), changed[(size_t) i], 1.0e-6f) << parameters[i]->getName (64);
        EXPECT_EQ (parameters[i]->getCurrentValueAsText(), plugin().getParameters()[i]->getCurrentValueAsText());
    }

    // And the restored values are the ones the restored processor works with: its state is the same.
    restored.prepare (44100.0, 256);
    // Equality of memory blocks covers size and bytes, so the second save must match the first
    // exactly.
    juce::MemoryBlock again;
    restored.getInstance().getStateInformation (again);
    EXPECT_EQ (again, state);
}

// A randomising host or a validator: random normalised values for all 25 parameters, the message
// loop run between the steps as a host's runs; read back; save; other random values; restore. The
// host then reads every value as it read it when it saved.
TEST_F (HostedVerlano, StateBringsBackEveryValueAsTheHostReadItWhenSaving)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);
    const auto& parameters = plugin().getParameters();

    const auto setEverything = [&]
    {
        for (int i = 0; i < VerlanoParameters::numOwn; ++i)
            parameters[i]->setValueNotifyingHost (normalised (random));

        PluginSession::pumpMessages (100);
    };

    for (int trial = 0; trial < 4; ++trial)
    {
        SCOPED_TRACE (trial);
        setEverything();

        std::vector<float> readWhenSaved;
        for (int i = 0; i < VerlanoParameters::numOwn; ++i)
            readWhenSaved.push_back (parameters[i]->getValue());

        juce::MemoryBlock state;
        plugin().getStateInformation (state);

        setEverything();
        plugin().setStateInformation (state.getData(), (int) state.getSize());
        PluginSession::pumpMessages (100);

        for (int i = 0; i < VerlanoParameters::numOwn; ++i)
        {
            auto& p = *parameters[i];
            SCOPED_TRACE (p.getName (64));

            // A switch or a choice set between its steps answers with the step it acts on, so the
            // host reads that one; a continuous parameter is not answered (the host's own controls
            // glide through the values between its 0.01 steps) and reads what the host sent, until
            // a restore has it read the step.
            if (p.isDiscrete())
            {
                EXPECT_EQ (p.getValue(), readWhenSaved[(size_t) i]);
                EXPECT_EQ (p.getValue() * (float) (p.getNumSteps() - 1), std::round (p.getValue() * (float) (p.getNumSteps() - 1)));
            }
            else
            {
                EXPECT_NEAR (p.getValue(), readWhenSaved[(size_t) i], 0.005f);
                EXPECT_EQ (p.getCurrentValueAsText(), p.getText (readWhenSaved[(size_t) i], 1024));
            }
        }
    }
}

// Synced LFO only, with the random generator's depth at its least, so any difference comes from
// the transport the play head hands over. Each render starts from a fresh instance, since a
// free-running LFO keeps its phase from one render to the next.
TEST_F (HostedVerlano, SyncedModulationFollowsTheHostTransport)
{
    // Replaces the fixture's own session, so set() and process() below act on the new instance.
    // The noise settings are the same for each render, which leaves the transport as the only
    // difference.
    const auto renderFrom = [this] (double startPpq, bool playing)
    {
        session = std::make_unique<PluginSession> (TestPaths::plugin());
        set ("LFOSync", "On");
        set ("LFOSyncSpeed", "1/4");
        set ("MODLfo", "1");
        set ("MODRnd", "0");
        set ("MAINFeedback", "0.9");
        session->prepare (44100.0, 512);

        // Lives only until this lambda returns; process() detaches it from the plug-in before
        // that.
        TransportPlayHead playHead (44100.0, 120.0, playing, startPpq);
        return process (noise (1.0), 2, 44100.0, 512, &playHead);
    };

    // Positions count in quarter notes and the LFO cycle is 1/4, so a start at 0.5 is half a cycle
    // away and must sound different, while a start at 1.0 is a whole cycle away and must match.
    const auto fromZero = renderFrom (0.0, true);
    const auto fromHalfBeat = renderFrom (0.5, true);
    const auto fromNextBeat = renderFrom (1.0, true);

    EXPECT_GT (largestDifference (fromZero, fromHalfBeat), 0.05f) << "the LFO ignored the song position";
    EXPECT_LT (largestDifference (fromZero, fromNextBeat), 1.0e-3f) << "a whole LFO cycle later should sound the same";

    // The same half-beat offset that changed the sound above must have no effect while the
    // transport is stopped.
    const auto stoppedAtZero = renderFrom (0.0, false);
    const auto stoppedAtHalfBeat = renderFrom (0.5, false);
    EXPECT_LT (largestDifference (stoppedAtZero, stoppedAtHalfBeat), 1.0e-3f) << "a stopped transport imposed its position";
}
