/*
 * Tries a fixed table of channel set pairs on a processor's first input and first output bus and
 * notes the answer for each pair, in table order. The processor is only asked, so its current
 * layout stays in force, and further buses keep their present sets in each question.
 */
#include "tools/host/LayoutProbe.h"

namespace
{
struct Candidate
{
    const char* inputName;
    juce::AudioChannelSet input;
    const char* outputName;
    juce::AudioChannelSet output;
};
} // namespace

std::vector<LayoutProbe::Result> LayoutProbe::probe (juce::AudioProcessor& processor)
{
    using Set = juce::AudioChannelSet;

    const Candidate candidates[] = {
        { "mono", Set::mono(), "mono", Set::mono() },
        { "stereo", Set::stereo(), "stereo", Set::stereo() },
        { "mono", Set::mono(), "stereo", Set::stereo() },
        { "stereo", Set::stereo(), "mono", Set::mono() },
        { "none", Set::disabled(), "stereo", Set::stereo() },
        { "stereo", Set::stereo(), "none", Set::disabled() },
        { "none", Set::disabled(), "none", Set::disabled() },
        { "lcr", Set::createLCR(), "lcr", Set::createLCR() },
        { "quad", Set::quadraphonic(), "quad", Set::quadraphonic() },
        { "5.1", Set::create5point1(), "5.1", Set::create5point1() },
    };

    std::vector<Result> results;

    // Element 0 of both bus arrays is replaced below, so a processor without an input or output
    // bus gets an empty list rather than a list of refusals.
    if (processor.getBusCount (true) < 1 || processor.getBusCount (false) < 1)
        return results;

    for (const auto& c : candidates)
    {
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (0) = c.input;
        layout.outputBuses.getReference (0) = c.output;

        results.push_back ({ juce::String (c.inputName) + "-" + c.outputName, c.input, c.output,
                             processor.checkBusesLayoutSupported (layout) });
    }

    return results;
}
