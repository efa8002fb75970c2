/*
 * Checks the two-way link between the editor's controls and the processor's parameters, and which
 * controls are shown where. Two tables pair parameter ids with sliders and buttons, and the
 * fixture walks them to compare each control with its parameter. Tests about unwanted writes
 * snapshot the parameter values, attach a recorder, open and close an editor, then expect no
 * recorded event and an equal snapshot. Mouse tests need an editor on the desktop and open the
 * expansion panel with a click before they reach the controls on it.
 */
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTest;

namespace
{
// The slider is borrowed from the open editor, so an entry must not be used after that editor
// closes.
struct AttachedSlider
{
    const char* parameterId;
    juce::Slider* slider;
};

struct AttachedSwitch
{
    const char* parameterId;
    juce::Button* button;
};

// Lists the sliders of the main panel and, in the last two rows, those of the hidden expansion
// panel. A slider left out here is skipped by expectEveryControlShowsItsParameter, so a new
// attached slider needs an entry.
std::vector<AttachedSlider> attachedSliders (OpenEditor& editor)
{
    auto& p = editor.panel();
    auto& h = editor.hiddenPanel();

    return { { "LFOSpeed", &p.lfoSpeedKnob },           { "LFOSyncSpeed", &p.lfoSyncSpeedKnob },
             { "LFOShape", &p.lfoShapeKnob },           { "LFOWidth", &p.lfoWidthKnob },
             { "RNDSpeed", &p.rndSpeedKnob },           { "RNDSyncSpeed", &p.rndSyncSpeedKnob },
             { "RNDShape", &p.rndShapeKnob },           { "RNDEnvTo", &p.rndEnvToKnob },
             { "ENVSpeed", &p.envSpeedKnob },           { "ENVSensitivity", &p.envSensitivityKnob },
             { "TONEPolarimix", &p.tonePolarimixKnob }, { "TONEStages", &p.toneStagesKnob },
             { "MODLfo", &p.modLfoKnob },               { "MODRnd", &p.modRndKnob },
             { "MAINFrequency", &p.mainFrequencyKnob }, { "MAINFeedback", &p.mainFeedbackKnob },
             { "INPUTLevel", &h.inputLevelFader },      { "OUTPUTLevel", &h.outputLevelFader },
             { "TONEStretch", &h.toneStretchKnob },     { "RNDWidth", &h.rndWidthKnob } };
}

// All of these buttons sit on the expansion panel. SwitchMouseClick also uses this list to find
// its button by parameter id.
std::vector<AttachedSwitch> attachedSwitches (OpenEditor& editor)
{
    auto& h = editor.hiddenPanel();

    return { { "LFOSync", &h.lfoSyncButton },
             { "RNDSync", &h.rndSyncButton },
             { "RNDBounce", &h.rndBounceButton },
             { "ENVFlip", &h.envFlipButton },
             { "RNDWave", &h.rndWaveButton } };
}

class Controls : public testing::Test
{
protected:
    // Compares in the parameter's own units: the normalised value goes through the parameter's
    // range before it is held against the slider. The comparisons are exact, so a slider that
    // rounds differently from the parameter fails. The id is appended to name the control in a
    // failure.
    void expectEveryControlShowsItsParameter (OpenEditor& editor)
    {
        for (const auto& [id, slider] : attachedSliders (editor))
        {
            auto& p = parameter (processor, id);
            const auto range = p.getNormalisableRange();
            EXPECT_EQ (slider->getValue(), range.convertFrom0to1 (p.getValue())) << id;
            EXPECT_EQ (slider->getMinimum(), range.start) << id;
            EXPECT_EQ (slider->getMaximum(), range.end) << id;
        }

        // A switch parameter may hold a value between 0 and 1; from 0.5 upwards it counts as on,
        // so 0.5 expects a pressed button and 0.49 a released one.
        for (const auto& [id, button] : attachedSwitches (editor))
            EXPECT_EQ (button->getToggleState(), parameter (processor, id).getValue() >= 0.5f) << id;
    }

    // Normalised values in the processor's parameter order, so two snapshots can be compared
    // element by element. This also covers parameters that have no control in the tables.
    std::vector<float> parameterValues()
    {
        std::vector<float> values;

        for (auto* p : processor.getParameters())
            values.push_back (p->getValue());

        return values;
    }

