// verlano-host as scripts use it: its output, the files it writes and its exit codes.

#include "tests/tools/HostRun.h"
#include "tests/tools/TestPaths.h"
#include "tests/tools/VerlanoParameters.h"
#include "tools/host/HostError.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#if ! JUCE_WINDOWS
   #include <fcntl.h>
   #include <sys/stat.h>
   #include <sys/sysmacros.h>
   #include <unistd.h>
#endif

namespace
{
// Runs the host with an argument list and judges the run by its exit code, its printed text and
// the files it leaves. The fixture gives a test its own empty folder, builds paths in it, and
// reads renders back as sample buffers or the --json report as a var. Tests share no state beyond
// that folder, which is made before the test body and deleted after it. A test checks the exit
// code before it relies on a file or report, because the reading helpers answer a missing file
// with null or an empty buffer. The later parts add hand-built WAV headers and, outside Windows,
// size limits, signals, links, FIFOs and device nodes.
class HostCommandLine : public testing::Test
{
protected:
    void SetUp() override
    {
        // Test programs run side by side, each test in its own process: a random name keeps
        // their folders apart, where a "next free name" could hand two of them the same one.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("verlano-host-test-" + juce::Uuid().toString());
        // Comes before createDirectory(), which also succeeds for a folder that is already there:
        // folderContents() is compared with exact lists, so the folder has to start out empty. A
        // fatal failure here makes gtest skip the test body.
        ASSERT_FALSE (folder.exists());
        ASSERT_TRUE (folder.createDirectory());
    }

    // Runs after a failed assertion as well. Symbolic links are not followed by default, so a link
    // made by a test is removed itself.
    void TearDown() override { folder.deleteRecursively(); }

    // Builds an absolute path and creates nothing, so it also serves for names that must be
    // missing, and for names with a subfolder such as missing/out.wav.
    juce::String file (const juce::String& name) const { return folder.getChildFile (name).getFullPathName(); }

    static juce::String plugin() { return TestPaths::plugin().getFullPathName(); }

    static HostRun run (const juce::StringArray& arguments) { return HostRun::run (arguments); }

    // Parsing starts at the first brace, so lines printed ahead of the report do no harm. Output
    // without a brace leaves an empty text, which gives a void var.
    static juce::var json (const HostRun& r)
    {
        return juce::JSON::parse (r.output.fromFirstOccurrenceOf ("{", true, false));
    }

    // Renders half a second of noise to 32-bit float WAV with the given extra arguments.
    HostRun renderNoise (const juce::String& name, const juce::StringArray& extra = {})
    {
        // Float samples are not rounded to an integer format, so the bitwise comparisons in
        // identical() can notice even a tiny difference between two renders.
        juce::StringArray args { "render", plugin(), "--signal", "noise", "--duration", "0.5", "--level", "-3",
                                 "--bits", "32", "--output", file (name) };
        args.addArray (extra);
        return run (args);
    }

    // Null when the file cannot be opened or is no WAV that JUCE can read; otherwise the caller
    // owns the reader, and the reader owns the stream and keeps the file open.
    std::unique_ptr<juce::AudioFormatReader> open (const juce::String& name) const
    {
        juce::WavAudioFormat wav;
        auto stream = std::make_unique<juce::FileInputStream> (juce::File (file (name)));

        if (stream->failedToOpen())
            return nullptr;

        // The reader takes the stream over from the released pointer, and the true has the stream
        // deleted if no reader can be made, so it does not leak either way.
        return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (stream.release(), true));
    }

    // An unreadable file gives an empty buffer. Two empty buffers count as identical, so check the
    // exit codes of both renders before comparing them.
    juce::AudioBuffer<float> read (const juce::String& name) const
    {
        auto reader = open (name);

        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        return buffer;
    }

    // What the test folder holds, by name: a failed write must leave no temporary behind.
    juce::StringArray folderContents() const
    {
        juce::StringArray names;

        // Hidden files are listed too, which matters because the host's temporary file has a name
        // that starts with a dot. Links count as entries of their own and are not followed.
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            names.add (f.getFileName());

        // The order in which a folder is listed is not defined, and callers compare this list with
        // an earlier one or with a fixed one.
        names.sort (false);
        return names;
    }

    // Compares bit patterns, not values: 0.0 and -0.0 differ, while two NaNs with the same bits
    // are equal.
    static bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        // The shapes have to match first, because memcmp below reads a's number of samples from b
        // as well.
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;

        for (int c = 0; c < a.getNumChannels(); ++c)
            if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;

        return true;
    }

    juce::File folder;
};
} // namespace

TEST_F (HostCommandLine, InfoAsJsonDescribesThePlugin)
{
    const auto r = run ({ "info", plugin(), "--json" });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    const auto report = json (r);
    EXPECT_EQ (report["name"].toString(), "Verlano - Orbinalia");
    EXPECT_EQ (report["vendor"].toString(), "Solvik");
    EXPECT_EQ (report["version"].toString(), "1.1.0");
    EXPECT_TRUE (report["category"].toString().contains ("Fx"));
    EXPECT_EQ ((int) report["latency"], 4);

    const auto* parameters = report["parameters"].getArray();
    ASSERT_NE (parameters, nullptr);
    // Fatal, since the loop uses the position in the report as an index into the expected table.
    ASSERT_EQ (parameters->size(), (int) VerlanoParameters::all.size());

    for (int i = 0; i < parameters->size(); ++i)
    {
        const auto& p = parameters->getReference (i);
        const auto& expected = VerlanoParameters::all[(size_t) i];
        EXPECT_EQ (p["name"].toString(), expected.name);
        EXPECT_EQ (p["defaultText"].toString(), expected.defaultText) << expected.id;
        // No setting was given on the command line, so the current value has to read the same as
        // the default.
        EXPECT_EQ (p["valueText"].toString(), expected.defaultText) << expected.id;
        // The bypass comes right after the plug-in's own parameters, at index numOwn, and no other
        // entry may carry the flag.
        EXPECT_EQ ((bool) p["bypass"], i == VerlanoParameters::numOwn);
    }

    // Mono to mono and stereo to stereo must be supported and other pairings refused; a layout
    // with "none" in its name is not judged.
    for (const auto& layout : *report["layouts"].getArray())
    {
        const auto name = layout["name"].toString();

        if (name == "mono-mono" || name == "stereo-stereo")
        {
            EXPECT_TRUE ((bool) layout["supported"]) << name;
        }
        else if (! name.contains ("none"))
        {
            EXPECT_FALSE ((bool) layout["supported"]) << name;
        }
    }
}

