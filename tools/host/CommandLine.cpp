/*
 * Turns the argument list into a HostOptions value, or throws a usage error at the first thing it
 * cannot accept. The first argument picks the command, and the rest are read left to right as
 * options, the plug-in path or ID=value settings. Options go through one table, whose entries say
 * which command they suit and carry the function that checks and stores the value. Rules that
 * involve several arguments are checked after the loop, so the order on the command line is free.
 */
#include "tools/host/CommandLine.h"

#include "tools/host/HostError.h"
#include "tools/host/SampleRateRange.h"

#include <cmath>
#include <functional>

namespace
{
using Command = HostOptions::Command;

// Never returns, and callers rely on that: they use a looked-up option or signal kind right after
// the check that calls this.
[[noreturn]] void fail (const juce::String& message)
{
    throw HostError (ExitCode::usage, message);
}

// Accepts what strtod reads in full, with both limits included. "1e3" passes, "44100x" fails
// because reading stops at the x, and "inf", "nan" or an overflowing "1e999" fail the finite test.
double number (const juce::String& option, const juce::String& text, double lowest, double highest)
{
    // Kept in a named variable because end points into its characters and is read after the strtod
    // call. Trimming also stops a trailing space from counting as leftover text.
    const auto t = text.trim();
    char* end = nullptr;
    const auto value = std::strtod (t.toRawUTF8(), &end);

    if (t.isEmpty() || end == nullptr || *end != '\0' || ! std::isfinite (value))
        fail (option + " needs a number, got '" + text + "'");

    if (value < lowest || value > highest)
        fail (option + " must be from " + juce::String (lowest) + " to " + juce::String (highest) + ", got " + text);

    return value;
}

// Goes through number(), so "512.0" and "5.12e2" both give 512 while "1.5" is refused. The range
// check comes before the cast and keeps the value within int.
int integer (const juce::String& option, const juce::String& text, int lowest, int highest)
{
    const auto value = number (option, text, lowest, highest);

    if (value != std::floor (value))
        fail (option + " needs a whole number, got '" + text + "'");

    return (int) value;
}

// One row of the option table. A row with takesValue false has its apply function called with an
// empty string.
struct Option
{
    const char* name;
    bool takesValue;
    // An option may suit one command or both, and parse() refuses it for a command whose flag is
    // false.
    bool forInfo, forRender;
    std::function<void (HostOptions&, const juce::String&)> apply;
};

// Built on the first call and kept for the life of the program, so references and iterators into
// it stay valid. Names must be unique, since the search stops at the first match.
const std::vector<Option>& options()
{
    static const std::vector<Option> list = {
        { "--rate", true, true, true, [] (HostOptions& o, const juce::String& v) { o.sampleRate = number ("--rate", v, SampleRateRange::lowest, SampleRateRange::highest); } },
        { "--block", true, true, true, [] (HostOptions& o, const juce::String& v) { o.blockSize = integer ("--block", v, 1, 65536); } },
        { "--channels", true, true, true, [] (HostOptions& o, const juce::String& v) { o.channels = integer ("--channels", v, 1, 2); } },
        { "--load-state", true, true, true, [] (HostOptions& o, const juce::String& v) { o.loadStateFile = v; } },
        { "--save-state", true, true, true, [] (HostOptions& o, const juce::String& v) { o.saveStateFile = v; } },
        { "--json", false, true, false, [] (HostOptions& o, const juce::String&) { o.json = true; } },
        { "--input", true, false, true, [] (HostOptions& o, const juce::String& v) { o.inputFile = v; } },
        { "--signal", true, false, true, [] (HostOptions& o, const juce::String& v)
          {
              const auto kind = TestSignal::kindFromName (v);

              if (! kind)
                  fail ("--signal must be one of " + TestSignal::getKindNames().joinIntoString (", ") + ", got '" + v + "'");

              o.signal.kind = *kind;
              // Records that the signal was asked for by name, so that parse() can refuse it
              // together with --input. Options such as --level or --duration do not set it.
              o.signalGiven = true;
          } },
        { "--duration", true, false, true, [] (HostOptions& o, const juce::String& v) { o.signal.seconds = number ("--duration", v, 0.0, 24.0 * 3600.0); } },
        { "--level", true, false, true, [] (HostOptions& o, const juce::String& v) { o.signal.levelDb = number ("--level", v, -200.0, 24.0); } },
        { "--frequency", true, false, true, [] (HostOptions& o, const juce::String& v) { o.signal.frequency = number ("--frequency", v, 0.001, 1.0e6); } },
        { "--to", true, false, true, [] (HostOptions& o, const juce::String& v) { o.signal.endFrequency = number ("--to", v, 0.001, 1.0e6); } },
        { "--seed", true, false, true, [] (HostOptions& o, const juce::String& v) { o.signal.seed = integer ("--seed", v, 0, 2147483647); } },
        { "--rand-seed", true, false, true, [] (HostOptions& o, const juce::String& v) { o.randSeed = (unsigned int) integer ("--rand-seed", v, 0, 2147483647); } },
        { "--tail", true, false, true, [] (HostOptions& o, const juce::String& v) { o.tailSeconds = number ("--tail", v, 0.0, 3600.0); } },
        { "--output", true, false, true, [] (HostOptions& o, const juce::String& v) { o.outputFile = v; } },
        { "--bits", true, false, true, [] (HostOptions& o, const juce::String& v)
          {
              // The range check alone would let through values such as 20, so the three allowed
              // sizes are tested separately. A bad size stored here goes no further, because
              // fail() throws and the options are never returned.
              o.bitsPerSample = integer ("--bits", v, 16, 32);

              if (o.bitsPerSample != 16 && o.bitsPerSample != 24 && o.bitsPerSample != 32)
                  fail ("--bits must be 16, 24 or 32 (floating point), got " + v);
          } },
        { "--compensate-latency", false, false, true, [] (HostOptions& o, const juce::String&) { o.compensateLatency = true; } },
        { "--bpm", true, false, true, [] (HostOptions& o, const juce::String& v) { o.bpm = number ("--bpm", v, 1.0, 999.0); } },
        { "--playing", false, false, true, [] (HostOptions& o, const juce::String&) { o.playing = true; } },
        { "--stopped", false, false, true, [] (HostOptions& o, const juce::String&) { o.playing = false; } },
        { "--start-ppq", true, false, true, [] (HostOptions& o, const juce::String& v) { o.startPpq = number ("--start-ppq", v, -1.0e9, 1.0e9); } },
        { "--no-playhead", false, false, true, [] (HostOptions& o, const juce::String&) { o.providePlayHead = false; } },
        { "--progress", false, false, true, [] (HostOptions& o, const juce::String&) { o.progress = true; } },
        { "--no-progress", false, false, true, [] (HostOptions& o, const juce::String&) { o.progress = false; } },
    };

    return list;
}

// Stricter than number(): digits and dots only, so a path or another option is not taken for a
// time. "2.5" passes, "-5" and "1e3" do not, and "1.2.3" passes here but is then refused by
// number().
bool looksLikeNumber (const juce::String& s)
{
    return s.isNotEmpty() && s.containsOnly ("0123456789.");
}
} // namespace

