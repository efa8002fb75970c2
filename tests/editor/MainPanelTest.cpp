/*
 * Checks the main panel inside a real editor: where its children lie, how its lamps follow the
 * processor, how mouse input reaches parameters and the host, and what the overlay and the artwork
 * hold. Display values travel from the processor's atomics to the lamps on the panel's timer, so
 * those tests run the message loop until the levels arrive. Mouse tests go the other way, from the
 * window's peer through a control to its parameter, and need the editor on the desktop. Layout
 * tests only read the panel after opening.
 */
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace EditorTest;

namespace
{
class MainPanel : public testing::Test
{
protected:
    // Comes before the processor so that the folder is there for every editor opened on it and is
    // removed only after the processor is gone.
    ScopedSettingsFolder settings;
    VerlanoAudioProcessor processor;
};

struct PlacedChild
{
    const char* name;
    juce::Component* child;
    // In the panel's own 1024 x 432 layout, which stays the same at every window scale because the
    // panel is only transformed.
    juce::Rectangle<int> bounds;
};

TEST_F (MainPanel, PlacesEveryChildAtItsPlace)
{
    OpenEditor editor (processor);
    auto& p = editor.panel();

    // The row number is also the expected child index, so moving a row means changing the stacking
    // order. Each speed knob shares its rectangle with its sync counterpart, as the two take turns
    // being visible.
    const PlacedChild children[] = {
        { "lfoSpeedKnob", &p.lfoSpeedKnob, { 35, 53, 90, 90 } },
        { "lfoSyncSpeedKnob", &p.lfoSyncSpeedKnob, { 35, 53, 90, 90 } },
        { "lfoShapeKnob", &p.lfoShapeKnob, { 35, 180, 90, 90 } },
        { "lfoWidthKnob", &p.lfoWidthKnob, { 35, 307, 90, 90 } },
        { "rndSpeedKnob", &p.rndSpeedKnob, { 192, 53, 90, 90 } },
        { "rndSyncSpeedKnob", &p.rndSyncSpeedKnob, { 192, 53, 90, 90 } },
        { "rndShapeKnob", &p.rndShapeKnob, { 192, 180, 90, 90 } },
        { "rndEnvToKnob", &p.rndEnvToKnob, { 192, 307, 90, 90 } },
        { "envSpeedKnob", &p.envSpeedKnob, { 350, 53, 90, 90 } },
        { "envSensitivityKnob", &p.envSensitivityKnob, { 350, 180, 90, 90 } },
        { "tonePolarimixKnob", &p.tonePolarimixKnob, { 508, 53, 90, 90 } },
        { "toneStagesKnob", &p.toneStagesKnob, { 508, 180, 90, 90 } },
        { "modLfoKnob", &p.modLfoKnob, { 350, 320, 90, 90 } },
        { "modRndKnob", &p.modRndKnob, { 508, 320, 90, 90 } },
        { "mainFrequencyKnob", &p.mainFrequencyKnob, { 668, 70, 144, 144 } },
        { "mainFeedbackKnob", &p.mainFeedbackKnob, { 847, 70, 144, 144 } },
        { "lfoLed", &p.lfoLed, { 35, 14, 15, 15 } },
        { "rndLed", &p.rndLed, { 189, 14, 15, 15 } },
        { "envLed", &p.envLed, { 348, 14, 15, 15 } },
        { "levelLed", &p.levelLed, { 656, 14, 15, 15 } },
        { "vButton", &p.vButton, { 814, 403, 25, 11 } },
        { "hiddenPanel", &p.hiddenPanel, { 630, 226, 394, 206 } },
        { "logoButton", &p.logoButton, { 988, 12, 25, 20 } },
        { "infoPanel", &p.infoPanel, { 0, 0, 1024, 432 } },
    };

    // Back to front: the expansion panel lies over the knobs, the lamps and its own chevron,
    // the overlay over everything.
    ASSERT_EQ (p.getNumChildComponents(), static_cast<int> (std::size (children)));

    for (size_t i = 0; i < std::size (children); ++i)
    {
        SCOPED_TRACE (children[i].name);
        EXPECT_EQ (children[i].child->getBounds(), children[i].bounds);
        EXPECT_EQ (p.getChildComponent (static_cast<int> (i)), children[i].child);
    }
}

TEST_F (MainPanel, OpensWithThePanelsHiddenAndTheLampsUnlit)
{
    // A level well above zero, stored before opening, shows that the lamps start unlit whatever
    // the processor reports; they take over values only once the timer runs.
    processor.levelMeterValue.store (0.9f);

    OpenEditor editor (processor);
    auto& p = editor.panel();

    EXPECT_FALSE (p.hiddenPanel.isVisible());
    EXPECT_FALSE (p.infoPanel.isVisible());

    for (auto* led : { &p.lfoLed, &p.rndLed, &p.envLed, &p.levelLed })
    {
        EXPECT_TRUE (led->isVisible());
        EXPECT_EQ (led->level, 0.0f);
        EXPECT_EQ (led->onColour, juce::Colour (0xFFFF4A51));
        EXPECT_EQ (led->ringColour, juce::Colour (0xFFE2C8A0));
        EXPECT_EQ (led->offColour, juce::Colour (0xFF323232));
        EXPECT_EQ (led->ringWidth, 5.0f);
    }

    EXPECT_TRUE (p.isTimerRunning());
    // Milliseconds, so the lamps are refreshed about 30 times a second.
    EXPECT_EQ (p.getTimerInterval(), 33);
}

//==============================================================================
struct LampCase
{
    float displayValue;
    float level;
};

TEST_F (MainPanel, LampsFollowTheDisplayValuesLimitedToZeroToOne)
{
    OpenEditor editor (processor);
    auto& p = editor.panel();

    // Covers values inside the range, at both ends and beyond them. NaN needs its own row because
    // it fails every ordered comparison, so a plain limit could let it through; it has to come out
    // as 0.
    const LampCase cases[] = {
        { 0.25f, 0.25f },
        { 1.0f, 1.0f },
        { 1.7f, 1.0f },
        { -0.5f, 0.0f },
        { 0.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 1.0f },
        { 0.5f, 0.5f },
    };

    // Paired by index with the lamps below: the lamp at position n must show the value at position
    // n, so both arrays have to keep the same order.
    std::atomic<float>* values[] = { &processor.lfoMeterValue, &processor.rndMeterValue,
                                     &processor.envMeterValue, &processor.levelMeterValue };
    solvik::gui::MeterLED* lamps[] = { &p.lfoLed, &p.rndLed, &p.envLed, &p.levelLed };

    // Each lamp gets a different row at a time, so a lamp wired to the wrong value shows.
    for (size_t row = 0; row < std::size (cases); ++row)
    {
        // The modulo wraps past the end of the table. In row 6 the four lamps take cases 6, 7, 0
        // and 1, so the expected levels are 1.0, 0.5, 0.25 and 1.0.
        for (size_t lamp = 0; lamp < 4; ++lamp)
            values[lamp]->store (cases[(row + lamp) % std::size (cases)].displayValue);

        // All four lamps must match in the same poll. The limit of two seconds leaves room for
        // about sixty timer ticks, and a level that never arrives ends the wait with false.
        const auto arrived = pumpUntil ([&]
        {
            for (size_t lamp = 0; lamp < 4; ++lamp)
                if (lamps[lamp]->level != cases[(row + lamp) % std::size (cases)].level)
                    return false;

            return true;
        }, 2000);

        EXPECT_TRUE (arrived) << "row " << row << ": levels " << p.lfoLed.level << ", " << p.rndLed.level
                              << ", " << p.envLed.level << ", " << p.levelLed.level;
    }
}

//==============================================================================
TEST_F (MainPanel, MouseTurnsAKnobAndTheHostIsTold)
{
    OpenEditor editor (processor, OpenEditor::Place::onDesktop);
    auto& knob = editor.panel().mainFrequencyKnob;
    auto& frequency = parameter (processor, "MAINFrequency");
    const auto before = frequency.getValue();

    // Created after the editor, so nothing that opening may send to the host is counted.
    HostRecorder host (processor);
    Mouse mouse (editor.window());
    const auto centre = knob.getLocalBounds().toFloat().getCentre();
    mouse.drag (knob, centre, centre.translated (0.0f, -60.0f));

    EXPECT_GT (frequency.getValue(), before);
    // The knob works in the parameter's real units while the parameter keeps 0 to 1, so the value
    // is converted before comparing.
    EXPECT_EQ (knob.getValue(), frequency.convertFrom0to1 (frequency.getValue()));
    EXPECT_TRUE (host.sawChangeOf (frequency));
    // The drag moves in many small steps, yet the host must see it as one gesture: begun on the
    // press, ended on the release.
    EXPECT_EQ (host.gestureBegins, 1);
    EXPECT_EQ (host.gestureEnds, 1);

    for (const auto& change : host.changes)
        EXPECT_EQ (change.parameterIndex, frequency.getParameterIndex());
}

TEST_F (MainPanel, MouseTurnsAChoiceKnobThroughItsEntries)
{
    OpenEditor editor (processor, OpenEditor::Place::onDesktop);
    auto& knob = editor.panel().toneStagesKnob;
    auto& stages = parameter (processor, "TONEStages");

    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "6 :6");

