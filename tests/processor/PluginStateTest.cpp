/*
 * Saves and restores the processor's state and checks what reaches the parameters, from plain
 * round trips to random bytes. The usual path is to move the parameters off their defaults, take a
 * snapshot of the raw tree values, hand a block to the processor and compare again. Blocks come
 * from the processor itself, from XML text put behind the framework's binary header, or from bytes
 * built or damaged by hand. A block that is not usable state must leave the values alone; a usable
 * one changes the parameters it names, within their ranges.
 */
#include "ProcessorTestSupport.h"
#include "tests/support/FrameworkAssertions.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace
{
// Maps each id to its raw value in the parameter's own range, so a stage choice appears as 16, not
// 1. Two snapshots compare with ==, exactly and over the whole set.
std::map<juce::String, float> snapshot (VerlanoAudioProcessor& processor)
{
    std::map<juce::String, float> values;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = rawParameter (processor, ranged->getParameterID());

    return values;
}

// A non-default value for every parameter.
void changeEverything (VerlanoAudioProcessor& processor)
{
    // Counts each parameter, whether or not its value uses the count, so the values depend on the
    // order of the list.
    int step = 0;

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        // Defaults in the lower half go high, the others to 0.07. Over 25 parameters the high
        // value falls from 0.93 to no less than 0.69, so it stays above 0.5 and turns each switch
        // on. The stage choice, with its default at 0.625, gets 0.07 * 16 = 1.12 and lands on
        // index 1.
        const float normalised = ranged->getDefaultValue() < 0.5f ? 0.93f - 0.01f * (float) step : 0.07f;
        ranged->setValueNotifyingHost (normalised);
        ++step;
    }
}

juce::MemoryBlock stateOf (VerlanoAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// The text must be well-formed XML: parsing gives a null pointer otherwise, and the result is
// dereferenced unchecked. Only the content may be wrong, so that a test reaches the processor's
// own checks and not just the framework's parser.
juce::MemoryBlock xmlState (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    const auto xml = juce::parseXML (xmlText);
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

void restore (VerlanoAudioProcessor& processor, const juce::MemoryBlock& block)
{
    // The host interface takes the size as a signed int, hence the cast, and hence the negative
    // size tried further down.
    processor.setStateInformation (block.getData(), (int) block.getSize());
}
} // namespace

TEST (PluginState, RoundTripBringsBackEveryParameter)
{
    VerlanoAudioProcessor source;
    changeEverything (source);
    const auto saved = stateOf (source);

    VerlanoAudioProcessor destination;
    // Without this difference the comparison after restoring would pass even if restoring did
    // nothing.
    ASSERT_NE (snapshot (destination), snapshot (source));
    restore (destination, saved);

    EXPECT_EQ (snapshot (destination), snapshot (source));
    EXPECT_EQ (destination.valueTreeState.state.getProperty ("version").toString(), "1.1.0");
}

TEST (PluginState, SavedStateIsTheParameterTreeWithItsVersion)
{
    VerlanoAudioProcessor processor;
    // A value off its default shows that the tree is saved as it stands now, not as it was built.
    setParameter (processor, "MAINFeedback", 0.9f);
    const auto saved = stateOf (processor);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Verlano"));
    EXPECT_EQ (xml->getStringAttribute ("version"), "1.1.0");

    const auto tree = juce::ValueTree::fromXml (*xml);
    // Attributes come back from XML as text, so the value is converted to float and compared with
    // a small tolerance.
    EXPECT_NEAR ((float) tree.getChildWithProperty ("id", "MAINFeedback").getProperty ("value"), 0.9f, 1.0e-6f);
    // One child for each parameter, including those still at their defaults.
    EXPECT_EQ (tree.getNumChildren(), 25);
}

TEST (PluginState, DataThatIsNotOurStateChangesNothing)
{
    VerlanoAudioProcessor reference;
    changeEverything (reference);
    const auto good = stateOf (reference);

    // The header still declares the full length, but the XML breaks off halfway and its root
    // element is never closed.
    juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    // The header is two 32-bit words, the second being the length of the text, so 8 bytes leave no
    // XML at all.
    juce::MemoryBlock headerOnly (good.getData(), 8);
    juce::MemoryBlock shortLength (good);
    static_cast<uint32_t*> (shortLength.getData())[1] = 40; // declares less than is there
    juce::MemoryBlock lengthBeyond (good);
    // A reader that took this length at its word would run far past the end of the block.
    static_cast<uint32_t*> (lengthBeyond.getData())[1] = 0x7fffffff;
    juce::MemoryBlock plainText ("<Verlano><PARAM id=\"LFOSpeed\" value=\"0.9\"/></Verlano>", 52);

    // The rows built by xmlState get through the framework's reader and test what is made of type,
    // ids and values. "0.3x" starts with a number and "1e999" overflows a double to infinity, yet
    // neither may alter its parameter.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", juce::MemoryBlock() },
        { "truncated", truncated },
        { "header only", headerOnly },
        { "length cut short", shortLength },
        { "length beyond the data", lengthBeyond },
        { "XML without the binary header", plainText },
        { "another type", xmlState ("<Other><PARAM id=\"LFOSpeed\" value=\"0.9\"/></Other>") },
        { "no parameters", xmlState ("<Verlano version=\"1.1.0\"/>") },
        { "unknown parameter", xmlState ("<Verlano><PARAM id=\"Nothing\" value=\"0.9\"/></Verlano>") },
        { "values that are not numbers", xmlState ("<Verlano><PARAM id=\"LFOSpeed\" value=\"fast\"/>"
                                                    "<PARAM id=\"LFOShape\" value=\"0.3x\"/>"
                                                    "<PARAM id=\"LFOWidth\" value=\"nan\"/>"
                                                    "<PARAM id=\"RNDSpeed\" value=\"inf\"/>"
                                                    "<PARAM id=\"RNDShape\" value=\"\"/>"
                                                    "<PARAM id=\"MODLfo\" value=\"1e999\"/>"
                                                    "<PARAM id=\"MODRnd\" value=\"7e700000002\"/>"
                                                    "<PARAM id=\"RNDEnvTo\"/></Verlano>") },
    };

    for (const auto& [description, data] : cases)
    {
        // A new processor for each case, so that one case cannot hide or cause a failure in the
        // next.
        VerlanoAudioProcessor processor;
        // Starting off the defaults also exposes a refused block that resets the parameters
        // instead of leaving them.
        changeEverything (processor);
        const auto before = snapshot (processor);

        restore (processor, data);
        EXPECT_EQ (snapshot (processor), before) << description;
        // Some of the blocks carry no version, so this would fail if their tree simply replaced
        // the processor's.
        EXPECT_EQ (processor.valueTreeState.state.getProperty ("version").toString(), "1.1.0") << description;
    }

    // This one stays at its defaults while the good block holds other values, so taking that block
    // in spite of its negative size would show.
    VerlanoAudioProcessor processor;
    const auto before = snapshot (processor);
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (good.getData(), -5);
    EXPECT_EQ (snapshot (processor), before);
}

