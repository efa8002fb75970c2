#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Tells the host the value a discrete parameter acts on when the host has set it to another one.
// A VST3 host keeps the normalised value it sent (0.48 for a switch, 0.33 for a choice of 17),
// and so does the framework's edit controller, which sets the parameter without passing anything
// back; the parameter then reads back 0 or 5/16 on the plug-in's side while the host still reads
// what it sent, until a restored state makes it read the plug-in's value, and a value read before
// saving no longer matches the one read after restoring.
//
// Values set on the host's user-interface thread (through the edit controller, by a generic
// editor, a randomising host or a validator) are answered on the framework's message thread right
// after the call that set them has returned, with a gesture of their own, as an edit the plug-in
// makes. (On Linux, until the host attaches its run loop to an editor, the framework's message
// thread is one of the plug-in's own; the framework's wrapper then passes the answer on from
// there.) Values set on any other thread, the audio thread above all (automation in the host's
// process data), are not answered: the host knows what it automates, and the audio thread must
// not post messages.
class HostValueEcho : private juce::AudioProcessorParameter::Listener, private juce::AsyncUpdater
{
public:
    explicit HostValueEcho (juce::AudioProcessorParameter& parameterToAnswerFor);
    ~HostValueEcho() override;

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void handleAsyncUpdate() override;

    juce::AudioProcessorParameter& parameter;
    std::atomic<float> lastSet { 0.0f };

    // The thread that made the plug-in: the host's user-interface thread, as VST3 has it. Kept
    // rather than asked for, since the framework's own test for its message thread takes a lock,
    // which the audio thread must not.
    const juce::Thread::ThreadID hostThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostValueEcho)
};
