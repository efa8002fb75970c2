/*
 * Carries out the info and render commands, each on one plug-in session. Both open the state file
 * first, load the plug-in, configure it, prepare it, do their own work and end in the same closing
 * step. Info reports on the plug-in as configured; render picks an input source, derives rate and
 * channels from the options or that input, and hands both to the offline renderer. Failures leave
 * as exceptions, so no later step runs after one.
 */
#include "tools/host/Commands.h"

#include "tools/host/EditorWindow.h"
#include "tools/host/FileInput.h"
#include "tools/host/HostError.h"
#include "tools/host/LayoutProbe.h"
#include "tools/host/OfflineRenderer.h"
#include "tools/host/ParameterSetting.h"
#include "tools/host/PluginPath.h"
#include "tools/host/PluginReport.h"
#include "tools/host/PluginSession.h"
#include "tools/host/StateFile.h"
#include "tools/host/TransportPlayHead.h"

#include <cstdlib>
#include <iostream>

namespace
{
// A relative path counts from the working directory; getChildFile returns an absolute one
// unchanged.
juce::File fileArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// State first, then the settings, so a setting given with a state overrides it.
void configure (PluginSession& session, const HostOptions& options, int channels)
{
    auto& instance = session.getInstance();

    // Both commands call this before prepare(), so the plug-in is prepared with the channel layout
    // settled here.
    if (! session.setChannels (channels))
        throw HostError (ExitCode::refused, "the plug-in refuses " + juce::String (channels == 1 ? "mono" : "stereo")
                                                + " input and output");

    if (options.loadStateFile.isNotEmpty())
        StateFile::load (instance, fileArgument (options.loadStateFile));

    // Parse every setting before applying any, so a bad one changes nothing.
    std::vector<ParameterSetting> settings;

    for (const auto& text : options.parameterSettings)
        settings.push_back (ParameterSetting::parse (instance, text));

    for (const auto& s : settings)
        s.apply();
}

// Opened before any work, so that a state file that cannot be written is reported at once
// rather than after a render.
std::unique_ptr<OutputFile> openStateFile (const HostOptions& options)
{
    // Null means no state file was asked for; finish() tests for it.
    if (options.saveStateFile.isEmpty())
        return {};

    return std::make_unique<OutputFile> (fileArgument (options.saveStateFile));
}

// The state is saved before the editor opens, so changes made by hand in the window do not reach
// the file, and a plug-in without an editor has its state saved before show() throws.
void finish (PluginSession& session, const HostOptions& options, OutputFile* stateFile)
{
    if (stateFile != nullptr)
        StateFile::save (session.getInstance(), *stateFile);

    if (options.editorSeconds)
        EditorWindow::show (session.getInstance(), *options.editorSeconds);
}
} // namespace

int Commands::info (const HostOptions& options)
{
    const auto stateFile = openStateFile (options);
    PluginSession session (PluginPath::resolve (options.pluginPath));
    auto& instance = session.getInstance();

    // Layouts can only be asked about while the plug-in is not prepared.
    const auto layouts = LayoutProbe::probe (instance);

    configure (session, options, options.channels.value_or (2));
    session.prepare (options.sampleRate.value_or (44100.0), options.blockSize);

    const auto report = PluginReport::create (session.getDescription(), instance, layouts);
    std::cout << (options.json ? PluginReport::toJson (report) + "\n" : PluginReport::toText (report)) << std::flush;

    finish (session, options, stateFile.get());
    return (int) ExitCode::ok;
}

int Commands::render (const HostOptions& options)
{
    std::unique_ptr<FileInput> file;

    if (options.inputFile.isNotEmpty())
        file = std::make_unique<FileInput> (fileArgument (options.inputFile));

    // An explicit rate wins, then the file's own, then 44100. With a file at 44100 and a request
    // for 48000 the check below throws; without a request both sides are equal and it passes.
    const auto rate = options.sampleRate.value_or (file != nullptr ? file->getSampleRate() : 44100.0);

    if (file != nullptr && std::abs (file->getSampleRate() - rate) > 1.0e-6)
        throw HostError (ExitCode::badFile, "the input is at " + juce::String (file->getSampleRate())
                                                + " Hz but --rate asks for " + juce::String (rate)
                                                + " Hz; this host does not resample");

    const auto channels = options.channels.value_or (file != nullptr ? juce::jmin (2, file->getNumChannels()) : 2);

    auto signalSettings = options.signal;
    signalSettings.bpm = options.bpm;

    // A sweep may run downwards, so the higher of its two ends counts; kinds other than sweep and
    // sine give 0 and pass. A sweep from 20 to 20000 Hz is accepted at a rate of 44100 (limit
    // 22050) and refused at 32000 (limit 16000).
    const auto highest = signalSettings.kind == TestSignal::Kind::sweep ? juce::jmax (signalSettings.frequency, signalSettings.endFrequency)
                       : signalSettings.kind == TestSignal::Kind::sine  ? signalSettings.frequency
                                                                        : 0.0;

    if (highest >= rate / 2.0)
        throw HostError (ExitCode::usage, "the signal's frequency must stay below half the sample rate");

    std::unique_ptr<InputSource> generated;

    if (file == nullptr)
        generated = std::make_unique<TestSignal> (signalSettings, rate, channels);

    InputSource& input = file != nullptr ? static_cast<InputSource&> (*file) : *generated;

    const auto stateFile = openStateFile (options);
    PluginSession session (PluginPath::resolve (options.pluginPath));
    auto& instance = session.getInstance();

    configure (session, options, channels);
    // Set before prepare(), so the plug-in already knows it is rendering offline when it sets
    // itself up.
    instance.setNonRealtime (true);
    session.prepare (rate, options.blockSize);

    TransportPlayHead playHead (rate, options.bpm, options.playing, options.startPpq);

    OfflineRenderer::Settings settings;
    settings.output = fileArgument (options.outputFile);
    settings.numChannels = channels;
    settings.blockSize = options.blockSize;
    settings.bitsPerSample = options.bitsPerSample;
    // The tail is extra length after the input, filled with silence by read(). An input of 48000
    // samples at 48000 Hz with a tail of 0.5 s gives 48000 + 24000 = 72000.
    settings.lengthInSamples = input.getLengthInSamples() + (juce::int64) std::llround (options.tailSeconds * rate);
    settings.compensateLatency = options.compensateLatency;
    settings.playHead = options.providePlayHead ? &playHead : nullptr;
    settings.progress = options.progress;

    // A plug-in that draws from rand() shares its state with the host, and on Linux the VST3
    // SDK inside every module reseeds it from an address when the module loads, so with address
    // randomisation no two runs would draw the same numbers. Seed it here, after loading.
    std::srand (options.randSeed);

    const auto summary = OfflineRenderer::render (instance, input, settings);
    instance.releaseResources();

    // Printed ahead of finish(), so the figures of a completed render appear even if saving the
    // state or showing the editor then fails. A peak of 0.5 reads as about -6 dB, silence as -200.
    std::cout << "output: " << settings.output.getFullPathName() << "\n"
              << "sampleRate: " << rate << "\n"
              << "channels: " << channels << "\n"
              << "samples: " << summary.samplesWritten << "\n"
              << "seconds: " << (double) summary.samplesWritten / rate << "\n"
              << "latency: " << summary.latency << (options.compensateLatency ? " (compensated)" : "") << "\n"
              << "peakDb: " << juce::Decibels::gainToDecibels (summary.peak, -200.0f) << "\n"
              << "nonFinite: " << summary.nonFinite << std::endl;

    finish (session, options, stateFile.get());
    return (int) ExitCode::ok;
}
