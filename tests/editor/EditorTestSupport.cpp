/*
 * Opens the product's editor under test, plays a user's mouse on it and records what the
 * processor's host would hear. A ScopedSettingsFolder must exist before an OpenEditor, and a Mouse
 * needs an OpenEditor placed on the desktop. Mouse gestures are broken down into single events
 * that all pass through deliver, which keeps the pointer position, the button state and the clock
 * in step. The test thread is the message thread, so timers and posted messages run only while a
 * test pumps.
 */
#include "EditorTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "tests/support/XlibForTests.h"
#include "editor/SettingsFolderOverride.h"

#include <atomic>
#include <stdexcept>
#include <thread>

namespace EditorTest
{
// Nothing posted to the message thread is handled between calls to this, so tests pump before
// checking anything that arrives asynchronously.
void pumpMessages (int milliseconds)
{
    MessageLoop::pumpFor (milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    return MessageLoop::pumpUntil (condition, timeoutMilliseconds);
}

//==============================================================================
ScopedSettingsFolder::ScopedSettingsFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("verlano-editor-settings-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())))
{
    // Test programs run side by side: a random name keeps their folders apart.
    if (folder.exists() || ! folder.createDirectory())
        throw std::runtime_error ("cannot create a settings folder for the test");

    // Set only once the folder exists. If the constructor throws earlier, the destructor does not
    // run and the override stays as it was.
    SettingsFolderOverride::set (folder);
}

ScopedSettingsFolder::~ScopedSettingsFolder()
{
    // Cleared before the folder is deleted, so the override never names a folder that is gone. The
    // empty value is what OpenEditor's constructor recognises as no folder.
    SettingsFolderOverride::set ({});
    folder.deleteRecursively();
}

juce::File ScopedSettingsFolder::getSettingsFile() const
{
    return folder.getChildFile ("Verlano.solviksettings");
}

// Writes the XML layout of a JUCE properties file with this single entry, replacing the file's
// earlier contents. The text is stored as given, without checking that it is a number. To affect
// an editor it has to be written before that editor opens.
void ScopedSettingsFolder::writeScaleText (const juce::String& text) const
{
    juce::XmlElement properties ("PROPERTIES");
    auto* value = properties.createNewChildElement ("VALUE");
    value->setAttribute ("name", "scaleFactor");
    value->setAttribute ("val", text);

    if (! properties.writeTo (getSettingsFile()))
        throw std::runtime_error ("cannot write the test's settings file");
}

std::optional<juce::String> ScopedSettingsFolder::readScaleText() const
{
    // A missing or unparsable file gives a null document and ends in nullopt, as does a file
    // without the entry. An entry with empty text gives an empty string instead, so the two cases
    // can be told apart.
    if (auto xml = juce::parseXML (getSettingsFile()))
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == "scaleFactor")
                return value->getStringAttribute ("val");

    return std::nullopt;
}

//==============================================================================
OpenEditor::OpenEditor (VerlanoAudioProcessor& p, Place place)
    : processor (p)
{
    if (SettingsFolderOverride::get() == juce::File())
        throw std::logic_error ("an editor under test needs a ScopedSettingsFolder");

    juce::AudioProcessorEditor* created = nullptr;

    if (place == Place::builtOnAnotherThread)
    {
        // The lock is granted while this (the message) thread runs its loop.
        std::atomic<bool> done { false };
        // Joining this thread straight away would deadlock: it waits for the message lock, which
        // is granted only while the loop below runs. The join then makes sure that created is
        // written before it is read.
        std::thread hostThread ([&]
        {
            const juce::MessageManagerLock lock;
            created = processor.createEditorIfNeeded();
            done.store (true);
        });

        pumpUntil ([&] { return done.load(); }, 20000);
        hostThread.join();
    }
    else
    {
        created = processor.createEditorIfNeeded();
    }

    // Takes ownership of the editor. The processor hands back its active editor if it already has
    // one, so only one OpenEditor may exist per processor at a time.
    editor.reset (dynamic_cast<WrappedVerlanoAudioProcessorEditor*> (created));

    if (editor == nullptr)
        throw std::logic_error ("the processor's editor is not the product's window");

    // The other places leave the window without a native peer, which is enough for reading
    // controls and snapshots but not for Mouse.
    if (place == Place::onDesktop)
    {
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpMessages (30);
    }
}

OpenEditor::~OpenEditor()
{
    close();
}

// May be called early by a test and again by the destructor; the second call finds no editor and
// returns.
void OpenEditor::close()
{
    if (editor == nullptr)
        return;

    // The processor has to forget its active editor before the object is deleted, which JUCE's
    // editor destructor also asserts.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}

//==============================================================================
Mouse::Mouse (juce::Component& w)
    : window (w),
      time (juce::Time::currentTimeMillis())
{
    if (! XlibForTests::isDisplayAvailable())
        throw std::runtime_error ("mouse tests need an X display (tools/test.sh runs them under Xvfb)");

    park();
}

Mouse::~Mouse()
{
    // A test may end in the middle of a drag. Releasing at the last position first keeps the held
    // button from leaking into the next test through JUCE's global modifier state.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        deliver ({});

    park();
}

void Mouse::park()
{
    // Out of the way of every window, in the screen's bottom right corner.
    screenPosition = juce::Desktop::getInstance().getDisplays().getTotalBounds (true).getBottomRight().toFloat()
                   - juce::Point<float> (6.0f, 6.0f);
    deliver ({});
}

void Mouse::send (juce::Component& target, std::optional<juce::Point<float>> position, juce::ModifierKeys mods)
{
    // Without a position the target's centre is used. The result is kept in screen coordinates, so
    // deliver needs no knowledge of the target.
    screenPosition = target.localPointToGlobal (position.value_or (target.getLocalBounds().toFloat().getCentre()));
    deliver (mods);
}

void Mouse::deliver (juce::ModifierKeys mods)
{
    // The framework asks the display where the pointer is (hover, a button's release), so the
    // real pointer goes where the event says.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (screenPosition);

    auto* peer = window.getPeer();

    if (peer == nullptr)
        throw std::logic_error ("mouse events need a window on the desktop");

    // Each event is 20 ms later than the one before on a clock of the mouse's own, independent of
    // how fast the test runs.
    time += 20;
    // Set before the event is handled, because components may ask for the global modifiers while
    // handling it.
    juce::ModifierKeys::currentModifiers = mods;
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                            peer->globalToLocal (screenPosition),
                            mods,
                            juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation,
                            time);
}

void Mouse::moveTo (juce::Component& target, std::optional<juce::Point<float>> position)
{
    send (target, position, {});
}

void Mouse::press (juce::Component& target, std::optional<juce::Point<float>> position)
{
    // Far apart from the previous press, so that no two gestures make a double click.
    time += 1000;
    // Arrives without a button first, so the target is under the pointer before the button goes
    // down at the same spot.
    send (target, position, {});
    send (target, position, juce::ModifierKeys::leftButtonModifier);
}

// The button must match the one in press, since a change of buttons would end the gesture.
void Mouse::dragTo (juce::Component& target, juce::Point<float> position)
{
    send (target, position, juce::ModifierKeys::leftButtonModifier);
}

void Mouse::release (juce::Component& target, std::optional<juce::Point<float>> position)
{
    // No button in the modifiers, after events that had one, is what makes this a release.
    send (target, position, {});
}

void Mouse::click (juce::Component& target, std::optional<juce::Point<float>> position)
{
    press (target, position);
    release (target, position);
}

void Mouse::drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to)
{
    press (target, from);

    constexpr int steps = 10;

    // Moves in ten equal steps, so the target sees a real drag and not one jump. From y = 49.5 to
    // 98 each step is 4.85: the first lands on 54.35, the last on 98, where the button is
    // released.
    for (int i = 1; i <= steps; ++i)
        dragTo (target, from + (to - from) * (static_cast<float> (i) / steps));

    release (target, to);
}

//==============================================================================
HostRecorder::HostRecorder (juce::AudioProcessor& p)
    : processor (p)
{
    // The listener stays registered for the recorder's lifetime, so the recorder must be destroyed
    // before the processor.
    processor.addListener (this);
}

HostRecorder::~HostRecorder()
{
    processor.removeListener (this);
}

bool HostRecorder::sawChangeOf (const juce::AudioProcessorParameter& parameter) const
{
    for (const auto& change : changes)
        if (change.parameterIndex == parameter.getParameterIndex())
            return true;

    return false;
}

void HostRecorder::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    // Runs on the thread that set the parameter and keeps every change in order, repeated values
    // included.
    changes.push_back ({ parameterIndex, newValue });
}

void HostRecorder::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int)
{
    ++gestureBegins;
}

void HostRecorder::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int)
{
    ++gestureEnds;
}

//==============================================================================
juce::RangedAudioParameter& parameter (VerlanoAudioProcessor& processor, const juce::String& id)
{
    // An unknown id throws, so callers get a valid reference and a mistyped id fails with its
    // name.
    if (auto* found = processor.valueTreeState.getParameter (id))
        return *found;

    throw std::logic_error ("no parameter " + id.toStdString());
}

// Tests also call this from audio and host threads, where the editor's controls follow later
// through the message loop.
void automate (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    // As the VST3 wrapper applies the host's automation: only a changed value is set.
    if (parameter.getValue() != normalisedValue)
        parameter.setValueNotifyingHost (normalisedValue);
}
} // namespace EditorTest