TEST_F (HostCommandLine, InfoReportsTheLatencyOfTheRequestedRate)
{
    for (const auto& [rate, latency] : { std::pair { "44100", 4 }, std::pair { "48000", 4 }, std::pair { "96000", 0 } })
    {
        const auto r = run ({ "info", plugin(), "--rate", rate });
        ASSERT_EQ (r.exitCode, 0) << r.output;
        // The line breaks on both sides pin the whole line: "latency: 4" alone would also match
        // "latency: 48" or "latency: 4 (compensated)".
        EXPECT_TRUE (r.output.contains ("\nlatency: " + juce::String (latency) + "\n")) << rate << "\n" << r.output;
    }
}

TEST_F (HostCommandLine, InfoLinesShowEachParameterWithItsDefaultAndValue)
{
    const auto r = run ({ "info", plugin(), "MAINFeedback=0.9", "TONEStages=8 :8" });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    EXPECT_TRUE (r.output.startsWith ("name: Verlano - Orbinalia\nvendor: Solvik\nversion: 1.1.0\n")) << r.output;
    EXPECT_TRUE (r.output.contains ("\nparameters: 26\n"));
    // The listed id is the hash of the parameter's text id with the top bit cleared, which keeps
    // it from being negative. Renaming the text id would therefore change this number.
    EXPECT_TRUE (r.output.contains ("\nparameter.0: LFO Speed | id " + juce::String (juce::String ("LFOSpeed").hashCode() & 0x7fffffff)
                                    + " | default 0.20 | value 0.20\n"))
        << r.output;
    // A setting moves the value column and leaves the default column at what the plug-in declares,
    // here 0.50 beside 0.90.
    EXPECT_TRUE (r.output.contains (" | default 0.50 | value 0.90\n"));
    EXPECT_TRUE (r.output.contains (" | default 6 :6 | value 8 :8\n"));
    EXPECT_TRUE (r.output.contains ("\nparameter.25: Bypass | id ")) << r.output;
}

TEST_F (HostCommandLine, TakesTheModuleInsideTheBundleAsWellAsTheBundle)
{
    for (const auto& path : { TestPaths::module().getFullPathName(), plugin() })
    {
        const auto r = run ({ "info", path, "--json" });
        ASSERT_EQ (r.exitCode, 0) << path << "\n" << r.output;
        EXPECT_EQ (json (r)["name"].toString(), "Verlano - Orbinalia") << path;
    }
}