    Mouse mouse (editor.window());
    const auto centre = knob.getLocalBounds().toFloat().getCentre();
    // Far more than the knob's own 90 pixels, to be sure of reaching the lowest entry. The pointer
    // leaves the knob, and even the window, but JUCE keeps sending a drag to the component that
    // was pressed.
    mouse.drag (knob, centre, centre.translated (0.0f, 400.0f));

    // Normalised 0 is the first entry, so the parameter's text and the knob's text must both be
    // the first one.
    EXPECT_EQ (stages.getValue(), 0.0f);
    EXPECT_EQ (stages.getCurrentValueAsText(), "4 :2");
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "4 :2");
}

TEST_F (MainPanel, MouseWorksAtHalfScale)
{
    settings.writeScaleText ("0.5");
    OpenEditor editor (processor, OpenEditor::Place::onDesktop);
    Mouse mouse (editor.window());
    auto& p = editor.panel();

    // Without the half-size window the clicks below would prove nothing about scaled hit-testing,
    // so the test stops here.
    ASSERT_EQ (editor.window().getWidth(), 512);

    // The fader used next lies on the expansion panel, which is hidden after opening, so it has to
    // be shown first.
    mouse.click (p.vButton);
    EXPECT_TRUE (p.hiddenPanel.isVisible());

    auto& input = parameter (processor, "INPUTLevel");
    auto& fader = p.hiddenPanel.inputLevelFader;
    // Both points are in the fader's unscaled coordinates; the mouse helper converts them to the
    // screen. Releasing at y = 0, the fader's top edge, must give the full value.
    mouse.drag (fader, fader.getLocalBounds().toFloat().getCentre(), { 9.0f, 0.0f });
    EXPECT_EQ (input.getValue(), 1.0f);

    mouse.click (p.logoButton);
    EXPECT_TRUE (p.infoPanel.isVisible());
}

