#pragma once

#include "editor/WrappedVerlanoAudioProcessorEditor.h"
#include "processor/VerlanoAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Helpers for tests that open the real editor on a real processor, on the message thread.
namespace EditorTest
{
// Runs the message loop for the given time.
void pumpMessages (int milliseconds);

// Runs the message loop until the condition holds or the time is up; returns the condition.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

// A settings folder of the test's own for as long as this object lives; the editor's settings
// file is kept there, never in the user's or the machine's real places.
class ScopedSettingsFolder
{
public:
    ScopedSettingsFolder();
    ~ScopedSettingsFolder();

    juce::File getSettingsFile() const;

    // Writes a settings file holding "scaleFactor" with exactly this text.
    void writeScaleText (const juce::String& text) const;

    // The text stored for "scaleFactor" in the file on disk, if the file holds one.
    std::optional<juce::String> readScaleText() const;

private:
    juce::File folder;
};

// The editor as a host opens it: created through the processor's editor factory and closed the
// way the framework's wrappers close it. Refuses to open without a ScopedSettingsFolder.
class OpenEditor
{
public:
    enum class Place
    {
        offScreen,
        onDesktop, // a top-level window at the screen's top left
        builtOnAnotherThread // as the Linux VST3 wrapper may: on a host thread holding the message lock
    };

    explicit OpenEditor (VerlanoAudioProcessor& processor, Place place = Place::offScreen);
    ~OpenEditor();

    WrappedVerlanoAudioProcessorEditor& window() const { return *editor; }
    VerlanoComponent& panel() const { return editor->mainComponent; }
    VerlanoHiddenPanel& hiddenPanel() const { return editor->mainComponent.hiddenPanel; }

    void close();
    bool isOpen() const { return editor != nullptr; }

private:
    VerlanoAudioProcessor& processor;
    std::unique_ptr<WrappedVerlanoAudioProcessorEditor> editor;
};

// Mouse input delivered through the window's peer, the entry point of the windowing system's
// own events, with the display's real pointer moved along, so hit-testing, transforms, hover
// and button state behave as for a user. The display has one pointer: tests that use this
// must not run at the same time as others that do (their names contain "Mouse").
class Mouse
{
public:
    explicit Mouse (juce::Component& window);
    ~Mouse();

    // Positions are in the target's own coordinates; no position means its centre.
    void moveTo (juce::Component& target, std::optional<juce::Point<float>> position = {});
    void press (juce::Component& target, std::optional<juce::Point<float>> position = {});
    void dragTo (juce::Component& target, juce::Point<float> position);
    void release (juce::Component& target, std::optional<juce::Point<float>> position = {});

    void click (juce::Component& target, std::optional<juce::Point<float>> position = {});

    // Presses at one point, moves in small steps to the other and releases there.
    void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to);

private:
    void park();
    void send (juce::Component& target, std::optional<juce::Point<float>> position, juce::ModifierKeys mods);
    void deliver (juce::ModifierKeys mods);

    juce::Component& window;
    juce::Point<float> screenPosition;
    juce::int64 time;
};

// What reaches the host: every parameter value it is told about and every gesture.
class HostRecorder : private juce::AudioProcessorListener
{
public:
    struct Change
    {
        int parameterIndex;
        float value;
    };

    explicit HostRecorder (juce::AudioProcessor& processor);
    ~HostRecorder() override;

    std::vector<Change> changes;
    int gestureBegins = 0;
    int gestureEnds = 0;

    bool sawChangeOf (const juce::AudioProcessorParameter& parameter) const;
    bool isEmpty() const { return changes.empty() && gestureBegins == 0 && gestureEnds == 0; }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override;

    juce::AudioProcessor& processor;
};

juce::RangedAudioParameter& parameter (VerlanoAudioProcessor& processor, const juce::String& id);

// A value change as the host's automation delivers it: set, then announced to the parameter's
// listeners, without telling the host back. May be called from any thread.
void automate (juce::AudioProcessorParameter& parameter, float normalisedValue);
} // namespace EditorTest