TEST_F (HostCommandLine, FailuresEndWithTheirOwnExitCodeAndAMessage)
{
    // These exist but hold the wrong thing, so the cases that use them get past the check for a
    // missing file and reach the check of the contents or the kind.
    ASSERT_TRUE (juce::File (file ("not-audio.wav")).replaceWithText ("this is not audio"));
    ASSERT_TRUE (juce::File (file ("not-a-state.bin")).replaceWithText ("<nothing/>"));
    ASSERT_TRUE (juce::File (file ("plain-folder")).createDirectory());

    struct Case
    {
        juce::StringArray arguments;
        ExitCode expected;
        const char* message;
    };

    const auto out = file ("out.wav");
    // The message is a fragment that has to name the option, value or file at fault. The NaN cases
    // vary case, sign and blanks, and a value after @ is held to 0 to 1. The path
    // not-audio.wav/out.wav asks for a file inside a regular file, while missing/out.wav names a
    // folder that does not exist. The last case has a valid render output and fails over its state
    // file alone.
    const Case cases[] = {
        { { "frobnicate" }, ExitCode::usage, "unknown command" },
        { { "info" }, ExitCode::usage, "no plug-in" },
        { { "info", plugin(), "--frobnicate" }, ExitCode::usage, "unknown option" },
        { { "info", plugin(), "--rate", "fast" }, ExitCode::usage, "--rate" },
        { { "info", plugin(), "--output", out }, ExitCode::usage, "does not apply" },
        { { "render", plugin() }, ExitCode::usage, "--output" },
        { { "render", plugin(), "--output", out, "--channels", "6" }, ExitCode::usage, "--channels" },
        { { "render", plugin(), "--output", out, "--signal", "pink" }, ExitCode::usage, "--signal" },
        { { "render", plugin(), "--output", out, "--bits", "20" }, ExitCode::usage, "--bits" },
        { { "info", file ("missing/Verlano.vst3") }, ExitCode::pluginNotLoaded, "not found" },
        { { "info", file ("plain-folder") }, ExitCode::pluginNotLoaded, "not a VST3" },
        { { "info", plugin(), "NOSuchParameter=1" }, ExitCode::badParameter, "NOSuchParameter" },
        { { "info", plugin(), "MAINFeedback=1.5" }, ExitCode::badParameter, "outside" },
        { { "info", plugin(), "MAINFeedback=loud" }, ExitCode::badParameter, "loud" },
        { { "info", plugin(), "TONEStages=9 :9" }, ExitCode::badParameter, "9 :9" },
        { { "info", plugin(), "LFOSyncSpeed=1/3" }, ExitCode::badParameter, "1/3" },
        { { "info", plugin(), "LFOSync=maybe" }, ExitCode::badParameter, "maybe" },
        { { "info", plugin(), "LFOSpeed=@1.5" }, ExitCode::badParameter, "from 0 to 1" },
        { { "info", plugin(), "MAINFeedback=nan" }, ExitCode::badParameter, "not a finite number" },
        { { "info", plugin(), "MAINFeedback= NaN " }, ExitCode::badParameter, "not a finite number" },
        { { "info", plugin(), "MAINFeedback=-nan" }, ExitCode::badParameter, "not a finite number" },
        { { "info", plugin(), "MAINFeedback=inf" }, ExitCode::badParameter, "not a finite number" },
        { { "info", plugin(), "MAINFrequency=-Infinity" }, ExitCode::badParameter, "not a finite number" },
        { { "info", plugin(), "LFOSpeed=@nan" }, ExitCode::badParameter, "from 0 to 1" },
        { { "info", plugin(), "--load-state", file ("missing.bin") }, ExitCode::badFile, "missing.bin" },
        { { "info", plugin(), "--load-state", file ("not-a-state.bin") }, ExitCode::badFile, "no plug-in state" },
        { { "render", plugin(), "--input", file ("missing.wav"), "--output", out }, ExitCode::badFile, "missing.wav" },
        { { "render", plugin(), "--input", file ("not-audio.wav"), "--output", out }, ExitCode::badFile, "not-audio.wav" },
        { { "render", plugin(), "--duration", "0.1", "--output", file ("not-audio.wav/out.wav") }, ExitCode::badFile, "cannot write" },
        { { "render", plugin(), "--duration", "0.1", "--output", file ("missing/out.wav") }, ExitCode::badFile, "does not exist" },
        { { "render", plugin(), "--duration", "0.1", "--output", file ("plain-folder") }, ExitCode::badFile, "is a folder" },
        { { "info", plugin(), "--save-state", file ("missing/state.bin") }, ExitCode::badFile, "does not exist" },
        { { "render", plugin(), "--duration", "0.1", "--output", out, "--save-state", file ("missing/state.bin") },
          ExitCode::badFile, "does not exist" },
    };

    for (const auto& c : cases)
    {
        const auto r = run (c.arguments);
        const auto command = c.arguments.joinIntoString (" ");
        EXPECT_EQ (r.exitCode, (int) c.expected) << command << "\n" << r.output;
        // The error has to open the output, so a failing run may not print part of a report or a
        // log line ahead of it.
        EXPECT_TRUE (r.output.startsWith ("verlano-host: ")) << command << "\n" << r.output;
        EXPECT_TRUE (r.output.contains (c.message)) << command << "\n" << r.output;
    }

    // The cases share one output name and nothing deletes it between them, so a single check after
    // the loop covers them all, including the render whose state file could not be written.
    EXPECT_FALSE (juce::File (out).exists()) << "a failed run left an output behind";
    EXPECT_FALSE (juce::File (file ("missing")).exists()) << "a mistyped folder was created";
    EXPECT_TRUE (juce::File (file ("plain-folder")).isDirectory());
}

TEST_F (HostCommandLine, RendersTheRequestedSignalRateLayoutAndFormat)
{
    struct Case
    {
        const char* signal;
        const char* channels;
        double rate;
        const char* block;
        const char* bits;
        const char* duration;
        juce::int64 expectedLength;
    };

    // The expected length is duration times rate: 0.3 s at 96000 Hz is 28800 frames, 0.1 s at
    // 22050 Hz is 2205. Most block sizes do not divide the length, as with 8820 frames in blocks
    // of 100, so the last block must be cut and not written whole. A duration of 0 must still give
    // a readable file with no frames.
    const Case cases[] = {
        { "noise", "2", 44100.0, "512", "24", "0.5", 22050 },
        { "sine", "1", 48000.0, "64", "16", "0.25", 12000 },
        { "sweep", "2", 96000.0, "4096", "32", "0.3", 28800 },
        { "sweep", "1", 16000.0, "256", "16", "0.5", 8000 },
        { "chord", "2", 44100.0, "100", "24", "0.2", 8820 },
        { "beat", "1", 22050.0, "1", "24", "0.1", 2205 },
        { "groove", "2", 44100.0, "512", "24", "0.2", 8820 },
        { "silence", "2", 48000.0, "7", "32", "0", 0 },
    };

    for (const auto& c : cases)
    {
        // The two sweep cases share a name, so the second renders over the first one's file. The
        // first reader is gone by then, as it lives for one pass of the loop.
        const auto name = juce::String (c.signal) + ".wav";
        const auto r = run ({ "render", plugin(), "--signal", c.signal, "--channels", c.channels, "--rate", juce::String (c.rate),
                              "--block", c.block, "--bits", c.bits, "--duration", c.duration, "--output", file (name) });
        ASSERT_EQ (r.exitCode, 0) << c.signal << "\n" << r.output;
        EXPECT_TRUE (r.output.contains ("\nnonFinite: 0")) << r.output;

        const auto reader = open (name);
        ASSERT_NE (reader, nullptr) << c.signal;
        // An exact comparison is sound here: the rates are whole numbers, which the header's
        // integer field holds without loss.
        EXPECT_EQ (reader->sampleRate, c.rate) << c.signal;
        EXPECT_EQ ((int) reader->numChannels, juce::String (c.channels).getIntValue()) << c.signal;
        EXPECT_EQ ((int) reader->bitsPerSample, juce::String (c.bits).getIntValue()) << c.signal;
        // Of the three depths, 32 is the one written as floating point; 16 and 24 are integer PCM.
        EXPECT_EQ (reader->usesFloatingPointData, juce::String (c.bits) == "32") << c.signal;
        EXPECT_EQ (reader->lengthInSamples, c.expectedLength) << c.signal;
    }
}