//==============================================================================
TEST_F (MainPanel, MouseOnTheLogoShowsTheOverlayAndAClickOnItHidesIt)
{
    OpenEditor editor (processor, OpenEditor::Place::onDesktop);
    Mouse mouse (editor.window());
    auto& p = editor.panel();
    HostRecorder host (processor);

    mouse.click (p.logoButton);
    ASSERT_TRUE (p.infoPanel.isVisible());

    // The overlay is the front-most child, so the logo's place now belongs to it too.
    EXPECT_TRUE (p.infoPanel.isParentOf (p.getComponentAt (p.logoButton.getBounds().getCentre())));

    // A click on one of its texts leaves it open; one anywhere else closes it.
    mouse.click (p.infoPanel.productLabel, juce::Point<float> (2.0f, 2.0f));
    EXPECT_TRUE (p.infoPanel.isVisible());

    // A point in the overlay's own coordinates, away from its texts, so the overlay itself gets
    // the click.
    mouse.click (p.infoPanel, juce::Point<float> (500.0f, 200.0f));
    EXPECT_FALSE (p.infoPanel.isVisible());

    // Showing and hiding the overlay is a matter of the window alone: no parameter may change and
    // no gesture may start.
    EXPECT_TRUE (host.isEmpty());
}

TEST_F (MainPanel, TheOverlayShowsTheProductTextsInTheEmbeddedFont)
{
    OpenEditor editor (processor);
    auto& overlay = editor.panel().infoPanel;

    EXPECT_EQ (overlay.productLabel.getText(), "Verlano - Orbinalia");
    EXPECT_EQ (overlay.versionLabel.getText(), "1.1.0");
    EXPECT_EQ (overlay.websiteLabel.getText(), "https://solvik.example");
    EXPECT_EQ (overlay.emailLabel.getText(), "support@solvik.example");

    const auto build = overlay.buildLabel.getText();
    // Only the form of the build text is fixed here: seven lower-case hexadecimal digits.
    EXPECT_EQ (build.length(), 7);
    EXPECT_TRUE (build.containsOnly ("0123456789abcdef")) << build;

    ASSERT_NE (overlay.font, nullptr);
    EXPECT_EQ (overlay.font->getTypefaceName(), "Nunito");
    EXPECT_TRUE (overlay.font->isBold());
    EXPECT_EQ (overlay.font->getHeight(), 19.0f);
    EXPECT_EQ (overlay.font->getExtraKerningFactor(), 0.04f);

    for (auto* label : { &overlay.productLabel, &overlay.versionLabel, &overlay.buildLabel,
                         &overlay.websiteLabel, &overlay.emailLabel })
    {
        EXPECT_TRUE (label->isVisible());
        EXPECT_EQ (label->getParentComponent(), &overlay);
        EXPECT_EQ (label->getFont().getTypefaceName(), "Nunito");
    }

    EXPECT_NE (overlay.artwork, nullptr);
    // Compared by address: the overlay must use the very object the panel owns, not another one of
    // the same type.
    EXPECT_EQ (&overlay.getLookAndFeel(), &editor.panel().infoPanelLookAndFeel);
}