    // Declared before the processor, so it is set up first and removed last. OpenEditor refuses to
    // open without it.
    ScopedSettingsFolder settings;
    VerlanoAudioProcessor processor;
};

TEST_F (Controls, OpeningAtTheDefaultsWritesNoParameter)
{
    const auto before = parameterValues();
    HostRecorder host (processor);

    {
        // The inner scope closes the editor before the final checks, so a write made while closing
        // is caught as well.
        OpenEditor editor (processor);
        // The slider returns a double. The cast brings it to float precision, because 0.68 has no
        // exact binary form and its double and float versions differ.
        EXPECT_EQ (static_cast<float> (editor.hiddenPanel().inputLevelFader.getValue()), 0.68f);
        expectEveryControlShowsItsParameter (editor);

        // Let the sliders' pending change notifications from their set-up run out.
        pumpMessages (100);
    }

    EXPECT_TRUE (host.isEmpty());
    EXPECT_EQ (parameterValues(), before);
}

TEST_F (Controls, OpeningWithChangedValuesShowsThemAndWritesNothing)
{
    // Includes the values the controls are set up with before they are attached (1 for the
    // faders, 0 for the knobs), which no attachment changes and so none may write.
    const std::pair<const char*, float> values[] = {
        { "LFOSpeed", 0.37f },   { "LFOSyncSpeed", 1.0f },    { "LFOShape", 0.0f },      { "LFOWidth", 0.91f },
        { "RNDSpeed", 0.03f },   { "RNDSyncSpeed", 0.25f },   { "RNDShape", 0.12f },     { "RNDEnvTo", 1.0f },
        { "ENVSpeed", 0.66f },   { "ENVSensitivity", 0.44f }, { "TONEPolarimix", 0.0f }, { "TONEStages", 0.0625f },
        { "MODLfo", 0.99f },     { "MODRnd", 0.01f },         { "MAINFrequency", 0.5f }, { "MAINFeedback", 0.73f },
        { "INPUTLevel", 1.0f },  { "OUTPUTLevel", 0.0f },     { "TONEStretch", 0.58f },  { "RNDWidth", 0.0f },
        { "LFOSync", 1.0f },     { "RNDSync", 0.0f },         { "RNDBounce", 1.0f },     { "ENVFlip", 1.0f },
        { "RNDWave", 0.0f },
    };

    // Done before the recorder is attached, so these changes do not count as writes by the editor.
    for (const auto& [id, value] : values)
        parameter (processor, id).setValueNotifyingHost (value);

    const auto before = parameterValues();
    HostRecorder host (processor);

    {
        OpenEditor editor (processor);
        expectEveryControlShowsItsParameter (editor);
        // Checks the text as well as the number: the stored 0.0625 has to reach the knob and come
        // out of its own text conversion in this form.
        EXPECT_EQ (editor.panel().toneStagesKnob.getTextFromValue (editor.panel().toneStagesKnob.getValue()), "6 :2");
        pumpMessages (100);
        // Repeated after the message loop has run, because a queued notification could still move
        // a control that was right at first.
        expectEveryControlShowsItsParameter (editor);
    }

    EXPECT_TRUE (host.isEmpty());
    EXPECT_EQ (parameterValues(), before);
}

// The Linux VST3 wrapper may build the editor on a host thread that holds the message lock
// (for example when a host asks whether there is an editor). The attachments then take their
// values later, on the message thread, after anything the controls had queued themselves.
TEST_F (Controls, OpeningOnAHostThreadWritesNoParameter)
{
    parameter (processor, "LFOSync").setValueNotifyingHost (1.0f);
    const auto before = parameterValues();
    HostRecorder host (processor);

    {
        // The constructor returns once the other thread has built the editor, but the controls may
        // not have their values yet. The pump below gives those messages time to arrive before
        // anything is compared.
        OpenEditor editor (processor, OpenEditor::Place::builtOnAnotherThread);
        pumpMessages (200);

        expectEveryControlShowsItsParameter (editor);
        // LFOSync was set to 1 above, so the synced speed knob must have taken the place of the
        // free one, even though the switch value arrives late.
        EXPECT_TRUE (editor.panel().lfoSyncSpeedKnob.isVisible());
        EXPECT_FALSE (editor.panel().lfoSpeedKnob.isVisible());
    }

    EXPECT_TRUE (host.isEmpty());
    EXPECT_EQ (parameterValues(), before);
}

TEST_F (Controls, ControlsFollowTheHostWhileTheEditorIsOpen)
{
    OpenEditor editor (processor);

    parameter (processor, "MODRnd").setValueNotifyingHost (0.8f);
    parameter (processor, "OUTPUTLevel").setValueNotifyingHost (0.1f);
    parameter (processor, "ENVFlip").setValueNotifyingHost (1.0f);

    // From another thread the change arrives through the message loop.
    std::thread host ([this] { automate (parameter (processor, "RNDWidth"), 0.75f); });
    host.join();
    // 0.75 is exact in binary, so comparing with == works. The result of the wait is not needed:
    // if the knob has not followed after 2000 ms, the check below fails.
    pumpUntil ([&] { return editor.hiddenPanel().rndWidthKnob.getValue() == 0.75; }, 2000);

    expectEveryControlShowsItsParameter (editor);
}

//==============================================================================
TEST_F (Controls, MouseOnTheChevronsShowsAndHidesTheExpansionPanel)
{
    const auto before = parameterValues();
    // Attached before the editor opens, so opening, clicking the chevrons and closing are all
    // covered.
    HostRecorder host (processor);
    OpenEditor editor (processor, OpenEditor::Place::onDesktop);
    auto& p = editor.panel();
    auto& h = editor.hiddenPanel();

    {
        // The mouse sends a last event through the window when it is destroyed, so its scope has
        // to end before editor.close() deletes that window.
        Mouse mouse (editor.window());

        mouse.click (p.vButton);
        ASSERT_TRUE (h.isVisible());

        // Shown, the expansion panel lies over the main chevron, which it covers.
        EXPECT_EQ (p.getComponentAt (p.vButton.getBounds().getCentre()), &h);

        mouse.click (h.closeButton);
        EXPECT_FALSE (h.isVisible());

        mouse.click (p.vButton);
        EXPECT_TRUE (h.isVisible());
        expectEveryControlShowsItsParameter (editor);
    }

    // Closing the editor with the panel shown writes nothing either.
    editor.close();
    EXPECT_TRUE (host.isEmpty());
    EXPECT_EQ (parameterValues(), before);
}

// The bounds are relative to the expansion panel, not to the window.
struct PlacedChild
{
    const char* name;
    juce::Component* child;
    juce::Rectangle<int> bounds;
};

TEST_F (Controls, TheExpansionPanelPlacesEveryChildAtItsPlace)
{
    OpenEditor editor (processor);
    auto& h = editor.hiddenPanel();

    const PlacedChild children[] = {
        { "closeButton", &h.closeButton, { 186, 15, 25, 11 } },
        { "inputLevelFader", &h.inputLevelFader, { 50, 68, 18, 99 } },
        { "outputLevelFader", &h.outputLevelFader, { 90, 68, 18, 99 } },
        { "toneStretchKnob", &h.toneStretchKnob, { 165, 66, 36, 36 } },
        { "rndWidthKnob", &h.rndWidthKnob, { 165, 133, 36, 36 } },
        { "lfoSyncButton", &h.lfoSyncButton, { 326, 69, 36, 14 } },
        { "rndSyncButton", &h.rndSyncButton, { 326, 88, 36, 14 } },
        { "rndBounceButton", &h.rndBounceButton, { 326, 107, 36, 14 } },
        { "envFlipButton", &h.envFlipButton, { 326, 126, 36, 14 } },
        { "rndWaveButton", &h.rndWaveButton, { 326, 145, 36, 14 } },
    };

    // Stops here on a mismatch, since the loop looks children up by index. Equal counts also mean
    // that no child is missing from the table. The table's order is the panel's child order, so
    // reordering children fails the test too.
    ASSERT_EQ (h.getNumChildComponents(), static_cast<int> (std::size (children)));

    for (size_t i = 0; i < std::size (children); ++i)
    {
        SCOPED_TRACE (children[i].name);
        EXPECT_EQ (children[i].child->getBounds(), children[i].bounds);
        EXPECT_EQ (h.getChildComponent (static_cast<int> (i)), children[i].child);
        EXPECT_TRUE (children[i].child->isVisible());
    }

    // Only the close button depends on the panel's size.
    const std::pair<int, int> closeButtonX[] = { { 394, 186 }, { 395, 186 }, { 200, 89 }, { 0, -11 } };

    for (const auto& [width, x] : closeButtonX)
    {
        // The layout runs within setSize, so no messages need pumping before the positions are
        // read.
        h.setSize (width, 206);
        EXPECT_EQ (h.closeButton.getX(), x) << "width " << width;
        EXPECT_EQ (h.rndWaveButton.getBounds(), juce::Rectangle<int> (326, 145, 36, 14));
    }
}

TEST_F (Controls, MouseMovesAFaderAndASmallKnob)
{
    OpenEditor editor (processor, OpenEditor::Place::onDesktop);
    Mouse mouse (editor.window());
    auto& h = editor.hiddenPanel();
    mouse.click (editor.panel().vButton);

    auto& output = parameter (processor, "OUTPUTLevel");
    auto& fader = h.outputLevelFader;
    // Attached after the click that opened the panel, so the gesture counts below come from the
    // two fader drags alone.
    HostRecorder host (processor);

    // The fader is 18 by 99, so x = 9 is its middle. Dragging to y = 98, next to the bottom edge,
    // must reach exactly 0, and the drag up to y = 1 exactly 1.
    mouse.drag (fader, { 9.0f, 49.5f }, { 9.0f, 98.0f });
    EXPECT_EQ (output.getValue(), 0.0f);

    mouse.drag (fader, { 9.0f, 90.0f }, { 9.0f, 1.0f });
    EXPECT_EQ (output.getValue(), 1.0f);

    EXPECT_EQ (fader.getValue(), 1.0);
    EXPECT_TRUE (host.sawChangeOf (output));
    EXPECT_EQ (host.gestureBegins, 2);
    EXPECT_EQ (host.gestureEnds, 2);

    // A small knob turns the same way as the main ones.
    auto& stretch = parameter (processor, "TONEStretch");
    const auto centre = h.toneStretchKnob.getLocalBounds().toFloat().getCentre();
    // The knob is 36 high, so the drag ends at 18 - 40 = -22, above it. The component that took
    // the press keeps receiving the drag outside its bounds.
    mouse.drag (h.toneStretchKnob, centre, centre.translated (0.0f, -40.0f));
    EXPECT_GT (stretch.getValue(), 0.0f);
}

// The flags say which pair of speed knobs trades places when the switch goes on; both are false
// for a switch that must leave the knobs alone.
struct SwitchCase
{
    const char* parameterId;
    bool swapsLfoKnobs;
    bool swapsRndKnobs;
};

// GoogleTest finds this overload through the argument's namespace and prints the id in failures
// instead of the struct's raw bytes.
void PrintTo (const SwitchCase& c, std::ostream* os)
{
    *os << c.parameterId;
}

class SwitchMouseClick : public Controls,
                    public testing::WithParamInterface<SwitchCase>
{
};

// Clicks one switch on and off again. Each case gets a fresh processor, and the loop relies on the
// switch being off at the defaults.
TEST_P (SwitchMouseClick, WritesItsParameterAndSwapsOnlyItsOwnSpeedKnobs)
{
    const auto& c = GetParam();
    OpenEditor editor (processor, OpenEditor::Place::onDesktop);
    Mouse mouse (editor.window());
    auto& p = editor.panel();
    mouse.click (p.vButton);

    juce::Button* button = nullptr;

    // The id is wrapped in a juce::String to compare the text; two plain character pointers would
    // compare by address.
    for (const auto& [id, candidate] : attachedSwitches (editor))
        if (juce::String (id) == c.parameterId)
            button = candidate;

    ASSERT_NE (button, nullptr);
    auto& param = parameter (processor, c.parameterId);
    // Kept to show at the end that swapping knobs only changes which one is visible, not what
    // either holds.
    const auto lfoSpeedValue = p.lfoSpeedKnob.getValue();
    const auto rndSyncSpeedValue = p.rndSyncSpeedKnob.getValue();

    for (const auto on : { true, false })
    {
        // A new recorder for each click, so the expected gesture count is 1 both times.
        HostRecorder host (processor);
        mouse.click (*button);

        EXPECT_EQ (param.getValue(), on ? 1.0f : 0.0f);
        EXPECT_EQ (button->getToggleState(), on);
        EXPECT_TRUE (host.sawChangeOf (param));
        EXPECT_EQ (host.gestureBegins, 1);

        // For LFOSync this is true after the first click and false after the second; for RNDBounce
        // it is false both times. The EXPECT_NE checks demand that exactly one knob of each pair
        // is visible. The expansion panel lying on top does not matter, as isVisible reads the
        // component's own flag.
        EXPECT_EQ (p.lfoSyncSpeedKnob.isVisible(), on && c.swapsLfoKnobs);
        EXPECT_NE (p.lfoSpeedKnob.isVisible(), p.lfoSyncSpeedKnob.isVisible());
        EXPECT_EQ (p.rndSyncSpeedKnob.isVisible(), on && c.swapsRndKnobs);
        EXPECT_NE (p.rndSpeedKnob.isVisible(), p.rndSyncSpeedKnob.isVisible());
    }

    EXPECT_EQ (p.lfoSpeedKnob.getValue(), lfoSpeedValue);
    EXPECT_EQ (p.rndSyncSpeedKnob.getValue(), rndSyncSpeedValue);
}

INSTANTIATE_TEST_SUITE_P (
    Switches,
    SwitchMouseClick,
    testing::Values (SwitchCase { "LFOSync", true, false },
                     SwitchCase { "RNDSync", false, true },
                     SwitchCase { "RNDBounce", false, false },
                     SwitchCase { "ENVFlip", false, false },
                     SwitchCase { "RNDWave", false, false }),
    [] (const testing::TestParamInfo<SwitchCase>& p) { return std::string (p.param.parameterId); });
} // namespace