// Scripts compare renders (the Windows build's with this one's, for instance): the same command
// must give the same samples, and compensation must only move them by the latency.
TEST_F (HostCommandLine, RendersRepeatablyAndCompensatesTheLatencyExactly)
{
    ASSERT_EQ (renderNoise ("a.wav").exitCode, 0);
    ASSERT_EQ (renderNoise ("b.wav").exitCode, 0);
    const auto r = renderNoise ("compensated.wav", { "--compensate-latency" });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("\nlatency: 4 (compensated)")) << r.output;

    const auto a = read ("a.wav");
    const auto compensated = read ("compensated.wav");
    EXPECT_TRUE (identical (a, read ("b.wav")));

    // Compensation keeps the length although it drops samples at the front. The loop below relies
    // on this, since it indexes both buffers by a's length.
    ASSERT_EQ (compensated.getNumSamples(), a.getNumSamples());
    // Silence would match itself at any shift, so the comparison means something only if the
    // render carries a signal.
    ASSERT_GT (a.getRMSLevel (0, 0, a.getNumSamples()), 0.01f);

    // Sample i of the compensated file is sample i + 4 of the plain one. The loop ends four
    // samples early because the last four compensated samples lie past the end of the plain
    // render.
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i + 4 < a.getNumSamples(); ++i)
            ASSERT_EQ (compensated.getSample (c, i), a.getSample (c, i + 4)) << "channel " << c << " sample " << i;
}

TEST_F (HostCommandLine, EveryWayOfNamingAParameterSetsTheSameOne)
{
    ASSERT_EQ (renderNoise ("default.wav").exitCode, 0);
    const auto reference = renderNoise ("by-id.wav", { "MAINFeedback=0.9", "TONEStages=8 :2 + 4 + 6 + 8" });
    ASSERT_EQ (reference.exitCode, 0) << reference.output;
    // Guards the comparisons below: if the host ignored settings altogether, all the renders would
    // be equal and the test would pass for nothing.
    EXPECT_FALSE (identical (read ("default.wav"), read ("by-id.wav"))) << "the settings changed nothing";

    // The same masked hash that info prints as a parameter's id, so an id copied from that listing
    // can be used as a name.
    const auto numericId = juce::String (juce::String ("MAINFeedback").hashCode() & 0x7fffffff);
    // In order: the displayed names, the id in lower case with a trailing zero in the value, a
    // value after @ on the 0 to 1 scale, and the numeric id. The position @0.9375 has to land on
    // the choice "8 :2 + 4 + 6 + 8", so a change to the list of choices may call for another
    // number.
    const juce::StringArray forms[] = {
        { "MAIN Feedback=0.9", "TONE Stages=8 :2 + 4 + 6 + 8" },
        { "mainfeedback=0.90", "TONEStages=@0.9375" },
        { "MAINFeedback=@0.9", "TONEStages=8 :2 + 4 + 6 + 8" },
        { numericId + "=0.9", "TONEStages=8 :2 + 4 + 6 + 8" },
    };

    int n = 0;

    for (const auto& form : forms)
    {
        const auto name = "form-" + juce::String (n++) + ".wav";
        const auto r = renderNoise (name, form);
        ASSERT_EQ (r.exitCode, 0) << form.joinIntoString (" ") << "\n" << r.output;
        EXPECT_TRUE (identical (read ("by-id.wav"), read (name))) << form.joinIntoString (" ");
    }
}

TEST_F (HostCommandLine, SavedStateBringsBackTheSettings)
{
    // Mixes plain numbers, a choice given by its text and On/Off switches; byps is the id of the
    // parameter shown as Bypass.
    const juce::StringArray settings { "MAINFeedback=0.9", "LFOSyncSpeed=1/16t", "RNDBounce=On", "INPUTLevel=0.5", "byps=On" };

    auto renderArguments = settings;
    renderArguments.addArray ({ "--save-state", file ("state.bin") });
    const auto saved = renderNoise ("with-settings.wav", renderArguments);
    ASSERT_EQ (saved.exitCode, 0) << saved.output;

    // This run gets none of the settings on its command line, so the changed values it reports can
    // come only from the state file.
    const auto r = run ({ "info", plugin(), "--json", "--load-state", file ("state.bin") });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    std::map<juce::String, juce::String> values;
    const auto report = json (r);

    for (const auto& p : *report["parameters"].getArray())
        values[p["name"].toString()] = p["valueText"].toString();

    EXPECT_EQ (values["MAIN Feedback"], "0.90");
    EXPECT_EQ (values["LFO Sync Speed"], "1/16t");
    EXPECT_EQ (values["RND Bounce"], "On");
    EXPECT_EQ (values["INPUT Level"], "0.50");
    EXPECT_EQ (values["Bypass"], "On");
    EXPECT_EQ (values["MAIN Frequency"], "0.50") << "an unchanged parameter moved";

    // A setting given with a state overrides the state's value.
    const auto overridden = run ({ "info", plugin(), "--json", "--load-state", file ("state.bin"), "MAINFeedback=0.1" });
    ASSERT_EQ (overridden.exitCode, 0) << overridden.output;
    // Entry 15 is MAIN Feedback's place in the parameter order; a parameter added ahead of it
    // would shift this index.
    EXPECT_EQ ((*json (overridden)["parameters"].getArray())[15]["valueText"].toString(), "0.10");
}

