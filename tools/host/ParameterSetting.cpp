#include "tools/host/ParameterSetting.h"

#include "tools/host/HostError.h"
#include "tools/host/ParameterLookup.h"

#include <cmath>

namespace
{
std::optional<double> asNumber (const juce::String& text)
{
    const auto t = text.trim();

    if (t.isEmpty())
        return std::nullopt;

    // The pointer refers to the characters held by t, so t has to stay alive until the parse is
    // checked.
    const auto* start = t.toRawUTF8();
    char* end = nullptr;
    const auto value = std::strtod (start, &end);

    // The whole text must be one finite number: "1/16" stops at the slash and "inf" is not finite,
    // so both give no value.
    if (end == start || *end != '\0' || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

juce::String describe (const juce::String& id, const juce::String& value)
{
    return "'" + value + "' for " + id;
}

// Text the C library reads as NaN or an infinity ("nan", "-nan", "inf", "Infinity"...).
bool isNonFiniteNumber (const juce::String& text)
{
    const auto t = text.trim();
    const auto* start = t.toRawUTF8();
    char* end = nullptr;
    const auto value = std::strtod (start, &end);

    return end != start && *end == '\0' && ! std::isfinite (value);
}

float fromText (juce::AudioProcessorParameter& p, const juce::String& id, const juce::String& text)
{
    // The plug-in's conversion would carry a NaN through to its processing (and clamp an
    // infinity to a knob's end), and its text for either can even match what was given.
    if (isNonFiniteNumber (text))
        throw HostError (ExitCode::badParameter, "value " + describe (id, text) + " is not a finite number");

    const auto converted = p.getValueForText (text);

    if (! std::isfinite (converted))
        throw HostError (ExitCode::badParameter, "value " + describe (id, text) + " is not one the parameter takes");

    const auto value = juce::jlimit (0.0f, 1.0f, converted);
    const auto readBack = p.getText (value, 1024).trim();

    // Choices and switches: the plug-in must show the very text it was given.
    if (readBack.equalsIgnoreCase (text.trim()))
        return value;

    // Numbers: the plug-in's conversion takes any number and clamps it, so anything outside
    // the range the parameter shows is refused here rather than silently moved.
    const auto given = asNumber (text);
    const auto shown = asNumber (readBack);
    const auto lowest = asNumber (p.getText (0.0f, 1024));
    const auto highest = asNumber (p.getText (1.0f, 1024));

    if (given && shown && lowest && highest)
    {
        const auto lo = juce::jmin (*lowest, *highest);
        const auto hi = juce::jmax (*lowest, *highest);
        const auto slack = (hi - lo) * 1.0e-6;

        if (*given >= lo - slack && *given <= hi + slack)
            return value;

        throw HostError (ExitCode::badParameter, "value " + describe (id, text) + " is outside "
                                                     + juce::String (lo) + " .. " + juce::String (hi));
    }

    throw HostError (ExitCode::badParameter, "value " + describe (id, text) + " is not one the parameter takes (it would read '"
                                                 + readBack + "')");
}
} // namespace

ParameterSetting ParameterSetting::parse (juce::AudioProcessor& processor, const juce::String& setting)
{
    const auto equals = setting.indexOfChar ('=');

    // Catches a missing '=' (-1) and an empty ID (0). The split is at the first '=', so later ones
    // stay in the value.
    if (equals <= 0)
        throw HostError (ExitCode::usage, "expected ID=value, got '" + setting + "'");

    const auto id = setting.substring (0, equals).trim();
    const auto text = setting.substring (equals + 1);
    auto* parameter = ParameterLookup::find (processor, id).parameter;

    if (text.startsWithChar ('@'))
    {
        // Conversion by the plug-in is bypassed here, and out-of-range numbers are refused rather
        // than clamped.
        const auto normalised = asNumber (text.substring (1));

        if (! normalised || *normalised < 0.0 || *normalised > 1.0)
            throw HostError (ExitCode::badParameter, "normalised value " + describe (id, text) + " must be a number from 0 to 1");

        return { parameter, (float) *normalised };
    }

    return { parameter, fromText (*parameter, id, text) };
}

void ParameterSetting::apply() const
{
    // The gesture calls must enclose the change, so that listeners see it as one complete edit.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalisedValue);
    parameter->endChangeGesture();
}
