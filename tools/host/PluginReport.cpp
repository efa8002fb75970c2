/*
 * Builds one tree of values from the plug-in's description, its live instance and the layout
 * results, then prints that tree in either of two forms. The JSON form carries the whole tree,
 * while the text form picks out keys by name and leaves some out, such as the label and step count
 * of a parameter. A key renamed in create therefore has to be renamed in toText as well. Both
 * printers work from the tree alone and do not touch the plug-in.
 */
#include "tools/host/PluginReport.h"

#include "tools/host/ParameterLookup.h"

namespace
{
juce::var object()
{
    // The var takes a counted reference to the new object, which is freed with the last var that
    // refers to it.
    return juce::var (new juce::DynamicObject());
}

void set (juce::var& o, const juce::Identifier& key, const juce::var& value)
{
    // Needs a var made by object(), since getDynamicObject gives null for other kinds. The
    // const-free reference is not about copying: copies of such a var share one object.
    o.getDynamicObject()->setProperty (key, value);
}

juce::var describeBus (const juce::AudioProcessor::Bus& bus)
{
    auto b = object();
    set (b, "name", bus.getName());
    set (b, "channels", bus.getNumberOfChannels());
    set (b, "layout", bus.getCurrentLayout().getDescription());
    set (b, "enabled", bus.isEnabled());
    return b;
}

juce::var describeParameter (juce::AudioProcessorParameter& p, const juce::AudioProcessorParameter* bypass)
{
    auto d = object();
    set (d, "index", p.getParameterIndex());
    // Widened to a signed 64-bit value because var has no unsigned 32-bit form, and an ID above
    // 2147483647 would turn negative as an int.
    set (d, "id", (juce::int64) ParameterLookup::vst3IdOf (p));
    set (d, "name", p.getName (1024));
    set (d, "label", p.getLabel());
    set (d, "default", p.getDefaultValue());
    // The plug-in formats its own default, so the text shows the parameter's terms while "default"
    // holds the normalised number.
    set (d, "defaultText", p.getText (p.getDefaultValue(), 1024));
    set (d, "value", p.getValue());
    set (d, "valueText", p.getCurrentValueAsText());
    set (d, "steps", p.getNumSteps());
    set (d, "discrete", p.isDiscrete());
    set (d, "automatable", p.isAutomatable());
    // Compared by address; without a bypass parameter the pointer is null and the flag is false
    // for each parameter.
    set (d, "bypass", &p == bypass);
    return d;
}

juce::String yesNo (const juce::var& v)
{
    // A bool var would print as 1 or 0 through toString, so the text form converts it here.
    return (bool) v ? "yes" : "no";
}
} // namespace

juce::var PluginReport::create (const juce::PluginDescription& description,
                                juce::AudioPluginInstance& instance,
                                const std::vector<LayoutProbe::Result>& layouts)
{
    auto report = object();
    set (report, "name", description.name);
    set (report, "vendor", description.manufacturerName);
    set (report, "version", description.version);
    set (report, "category", description.category);
    set (report, "format", description.pluginFormatName);
    // Padded to a fixed width of eight digits: 6699 becomes "00001a2b".
    set (report, "uniqueId", juce::String::toHexString (description.uniqueId).paddedLeft ('0', 8));
    set (report, "file", description.fileOrIdentifier);
    set (report, "instrument", description.isInstrument);
    set (report, "sampleRate", instance.getSampleRate());
    set (report, "blockSize", instance.getBlockSize());
    set (report, "latency", instance.getLatencySamples());
    set (report, "tailSeconds", instance.getTailLengthSeconds());
    set (report, "midiInput", instance.acceptsMidi());
    set (report, "midiOutput", instance.producesMidi());
    set (report, "editor", instance.hasEditor());

    juce::Array<juce::var> programs;

    for (int i = 0; i < instance.getNumPrograms(); ++i)
        programs.add (instance.getProgramName (i));

    // An array is copied into the var, so it must be filled before it is set; later additions
    // would not reach the report.
    set (report, "programs", programs);

    auto buses = object();

    // One pass for each direction, with inputs first. The index stays below the bus count, so
    // getBus has a bus to return.
    for (const auto isInput : { true, false })
    {
        juce::Array<juce::var> list;

        for (int i = 0; i < instance.getBusCount (isInput); ++i)
            list.add (describeBus (*instance.getBus (isInput, i)));

        set (buses, isInput ? "inputs" : "outputs", list);
    }

    set (report, "buses", buses);

    juce::Array<juce::var> layoutList;

    for (const auto& l : layouts)
    {
        auto d = object();
        set (d, "name", l.name);
        set (d, "input", l.input.getDescription());
        set (d, "output", l.output.getDescription());
        set (d, "supported", l.supported);
        layoutList.add (d);
    }

    set (report, "layouts", layoutList);

    juce::Array<juce::var> parameters;
    // Fetched once, so that describeParameter can mark the matching entry.
    const auto* bypass = instance.getBypassParameter();

    for (auto* p : instance.getParameters())
        parameters.add (describeParameter (*p, bypass));

    set (report, "parameters", parameters);
    return report;
}