TEST_F (HostCommandLine, AnInputFileSetsTheRateAndChannels)
{
    {
        juce::AudioBuffer<float> tone (1, 4800);

        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.25f * std::sin ((float) i * 0.05f));

        juce::WavAudioFormat wav;
        // The writer owns the stream and completes the WAV header when it is destroyed. The inner
        // block ends its life before the host opens the file; without the block the host could
        // find an unfinished header.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (juce::File (file ("in.wav"))), 48000.0, 1, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }

    const auto r = run ({ "render", plugin(), "--input", file ("in.wav"), "--tail", "0.05", "--output", file ("out.wav") });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    const auto reader = open ("out.wav");
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ ((int) reader->numChannels, 1);
    // The file's 4800 frames plus a tail of 0.05 s at the file's own 48000 Hz, which is 2400
    // frames, make 7200.
    EXPECT_EQ (reader->lengthInSamples, 4800 + 2400);

    const auto stereo = run ({ "render", plugin(), "--input", file ("in.wav"), "--channels", "2", "--output", file ("stereo.wav") });
    ASSERT_EQ (stereo.exitCode, 0) << stereo.output;
    EXPECT_EQ ((int) open ("stereo.wav")->numChannels, 2);

    // A rate that contradicts the file counts as a bad file, not as wrong usage: 44100 alone is a
    // valid value for the option.
    const auto otherRate = run ({ "render", plugin(), "--input", file ("in.wav"), "--rate", "44100", "--output", file ("x.wav") });
    EXPECT_EQ (otherRate.exitCode, (int) ExitCode::badFile) << otherRate.output;
    EXPECT_TRUE (otherRate.output.contains ("does not resample")) << otherRate.output;
}

TEST_F (HostCommandLine, ShowsProgressOnlyWhenAskedOffATerminal)
{
    const auto quiet = renderNoise ("quiet.wav");
    ASSERT_EQ (quiet.exitCode, 0);
    EXPECT_FALSE (quiet.output.contains ("rendering")) << quiet.output;

    const auto shown = renderNoise ("shown.wav", { "--progress" });
    ASSERT_EQ (shown.exitCode, 0);
    // Looks for the last step and not just any, so the progress has to run through to the end of
    // the render.
    EXPECT_TRUE (shown.output.contains ("rendering 100%")) << shown.output;
}

TEST_F (HostCommandLine, OpensTheEditorInAWindow)
{
#if JUCE_LINUX || JUCE_BSD
    // The host refuses --show-editor when DISPLAY is not set, so without one this test would fail
    // for a reason that has nothing to do with the editor.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no X display (tools/test.sh runs the tests under Xvfb)";
#endif

    const auto r = run ({ "info", plugin(), "--show-editor", "0.5" });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    // From a line such as "editor: 800 x 600" the width is read before the " x " and the height
    // after it. Text without " x " gives a height of 0, so a missing size fails the checks.
    const auto line = r.output.fromLastOccurrenceOf ("editor: ", false, false).upToFirstOccurrenceOf ("\n", false, false);
    const auto width = line.upToFirstOccurrenceOf (" x ", false, false).getIntValue();
    const auto height = line.fromFirstOccurrenceOf (" x ", false, false).getIntValue();
    EXPECT_GT (width, 0) << r.output;
    EXPECT_GT (height, 0) << r.output;
}

namespace
{
// A WAV file's bytes as a header describes them, right or wrong; the samples are silence.
struct WavFixture
{
    int format = 1; // 1: integer PCM, 3: floating point
    int channels = 1;
    juce::uint32 rate = 48000;
    int bits = 16;
    int frames = 480;
    // Left at -1, the header tells the truth. A larger number than `frames` makes a file that
    // looks cut short, because bytes() still writes `frames` frames.
    int announcedFrames = -1; // the data chunk's size, when it is not `frames`

    // Like the three below, returns a changed copy and leaves the fixture alone, so many cases can
    // start from one constant object.
    WavFixture withFormat (int f, int b) const { auto w = *this; w.format = f; w.bits = b; return w; }
    WavFixture withChannels (int c, int b) const { auto w = *this; w.channels = c; w.bits = b; return w; }
    WavFixture withRate (juce::uint32 r) const { auto w = *this; w.rate = r; return w; }
    WavFixture holding (int f, int announced) const { auto w = *this; w.frames = f; w.announcedFrames = announced; return w; }

    // Writes the 44 header bytes field by field, so that values no proper writer would produce get
    // into the file unchanged. JUCE's writeInt and writeShort are little-endian, as WAV requires.
    juce::MemoryBlock bytes() const
    {
        const auto frameBytes = channels * bits / 8;
        // The announced size and the real one part ways here: holding (100, 4800) in mono 16-bit
        // announces 9600 bytes, while 200 follow the header.
        const auto announced = (announcedFrames >= 0 ? announcedFrames : frames) * frameBytes;

        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        // The RIFF size counts everything after this field: 36 more header bytes and the announced
        // data. The default fixture gives 36 + 480 * 2 = 996.
        out.writeInt (36 + announced);
        out.write ("WAVE", 4);
        out.write ("fmt ", 4);
        out.writeInt (16);
        out.writeShort ((short) format);
        out.writeShort ((short) channels);
        // 4000000000 does not fit a signed int, but the cast keeps its four bytes, and a reader
        // that takes the field as unsigned gets the rate back.
        out.writeInt ((int) rate);
        // Multiplied as unsigned, where too large a product wraps in a defined way: 4000000000 * 2
        // becomes 3705032704. Signed arithmetic would overflow here.
        out.writeInt ((int) (rate * (juce::uint32) frameBytes));
        out.writeShort ((short) frameBytes);
        out.writeShort ((short) bits);
        out.write ("data", 4);
        out.writeInt (announced);
        out.writeRepeatedByte (0, (size_t) (frames * frameBytes));
        return out.getMemoryBlock();
    }
};
} // namespace

