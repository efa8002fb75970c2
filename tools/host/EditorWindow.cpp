/*
 * Puts a plug-in's editor in a native window and pumps the message loop until the window is closed
 * or the time is up. A separate display check lets the program fail with a readable message before
 * any plug-in is loaded.
 */
#include "tools/host/EditorWindow.h"

#include "tools/host/HostError.h"
#include "tools/host/X11Setup.h"

#include <iostream>

namespace
{
class Window : public juce::DocumentWindow
{
public:
    Window (const juce::String& title, juce::AudioProcessorEditor* editor)
        : DocumentWindow (title, juce::Colours::darkgrey, DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (true);
        // The window does not own the editor; show() does. Passing true makes the window take the
        // editor's size, which the centring below relies on.
        setContentNonOwned (editor, true);
        setResizable (editor->isResizable(), false);
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    // Raises a flag and destroys nothing; the loop in show() sees it after its current 20 ms
    // slice.
    void closeButtonPressed() override { closed = true; }

    bool closed = false;
};
} // namespace

void EditorWindow::show (juce::AudioPluginInstance& instance, double seconds)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.hasEditor() ? instance.createEditorIfNeeded() : nullptr);

    if (editor == nullptr)
        throw HostError (ExitCode::refused, "the plug-in has no editor");

    Window window (instance.getName(), editor.get());
    const auto start = juce::Time::getMillisecondCounterHiRes();

    // With 0 or less the time test is never reached. With 3 seconds the loop ends at the first
    // check after 3000 ms.
    while (! window.closed && (seconds <= 0.0 || juce::Time::getMillisecondCounterHiRes() - start < seconds * 1000.0))
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // The size it ended at, after any resizing the plug-in did once it was on screen.
    std::cout << "editor: " << editor->getWidth() << " x " << editor->getHeight() << std::endl;
    // Detaches the editor while both objects still exist.
    window.clearContentComponent();
}

void EditorWindow::requireDisplay()
{
    if (X11Setup::canOpenDisplay())
        return;

    const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    throw HostError (ExitCode::usage, "--show-editor needs a display, and "
                                          + (display.isEmpty() ? juce::String ("DISPLAY is not set")
                                                               : "display '" + display + "' cannot be opened")
                                          + "; xvfb-run provides a virtual one (xvfb-run -a verlano-host ...)");
}