juce::String PluginReport::toJson (const juce::var& report)
{
    // The false asks for output over several lines, and 9 limits the decimal places of
    // floating-point numbers.
    return juce::JSON::toString (report, false, 9);
}

// Expects a tree made by create: the array keys are dereferenced directly, so they must be present
// even when their lists are empty.
juce::String PluginReport::toText (const juce::var& r)
{
    juce::StringArray lines;
    const auto line = [&lines] (const juce::String& key, const juce::String& value) { lines.add (key + ": " + value); };

    for (const auto* key : { "name", "vendor", "version", "category", "format", "uniqueId", "file" })
        line (key, r[key].toString());

    line ("sampleRate", r["sampleRate"].toString());
    line ("blockSize", r["blockSize"].toString());
    line ("latency", r["latency"].toString());
    line ("tailSeconds", r["tailSeconds"].toString());
    line ("midiInput", yesNo (r["midiInput"]));
    line ("midiOutput", yesNo (r["midiOutput"]));
    line ("editor", yesNo (r["editor"]));

    juce::StringArray programs;

    // Quotes keep an empty name visible and show where a name containing a comma ends.
    for (const auto& p : *r["programs"].getArray())
        programs.add ("'" + p.toString() + "'");

    line ("programs", programs.joinIntoString (", "));

    for (const auto* direction : { "inputs", "outputs" })
    {
        const auto& list = *r["buses"][direction].getArray();

        for (int i = 0; i < list.size(); ++i)
        {
            const auto& b = list.getReference (i);
            // A stereo input named Main gives "bus.inputs.0: Main | 2 channels | Stereo"; only a
            // disabled bus gets a fourth part.
            line (juce::String ("bus.") + direction + "." + juce::String (i),
                  b["name"].toString() + " | " + b["channels"].toString() + " channels | " + b["layout"].toString()
                      + ((bool) b["enabled"] ? "" : " | disabled"));
        }
    }

    for (const auto& l : *r["layouts"].getArray())
        line ("layout." + l["name"].toString(), (bool) l["supported"] ? "supported" : "refused");

    const auto& parameters = *r["parameters"].getArray();
    // The count comes first, so a plug-in without parameters still prints a line saying 0.
    line ("parameters", juce::String (parameters.size()));

    // Keyed by index because display names can repeat, which would give two lines the same key.
    for (const auto& p : parameters)
        line ("parameter." + p["index"].toString(),
              p["name"].toString() + " | id " + p["id"].toString() + " | default " + p["defaultText"].toString()
                  + " | value " + p["valueText"].toString() + ((bool) p["bypass"] ? " | bypass" : ""));

    // The join puts breaks only between lines, so the last one is ended separately.
    return lines.joinIntoString ("\n") + "\n";
}