// Returns the content area of a composite drawing. A null pointer or a drawing of another type
// gives an empty rectangle, which matches no expected view box and so fails the comparison.
juce::Rectangle<float> viewBoxOf (const juce::Drawable* drawing)
{
    if (auto* composite = dynamic_cast<const juce::DrawableComposite*> (drawing))
        return composite->getContentArea();

    return {};
}

TEST_F (MainPanel, HoldsEveryDrawingAtItsViewBox)
{
    OpenEditor editor (processor);
    auto& p = editor.panel();

    struct Drawing
    {
        const char* name;
        const juce::Drawable* drawing;
        juce::Rectangle<float> viewBox;
    };

    // The knob drawings match the sizes of their controls, 90 and 144 pixels. The main panel's
    // drawing is 437 high although the panel is 432, so it is squeezed a little when drawn.
    const Drawing drawings[] = {
        { "main panel", p.background.get(), { 0, 0, 1024, 437 } },
        { "knob", p.knobLookAndFeel.knobDrawable.get(), { 0, 0, 90, 90 } },
        { "large knob", p.largeKnobLookAndFeel.knobDrawable.get(), { 0, 0, 144, 144 } },
        { "small knob", p.hiddenPanel.smallKnobLookAndFeel.knobDrawable.get(), { 0, 0, 36, 36 } },
        { "logo", p.logoButtonLookAndFeel.normalDrawable.get(), { 0, 0, 23, 19 } },
        { "logo hover", p.logoButtonLookAndFeel.hoverDrawable.get(), { 0, 0, 23, 19 } },
        { "overlay", p.infoPanel.artwork.get(), { 0, 0, 770, 531 } },
    };

    for (const auto& d : drawings)
    {
        SCOPED_TRACE (d.name);
        ASSERT_NE (d.drawing, nullptr);
        EXPECT_EQ (viewBoxOf (d.drawing), d.viewBox);
    }
}

// The backgrounds are stretched from their drawn extent, not their view box, onto the panels:
// only artwork that reaches every edge of its view box lines up with the controls' places.
TEST_F (MainPanel, BackgroundArtworkSpansItsWholeViewBox)
{
    OpenEditor editor (processor);

    const auto mainBounds = editor.panel().background->getDrawableBounds();
    EXPECT_NEAR (mainBounds.getX(), 0.0f, 0.5f);
    EXPECT_NEAR (mainBounds.getY(), 0.0f, 0.5f);
    EXPECT_NEAR (mainBounds.getRight(), 1024.0f, 0.5f);
    EXPECT_NEAR (mainBounds.getBottom(), 437.0f, 0.5f);

    auto& hidden = editor.hiddenPanel();
    hidden.setVisible (true);
    // Paints the expansion panel once before its background is examined, so that a drawing
    // prepared only when painting is there as well. The panel is made visible first because it
    // opens hidden.
    auto image = hidden.createComponentSnapshot (hidden.getLocalBounds());
    ASSERT_NE (hidden.background, nullptr);

    const auto hiddenBounds = hidden.background->getDrawableBounds();
    EXPECT_NEAR (hiddenBounds.getX(), 0.0f, 0.5f);
    EXPECT_NEAR (hiddenBounds.getY(), 0.0f, 0.5f);
    // The artwork is 392 wide while the panel is 394, so this is the drawing's own edge and not
    // the panel's.
    EXPECT_NEAR (hiddenBounds.getRight(), 392.0f, 0.5f);
    EXPECT_NEAR (hiddenBounds.getBottom(), 206.0f, 0.5f);
}
} // namespace