TEST_F (HostCommandLine, AnInputFileIsTakenOnlyAsItsHeaderDescribesIt)
{
    struct Case
    {
        const char* name;
        WavFixture wav;
        ExitCode expected;
        const char* message;
    };

    const WavFixture wav;
    // The accepted rates run from 1000 to 1536000 Hz, both ends included, so each end is tried
    // with the last rate taken and the first one refused. The 4 GHz case shows that the rate is
    // read as unsigned, since the message must name 4000000000 and not a negative number. The
    // remaining cases vary the sample format, the announced length and the channels one at a time.
    const Case cases[] = {
        { "2 GHz", wav.withRate (2000000000), ExitCode::badFile, "at 2000000000 Hz" },
        { "4 GHz", wav.withRate (4000000000u), ExitCode::badFile, "at 4000000000 Hz" },
        { "1 Hz", wav.withRate (1), ExitCode::badFile, "at 1 Hz" },
        { "0 Hz", wav.withRate (0), ExitCode::badFile, "at 0 Hz" },
        { "just below --rate's range", wav.withRate (999), ExitCode::badFile, "at 999 Hz; this host takes rates from 1000 Hz" },
        { "just above --rate's range", wav.withRate (1536001), ExitCode::badFile, "at 1536001 Hz" },
        { "the lowest rate --rate takes", wav.withRate (1000), ExitCode::ok, "" },
        { "the highest rate --rate takes", wav.withRate (1536000), ExitCode::ok, "" },
        { "64-bit floating point", wav.withFormat (3, 64), ExitCode::badFile, "64-bit floating-point samples" },
        { "32-bit floating point", wav.withFormat (3, 32), ExitCode::ok, "" },
        { "A-law", wav.withFormat (6, 8), ExitCode::badFile, "WAV format 0x0006" },
        { "a data chunk shorter than announced", wav.holding (100, 4800), ExitCode::badFile,
          "cut short: its header announces 4800 sample frames, the file holds 100" },
        { "six channels", wav.withChannels (6, 16), ExitCode::badFile, "has 6 channels; the plug-in takes one or two" },
        { "stereo 24-bit", wav.withChannels (2, 24), ExitCode::ok, "" },
    };

    for (const auto& c : cases)
    {
        const auto in = file ("in.wav"), out = file ("out.wav");
        const auto bytes = c.wav.bytes();
        ASSERT_TRUE (juce::File (in).replaceWithData (bytes.getData(), bytes.getSize()));

        const auto r = run ({ "render", plugin(), "--input", in, "--output", out });
        EXPECT_EQ (r.exitCode, (int) c.expected) << c.name << "\n" << r.output;

        if (c.expected == ExitCode::ok)
        {
            const auto reader = open ("out.wav");
            ASSERT_NE (reader, nullptr) << c.name;
            EXPECT_EQ (reader->sampleRate, (double) c.wav.rate) << c.name;
            // Without --tail the output is exactly as long as the input.
            EXPECT_EQ (reader->lengthInSamples, c.wav.frames) << c.name;
        }
        else
        {
            EXPECT_TRUE (r.output.startsWith ("verlano-host: ")) << c.name << "\n" << r.output;
            EXPECT_TRUE (r.output.contains (c.message)) << c.name << "\n" << r.output;
            EXPECT_FALSE (juce::File (out).exists()) << c.name;
        }

        // The next case may check that a failed run leaves no output, so this one's must not
        // linger. The reader was closed at the end of its branch, before the file is deleted.
        juce::File (out).deleteFile();
    }
}

#if ! JUCE_WINDOWS
TEST_F (HostCommandLine, ShowingTheEditorWithoutADisplayIsRefusedBeforeAnyWork)
{
    // Taking DISPLAY away from the run makes the result the same whether or not the tests
    // themselves have a display.
    HostRun::Options noDisplay;
    noDisplay.unsetVariables = { "DISPLAY" };

    // One command gives --show-editor a value and the other leaves it out; both have to be
    // refused.
    const juce::StringArray commands[] = {
        { "info", plugin(), "--show-editor", "1" },
        { "render", plugin(), "--duration", "0.1", "--output", file ("out.wav"), "--show-editor" },
    };

    for (const auto& command : commands)
    {
        const auto r = HostRun::run (command, noDisplay);
        EXPECT_EQ (r.exitCode, (int) ExitCode::usage) << r.output;
        EXPECT_TRUE (r.output.startsWith ("verlano-host: --show-editor needs a display")) << r.output;
        EXPECT_TRUE (r.output.contains ("xvfb-run")) << r.output;
    }

    // The render command was otherwise valid, so a file here would mean that the host rendered
    // first and looked for the display afterwards.
    EXPECT_FALSE (juce::File (file ("out.wav")).exists());
}