TEST (PluginState, PartialAndOutOfRangeValuesAreTakenWithinRange)
{
    VerlanoAudioProcessor processor;
    const auto before = snapshot (processor);

    restore (processor, xmlState ("<Verlano version=\"0.9\">"
                                  "<PARAM id=\"LFOSpeed\" value=\"7.5\"/>"
                                  "<PARAM id=\"MAINFeedback\" value=\"-3\"/>"
                                  "<PARAM id=\"TONEStages\" value=\"40\"/>"
                                  "<PARAM id=\"LFOSyncSpeed\" value=\"2.6\"/>"
                                  "<PARAM id=\"RNDBounce\" value=\" 1 \"/>"
                                  "<PARAM id=\"RNDWidth\" value=\"0.333\"/>"
                                  "<PARAM id=\"RNDShape\" value=\"1e300\"/>"
                                  "<PARAM id=\"RNDSpeed\" value=\"-1e300\"/>"
                                  "</Verlano>"));

    // Not const, because looking up a map entry with [] may insert one; the earlier snapshot is
    // const and is read with at().
    auto after = snapshot (processor);
    EXPECT_EQ (after["LFOSpeed"], 1.0f);
    EXPECT_EQ (after["MAINFeedback"], 0.0f);
    EXPECT_EQ (after["TONEStages"], 16.0f);
    // Choices go to the nearest index, so 2.6 becomes 3 and is not cut to 2.
    EXPECT_EQ (after["LFOSyncSpeed"], 3.0f);
    // Blanks around a number do not stop it from being read.
    EXPECT_EQ (after["RNDBounce"], 1.0f);
    EXPECT_NEAR (after["RNDWidth"], 0.33f, 1.0e-6f);
    // 1e300 is beyond a float but finite as a double, so it counts as a number out of range and
    // ends at the maximum. The infinite "1e999" in the test above is refused and leaves its
    // parameter as it was.
    EXPECT_EQ (after["RNDShape"], 1.0f);
    EXPECT_EQ (after["RNDSpeed"], 0.0f);

    // Parameters the data does not mention keep their values, and the version stays ours.
    for (const auto* untouched : { "LFOShape", "MODLfo", "OUTPUTLevel", "ENVFlip" })
        EXPECT_EQ (after[untouched], before.at (untouched)) << untouched;

    EXPECT_EQ (processor.valueTreeState.state.getProperty ("version").toString(), "1.1.0");
}

