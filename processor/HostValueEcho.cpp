#include "processor/HostValueEcho.h"

HostValueEcho::HostValueEcho (juce::AudioProcessorParameter& parameterToAnswerFor)
    : parameter (parameterToAnswerFor),
      hostThread (juce::Thread::getCurrentThreadId())
{
    lastSet.store (parameter.getValue(), std::memory_order_relaxed);
    parameter.addListener (this);
}

HostValueEcho::~HostValueEcho()
{
    parameter.removeListener (this);
    cancelPendingUpdate();
}

// On whichever thread set the value, inside the framework's notification: no allocation, no lock
// of its own, and only the host's user-interface thread posts.
void HostValueEcho::parameterValueChanged (int, float newValue)
{
    lastSet.store (newValue, std::memory_order_relaxed);

    if (newValue != parameter.getValue() && juce::Thread::getCurrentThreadId() == hostThread)
        triggerAsyncUpdate();
}

void HostValueEcho::parameterGestureChanged (int, bool)
{
}

void HostValueEcho::handleAsyncUpdate()
{
    // Only if what was set last still differs: a later exact value needs no answer.
    const float actedOn = parameter.getValue();

    if (lastSet.load (std::memory_order_relaxed) == actedOn)
        return;

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (actedOn);
    parameter.endChangeGesture();
}