HostOptions CommandLine::parse (const juce::StringArray& arguments)
{
    HostOptions o;

    if (arguments.isEmpty())
        fail ("no command given (try 'verlano-host help')");

    const auto& command = arguments[0];

    // Help returns the default options at once, so whatever follows it is not looked at and no
    // plug-in is needed.
    if (command == "help" || command == "--help" || command == "-h")
        return o;

    if (command == "info")
        o.command = Command::info;
    else if (command == "render")
        o.command = Command::render;
    else
        fail ("unknown command '" + command + "' (try 'verlano-host help')");

    for (int i = 1; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];

        if (arg == "--show-editor")
        {
            // The time is optional: a number right after it, else until the window is closed.
            o.editorSeconds = 0.0;

            // Reading one past the last argument is allowed: a JUCE StringArray gives an empty
            // string there, which does not look like a number. When a number is found, ++i
            // consumes it so that the loop does not see it again as a plug-in path.
            if (looksLikeNumber (arguments[i + 1]))
                o.editorSeconds = number ("--show-editor", arguments[++i], 0.0, 1.0e6);

            continue;
        }

        // The leading dash is tested before the equals sign, so "--rate=48000" is an option and
        // not a parameter setting.
        if (arg.startsWith ("-"))
        {
            const auto name = arg.upToFirstOccurrenceOf ("=", false, false);
            // Splits at the first equals sign only, so "--input=a=b.wav" gives the value
            // "a=b.wav". The optional keeps "--json=", which has an empty value and is refused,
            // apart from plain "--json".
            const auto inlineValue = arg.contains ("=") ? std::optional<juce::String> (arg.fromFirstOccurrenceOf ("=", false, false))
                                                        : std::nullopt;
            const auto& list = options();
            const auto it = std::find_if (list.begin(), list.end(), [&] (const Option& opt) { return name == opt.name; });

            if (it == list.end())
                fail ("unknown option '" + name + "'");

            // The command is already known here because it must be the first argument.
            if (! (o.command == Command::info ? it->forInfo : it->forRender))
                fail ("option " + name + " does not apply to '" + command + "'");

            juce::String value;

            if (it->takesValue)
            {
                // A value after the equals sign wins. Otherwise the next argument is taken
                // whatever it looks like, which is what lets "--level -12" work.
                if (inlineValue)
                    value = *inlineValue;
                else if (i + 1 < arguments.size())
                    value = arguments[++i];
                else
                    fail ("option " + name + " needs a value");
            }
            else if (inlineValue)
            {
                fail ("option " + name + " takes no value");
            }

            // Values are stored as they are met, so a repeated option keeps its last value, and of
            // --playing and --stopped the later one counts.
            it->apply (o, value);
            continue;
        }

        // The first bare argument without an equals sign is the plug-in, and settings may come
        // before it. A second one falls through to the error at the end of the loop.
        if (o.pluginPath.isEmpty() && ! arg.contains ("="))
        {
            o.pluginPath = arg;
            continue;
        }

        if (arg.contains ("="))
        {
            // Kept as raw text in the order given. Neither the ID nor the value is checked at this
            // stage.
            o.parameterSettings.add (arg);
            continue;
        }

        fail ("unexpected argument '" + arg + "'");
    }

    // Has to wait until the loop is done, since the path may be the last argument.
    if (o.pluginPath.isEmpty())
        fail ("no plug-in given (the .vst3 bundle, or the module inside it)");

    // The table already keeps --output, --input and --signal away from info, so these checks
    // concern render alone.
    if (o.command == Command::render)
    {
        if (o.outputFile.isEmpty())
            fail ("render needs --output FILE.wav");

        if (o.inputFile.isNotEmpty() && o.signalGiven)
            fail ("give either --input or --signal, not both");
    }

    return o;
}

