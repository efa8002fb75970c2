#include "processor/VerlanoAudioProcessor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace
{
// A saved value, when it is a plain finite number and nothing else. std::from_chars reads it
// the same in every locale (strtod would stop at the point under a decimal-comma locale) and
// refuses what does not fit a double.
std::optional<float> readNumber (const juce::var& property)
{
    const auto text = property.toString().trim().toStdString();
    const char* begin = text.data();
    const char* end = begin + text.size();

    if (begin != end && *begin == '+')
        ++begin;

    double value = 0.0;
    const auto [stop, error] = std::from_chars (begin, end, value);

    if (begin == end || error != std::errc() || stop != end || ! std::isfinite (value))
        return {};

    // Within float range before narrowing; the parameters clamp to their own ranges after.
    return static_cast<float> (std::clamp (value, -1.0e30, 1.0e30));
}
} // namespace

void VerlanoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The parameter tree, "version" included, with each value as its parameter reads it now: the
    // tree's own copy follows only the changes that were announced.
    auto state = valueTreeState.copyState();

    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (auto child = state.getChildWithProperty ("id", ranged->getParameterID()); child.isValid())
                child.setProperty ("value", ranged->convertFrom0to1 (ranged->getValue()), nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VerlanoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Only a saved tree of our own type is read, and from it only the values that are numbers
    // and belong to a parameter we have; everything else keeps its current value. The values
    // are moved into the current tree, so its structure and "version" stay ours.
    if (data == nullptr || sizeInBytes <= 8)
        return;

    // The framework's header declares the length of the text after it; data that ends before
    // that is cut off and never read, not even in part.
    const auto declaredLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declaredLength > static_cast<uint32_t> (sizeInBytes - 8))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (valueTreeState.state.getType().toString()))
        return;

    const auto saved = juce::ValueTree::fromXml (*xml);
    auto restored = valueTreeState.copyState();
    std::vector<std::pair<juce::RangedAudioParameter*, float>> values;

    for (const auto& savedChild : saved)
    {
        const auto paramID = savedChild.getProperty ("id").toString();
        auto* parameter = valueTreeState.getParameter (paramID);

        if (parameter == nullptr)
            continue;

        const auto value = readNumber (savedChild.getProperty ("value"));
        auto target = restored.getChildWithProperty ("id", paramID);

        if (! value.has_value() || ! target.isValid())
            continue;

        // The parameter's own range clamps and snaps what an older or foreign writer stored.
        const float inRange = parameter->convertFrom0to1 (parameter->convertTo0to1 (*value));
        target.setProperty ("value", inRange, nullptr);
        values.emplace_back (parameter, inRange);
    }

    if (values.empty())
        return;

    valueTreeState.replaceState (restored);

    // The tree passes a value on only where it differs from the tree's own copy, which a
    // parameter set without an announcement has left behind: each one is brought to its value.
    for (const auto& [parameter, value] : values)
        if (const float normalised = parameter->convertTo0to1 (value); parameter->getValue() != normalised)
            parameter->setValueNotifyingHost (normalised);
}