TEST_F (HostCommandLine, AnOutputThatCannotBeCompletedLeavesTheEarlierFileOrNothing)
{
    // Half a second of 32-bit stereo is 176 kB; the state is about 1.5 kB.
    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        const char* path;
        // In bytes, and smaller than the complete output, so the write fails part way: 65536 of
        // about 176400 for the render, 512 of about 1500 for the state. A shorter render or a
        // smaller state could fit below the limit and let the run succeed.
        juce::int64 fileSizeLimit;
        bool earlierFile;
    };

    const auto renderTo = [this] (const char* name) -> juce::StringArray
    {
        return { "render", plugin(), "--duration", "0.5", "--bits", "32", "--output", file (name) };
    };

    const Case cases[] = {
        { "a render over an earlier file", renderTo ("out.wav"), "out.wav", 65536, true },
        { "a render to a new file", renderTo ("new.wav"), "new.wav", 65536, false },
        { "a state over an earlier file", { "info", plugin(), "--save-state", file ("state.bin") }, "state.bin", 512, true },
        { "a state to a new file", { "info", plugin(), "--save-state", file ("new.bin") }, "new.bin", 512, false },
    };

    for (const auto& c : cases)
    {
        const juce::File target (file (c.path));

        // Reads as "if the case wants an earlier file, writing it must work"; for the other cases
        // the left side is true and nothing is written.
        ASSERT_TRUE (! c.earlierFile || target.replaceWithText ("the earlier file"));

        // Taken once the earlier file is in place, so an equal list afterwards shows both that no
        // temporary file stayed and that the target was neither added nor removed.
        const auto before = folderContents();

        HostRun::Options limited;
        limited.fileSizeLimit = c.fileSizeLimit;
        const auto r = HostRun::run (c.arguments, limited);

        EXPECT_EQ (r.exitCode, (int) ExitCode::badFile) << c.name << "\n" << r.output;
        // "File too large" is the system's own text for EFBIG, so the host has to pass on the
        // reason and not just say that the write failed.
        EXPECT_TRUE (r.output.contains ("cannot write '" + target.getFullPathName() + "': File too large")) << c.name << "\n" << r.output;
        EXPECT_EQ (folderContents(), before) << c.name << ": the folder changed";

        // The folder listing compares names alone, so an earlier file that was emptied or half
        // overwritten would pass it; the contents are compared here.
        if (c.earlierFile)
        {
            EXPECT_EQ (target.loadFileAsString(), "the earlier file") << c.name;
        }

        target.deleteFile();
    }
}

TEST_F (HostCommandLine, AnInterruptedRenderLeavesNothingBehind)
{
    // An endless render, ended once its temporary file is there. SIGTERM, since a shell starts
    // a background command with SIGINT ignored, and the host keeps an ignored signal ignored.
    const auto script = R"(
        folder="$3"
        "$1" render "$2" --duration 86400 --output "$folder/out.wav" &
        host=$!
        for attempt in $(seq 1200); do
            set -- "$folder"/.out.wav.*.tmp
            [ -e "$1" ] && echo "temporary seen" && break
            sleep 0.05
        done
        kill -TERM "$host"
        wait "$host"
        echo "host ended with $?"
    )";

    // The argument after the script becomes $0, so the host, the plug-in and the folder arrive as
    // $1, $2 and $3. The script stores the folder first because `set --` in its loop replaces
    // these parameters with the files that match. The loop tries 1200 times with pauses of 0.05 s,
    // so it waits a minute or a little more for the temporary file.
    const auto r = HostRun::runCommand ({ "/bin/sh", "-c", script, "sh", TestPaths::host().getFullPathName(), plugin(),
                                          folder.getFullPathName() });
    // Shows that there was something to clean up when the signal was sent; without it, an empty
    // folder would prove nothing.
    EXPECT_TRUE (r.output.contains ("temporary seen")) << r.output;
    // A shell reports a child ended by a signal as 128 plus the signal's number, and SIGTERM is
    // 15, hence 143.
    EXPECT_TRUE (r.output.contains ("host ended with 143")) << r.output;
    EXPECT_TRUE (folderContents().isEmpty()) << folderContents().joinIntoString (", ");
}

namespace
{
// With followLink false a link is described itself, otherwise what it points to. A path that
// cannot be examined gives 0, which matches none of the S_IS... tests, so a vanished file fails
// the check that asks for its type.
mode_t typeAndPermissions (const juce::String& path, bool followLink)
{
    struct stat s {};
    const auto result = followLink ? ::stat (path.toRawUTF8(), &s) : ::lstat (path.toRawUTF8(), &s);
    return result == 0 ? s.st_mode : 0;
}

// Collects what a FIFO is fed until the writer is done and has closed it.
class FifoReader
{
public:
    // If the open fails, fd is -1 and the thread ends at once without reading; isOpen() lets the
    // test notice.
    explicit FifoReader (const juce::String& path)
        : fd (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK)), // without blocking, so the writer's open does not wait
          reader ([this] { collect(); })
    {
    }

    // Also covers a test that an assertion ends early: destroying a std::thread that has not been
    // joined would terminate the whole program.
    ~FifoReader() { finish(); }

    // Once the writer has ended: what it wrote.
    juce::MemoryBlock finish()
    {
        // The order matters: the thread leaves its loop only once this flag is set, the descriptor
        // may be closed only when the thread no longer reads it, and `received` needs no lock
        // after the join. A second call, such as the destructor's, finds nothing left to join or
        // close and returns the same bytes.
        writerEnded = true;

        if (reader.joinable())
            reader.join();

        if (fd >= 0)
            ::close (fd);

        fd = -1;
        return received;
    }

    bool isOpen() const { return fd >= 0; }

private:
    void collect()
    {
        char block[4096];

        while (fd >= 0)
        {
            // A result of 0 means that no writer has the FIFO open, which is so before the host
            // opens it as well as after it has closed it; that is why the loop also needs the flag
            // to stop. With a writer present but no data yet the result is -1, and the loop waits
            // and tries again.
            const auto n = ::read (fd, block, sizeof (block));

            if (n > 0)
                received.append (block, (size_t) n);
            else if (n == 0 && writerEnded)
                break; // no writer any more, and none to come
            else
                juce::Thread::sleep (2);
        }
    }

