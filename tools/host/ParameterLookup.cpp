/*
 * Resolves a key by trying the exact ID forms in turn and the display name last, stopping at the
 * first form that fits. The ID forms turn the key into a number and compare it with the ID of each
 * parameter, so they share one search.
 */
#include "tools/host/ParameterLookup.h"

#include "tools/host/HostError.h"

namespace
{
// JUCE's wrapper publishes its own bypass under the four characters of its string ID.
std::optional<juce::uint32> fourCharacterCode (const juce::String& key)
{
    // Other lengths and characters cannot be such a code, and the ASCII check keeps each character
    // within the 8 bits it gets below.
    if (key.length() != 4 || ! key.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        return std::nullopt;

    juce::uint32 code = 0;

    // The first character ends up in the highest byte: "abcd" gives 0x61626364.
    for (int i = 0; i < 4; ++i)
        code = (code << 8) | (juce::uint32) key[i];

    return code;
}

juce::String withoutBlanks (const juce::String& s)
{
    return s.removeCharacters (" \t");
}
} // namespace

juce::uint32 ParameterLookup::hashedVst3Id (const juce::String& stringId)
{
    return (juce::uint32) stringId.hashCode() & 0x7fffffffu;
}

juce::uint32 ParameterLookup::vst3IdOf (const juce::AudioProcessorParameter& parameter)
{
    // The ID arrives as decimal text and is read as 64 bits, so values above 2147483647 survive
    // the cast. Parameters of another type fall back to their index.
    if (auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        return (juce::uint32) hosted->getParameterID().getLargeIntValue();

    return (juce::uint32) parameter.getParameterIndex();
}

ParameterLookup::Match ParameterLookup::find (juce::AudioProcessor& processor, const juce::String& key)
{
    const auto& parameters = processor.getParameters();

    const auto findById = [&] (juce::uint32 id) -> juce::AudioProcessorParameter*
    {
        for (auto* p : parameters)
            if (vst3IdOf (*p) == id)
                return p;

        return nullptr;
    };

    // String IDs come before numbers, so a key such as "12" is first hashed as text and read as a
    // decimal ID only if no hash or code fits.
    if (auto* p = findById (hashedVst3Id (key)))
        return { p, MatchedBy::hashedStringId };

    if (auto code = fourCharacterCode (key))
        if (auto* p = findById (*code))
            return { p, MatchedBy::hashedStringId };

    if (key.isNotEmpty() && key.containsOnly ("0123456789"))
        if (auto* p = findById ((juce::uint32) key.getLargeIntValue()))
            return { p, MatchedBy::numericId };

    juce::Array<juce::AudioProcessorParameter*> byName;

    // The whole list is scanned instead of stopping at the first hit, since a second match has to
    // be reported as ambiguous.
    for (auto* p : parameters)
    {
        const auto name = p->getName (1024);

        if (name.equalsIgnoreCase (key) || withoutBlanks (name).equalsIgnoreCase (withoutBlanks (key)))
            byName.add (p);
    }

    if (byName.size() == 1)
        return { byName.getFirst(), MatchedBy::name };

    if (byName.size() > 1)
        throw HostError (ExitCode::badParameter, "parameter name '" + key + "' is ambiguous");

    throw HostError (ExitCode::badParameter, "no parameter '" + key + "' (run 'info' for the list)");
}