TEST (PluginState, RandomBytesNeverCrashAndChangeNothing)
{
    VerlanoAudioProcessor processor;
    changeEverything (processor);
    const auto before = snapshot (processor);
    const auto good = stateOf (processor);

    std::mt19937 random (1234);
    std::uniform_int_distribution<int> byte (0, 255);

    for (int trial = 0; trial < 3000; ++trial)
    {
        // The length may be 0, so empty blocks are among the trials.
        juce::MemoryBlock data ((size_t) std::uniform_int_distribution<int> (0, 600) (random));

        for (size_t i = 0; i < data.getSize(); ++i)
            data[i] = (char) byte (random);

        // Half of them carry the framework's header, so the XML reader sees garbage too.
        if (trial % 2 == 0 && data.getSize() >= 8)
        {
            static_cast<uint32_t*> (data.getData())[0] = 0x21324356;
            // The declared length fits the bytes that follow the header, so the random text itself
            // gets parsed instead of the block failing on its size.
            static_cast<uint32_t*> (data.getData())[1] = (uint32_t) data.getSize() - 8;
        }

        // The framework asserts on text that is not UTF-8 and on what is not XML, which is
        // what this is.
        const FrameworkAssertions::ScopedExpected garbage;
        restore (processor, data);
    }

    // One comparison is enough for the whole loop, as nothing in it sets the parameters back.
    EXPECT_EQ (snapshot (processor), before);

    // Damaged copies of a real state: whatever they restore stays within range.
    for (int trial = 0; trial < 1000; ++trial)
    {
        // Each trial starts from the intact state, so damage does not pile up from one trial to
        // the next.
        juce::MemoryBlock damaged (good);

        for (int flips = 0; flips < 4; ++flips)
        {
            // Starts behind the 8 header bytes, so the damage falls in the XML and the block is
            // still recognised.
            const auto at = (size_t) std::uniform_int_distribution<int> (8, (int) damaged.getSize() - 1) (random);
            damaged[at] = (char) byte (random);
        }

        const FrameworkAssertions::ScopedExpected garbage;
        // A changed digit can leave valid state with another value, so these trials may alter
        // parameters and only the ranges are checked afterwards.
        restore (processor, damaged);
    }

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const float value = rawParameter (processor, ranged->getParameterID());
        // A NaN fails this comparison and the next, so it would be caught here too.
        EXPECT_GE (value, ranged->getNormalisableRange().start) << ranged->getParameterID();
        EXPECT_LE (value, ranged->getNormalisableRange().end) << ranged->getParameterID();
    }
}

TEST (PluginState, RestoreBringsBackEveryValueAsItReadWhenSaved)
{
    // Random normalised values for all 25, as a randomising host or a validator sends them, before
    // saving and again before restoring: every parameter then reads back exactly what it read
    // when the state was saved, and the driver acts on that value. Hosts announce their changes
    // or set the values plainly, the framework's tree then knowing nothing of them.
    enum class Announced
    {
        always,
        never,
        sometimes
    };

    std::mt19937 random (77);
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);

    // Draws from the one generator captured by reference, so each call sets different values.
    const auto setEverything = [&] (VerlanoAudioProcessor& processor, Announced announced)
    {
        for (auto* parameter : processor.getParameters())
        {
            // The extra draw is made only for the mixed mode, where about half of the parameters
            // are announced.
            const bool announce = announced == Announced::always || (announced == Announced::sometimes && random() % 2 == 0);

            if (announce)
                parameter->setValueNotifyingHost (normalised (random));
            else
                parameter->setValue (normalised (random));
        }
    };

    for (const auto announced : { Announced::always, Announced::never, Announced::sometimes })
    {
        for (int trial = 0; trial < 20; ++trial)
        {
            SCOPED_TRACE (testing::Message() << "announced " << (int) announced << ", trial " << trial);
            VerlanoAudioProcessor processor;
            setEverything (processor, announced);

            // Read before saving, so the expectation does not depend on anything that saving does
            // to the values. The order is that of the parameter list, which the loop below indexes
            // again.
            std::vector<float> readWhenSaved;
            for (auto* parameter : processor.getParameters())
                readWhenSaved.push_back (parameter->getValue());

            const auto saved = stateOf (processor);
            // Moves the parameters away from what was saved, so that restoring has something to
            // bring back.
            setEverything (processor, announced);
            restore (processor, saved);

            for (int i = 0; i < processor.getParameters().size(); ++i)
            {
                auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[i]);
                SCOPED_TRACE (parameter->getParameterID());
                EXPECT_EQ (parameter->getValue(), readWhenSaved[(size_t) i]);
                // The tree must agree with the parameter: a stage choice that read 0.3125 when
                // saved has to stand at 5 there, even if its value was never announced.
                EXPECT_EQ (rawParameter (processor, parameter->getParameterID()), parameter->convertFrom0to1 (readWhenSaved[(size_t) i]));
            }
        }
    }
}