    int fd;
    // Set by the test's thread and read by the collecting one, hence atomic.
    std::atomic<bool> writerEnded { false };
    juce::MemoryBlock received;
    // Declared last on purpose: members are initialised in the order of declaration, and the
    // thread uses the descriptor, the flag and the buffer as soon as it starts.
    std::thread reader;
};
} // namespace

TEST_F (HostCommandLine, OutputReplacesARegularFileAndWritesThroughALinkOrAFifo)
{
    const auto render = [this] (const juce::String& output)
    {
        // 0.1 s at 48000 Hz makes the 4800 frames that the check below expects, and two channels
        // come without asking for them.
        return run ({ "render", plugin(), "--duration", "0.1", "--rate", "48000", "--output", output });
    };

    const auto isWavOf4800Frames = [] (juce::MemoryBlock bytes)
    {
        juce::WavAudioFormat wav;
        // The stream reads straight from `bytes` without a copy, which works because the parameter
        // outlives the reader. An empty or damaged block gives a null reader and so counts as no
        // WAV.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
        return reader != nullptr && reader->lengthInSamples == 4800 && reader->numChannels == 2;
    };

    // A link: its target is replaced, with the target's permissions; the link stays.
    const juce::File target (file ("target.wav"));
    ASSERT_TRUE (target.replaceWithText ("the earlier file"));
    // Set with chmod so that the umask has no say in it; the mode compared after the render is
    // then known exactly.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
    // The link's target is relative and is resolved from the folder that holds the link, not from
    // the current one.
    ASSERT_EQ (::symlink ("target.wav", file ("link.wav").toRawUTF8()), 0);

    const auto throughLink = render (file ("link.wav"));
    ASSERT_EQ (throughLink.exitCode, 0) << throughLink.output;
    // Looks at the link itself: a host that wrote a new file over the link's name would leave a
    // regular file here.
    EXPECT_TRUE (S_ISLNK (typeAndPermissions (file ("link.wav"), false)));
    EXPECT_EQ (juce::File (file ("link.wav")).getNativeLinkedTarget(), "target.wav");
    EXPECT_EQ (typeAndPermissions (target.getFullPathName(), false), (mode_t) (S_IFREG | 0640));

    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_TRUE (isWavOf4800Frames (written));

    // A FIFO cannot seek back to finish a WAV's header: it gets the finished file.
    const auto fifo = file ("fifo");
    ASSERT_EQ (::mkfifo (fifo.toRawUTF8(), 0600), 0);
    // Has to be running before the host starts. A pipe holds a limited amount, so its thread must
    // drain the FIFO during the render or the host could block on a full one.
    FifoReader reader (fifo);
    ASSERT_TRUE (reader.isOpen());

    const auto throughFifo = render (fifo);
    // Called after the run has returned, as finish() requires: from then on no writer can come,
    // and an empty read really is the end.
    const auto received = reader.finish();
    EXPECT_EQ (throughFifo.exitCode, 0) << throughFifo.output;
    EXPECT_TRUE (S_ISFIFO (typeAndPermissions (fifo, false)));
    EXPECT_TRUE (isWavOf4800Frames (received)) << received.getSize() << " bytes";

    // The list is sorted by name and complete, so a temporary file left beside any of the three
    // outputs would show.
    EXPECT_EQ (folderContents(), juce::StringArray ({ "fifo", "link.wav", "target.wav" })) << "something was left beside";
}

TEST_F (HostCommandLine, ADeviceIsWrittenAsItIsAndAFullOneIsAFailedWrite)
{
    // A faulty host replaces what it is given, and as root it would replace the system's own
    // devices: then the test writes to nodes of the same devices made in its folder.
    const auto device = [this] (const char* name, unsigned int minor) -> juce::String
    {
        if (::geteuid() != 0)
            return juce::String ("/dev/") + name;

        const auto own = file (name);

        // Even root may be denied this, in a container for instance. The empty path it then
        // returns turns into a skip below.
        if (::mknod (own.toRawUTF8(), S_IFCHR | 0666, makedev (1, minor)) != 0)
            return {};

        // On a folder mounted nodev a device node cannot be opened.
        const auto fd = ::open (own.toRawUTF8(), O_WRONLY);

        if (fd < 0)
            return {};

        ::close (fd);
        return own;
    };

    // The memory devices numbered 1:3 and 1:7 on Linux: the first accepts and drops what is
    // written, the second fails each write with "No space left on device".
    const auto null = device ("null", 3), full = device ("full", 7);

    if (null.isEmpty() || full.isEmpty())
        GTEST_SKIP() << "no device nodes can be made and opened in " << folder.getFullPathName();

    for (const auto& [path, expected] : { std::pair { null, ExitCode::ok }, std::pair { full, ExitCode::badFile } })
    {
        // A render and a saved state both go to the device, so each kind of output is held to the
        // same rule.
        const HostRun runs[] = {
            run ({ "render", plugin(), "--duration", "0.1", "--output", path }),
            run ({ "info", plugin(), "--save-state", path }),
        };

        for (const auto& r : runs)
        {
            EXPECT_EQ (r.exitCode, (int) expected) << path << "\n" << r.output;
            // The message is required only where the write must fail; for the null device the left
            // side is already true.
            EXPECT_TRUE (expected == ExitCode::ok || r.output.contains ("cannot write '" + path + "': No space left on device")) << r.output;
        }

        // An exit code alone would not show that the node had been swapped for a regular file,
        // which is how an ordinary output gets replaced.
        EXPECT_TRUE (S_ISCHR (typeAndPermissions (path, false))) << path << " is no longer a device";
    }
}
#endif