// Written by hand and not built from the option table, so a new option, default or limit has to be
// changed in both places. The raw string ends at the first closing bracket followed directly by a
// double quote, so the text must not contain that pair.
juce::String CommandLine::usage()
{
    return R"(verlano-host: a command-line VST3 host

Usage:
  verlano-host info   PLUGIN [options] [ID=value ...]
  verlano-host render PLUGIN --output OUT.wav [options] [ID=value ...]
  verlano-host help

PLUGIN is a .vst3 bundle folder or the module file inside it.

ID=value sets a parameter before processing. ID is the plug-in's parameter ID
(for example MAINFeedback), its display name, or its numeric VST3 ID. The value
is text as the plug-in shows it (0.35, 1/16, "8 :2 + 4", On), or @ and a
normalised value from 0 to 1 (@0.25).

Common options:
  --rate HZ            sample rate (default: the input file's, else 44100)
  --block N            block size in samples (default 512)
  --channels 1|2       mono or stereo in and out (default: the input file's, else 2)
  --load-state FILE    restore a state saved by --save-state, before ID=value settings
  --save-state FILE    save the plug-in's state at the end
  --show-editor [S]    open the plug-in's editor for S seconds (default: until closed);
                       needs a display (xvfb-run -a provides one)

info:
  --json               print JSON instead of "key: value" lines

render, input (default: --signal noise):
  --input FILE         a mono or stereo WAV or AIFF file at the render's sample rate
  --signal KIND        silence, noise, sine, sweep, impulse, chord, beat
                       or groove (chord and beat)
  --duration S         length of the signal in seconds (default 5)
  --level DB           peak level in dBFS (default -12)
  --frequency HZ       sine frequency, or where a sweep starts (default 440)
  --to HZ              where a sweep ends (default 20000, or 0.45 of a lower rate)
  --seed N             noise seed (default 1)
  --rand-seed N        seed the C library's rand() before processing (default 1)
  --tail S             seconds of silence after the input (default 0)

render, output:
  --output FILE        WAV file to write, in a folder that exists
  --bits 16|24|32      16- or 24-bit PCM, or 32-bit floating point (default 24)
  --compensate-latency drop the plug-in's latency from the start of the output
  --progress           show progress on stderr even when it is not a terminal
  --no-progress        never show progress

render, transport (the play head the plug-in sees):
  --bpm X              tempo (default 120)
  --playing/--stopped  transport running or not (default playing)
  --start-ppq Q        song position at the start, in quarter notes (default 0)
  --no-playhead        give the plug-in no play head at all

Exit codes: 0 done, 1 usage error, 2 plug-in not found or not loadable,
3 unknown parameter or bad value, 4 unreadable or unwritable file,
5 layout or editor refused by the plug-in.
)";
}
