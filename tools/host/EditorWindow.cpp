/*
 * Opens the editor in a window and runs the message loop here until the window is closed or the
 * time is up, then prints the final size. The caller waits meanwhile.
 */
#include "tools/host/EditorWindow.h"

#include "tools/host/HostError.h"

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
        // The window does not own the editor; it only takes its size from it.
        setContentNonOwned (editor, true);
        setResizable (editor->isResizable(), false);
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    // Only sets a flag, which the loop in show() reads after each slice.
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

    // Events are handled in slices of 20 ms, so closing or timing out takes effect at the end of a
    // slice.
    while (! window.closed && (seconds <= 0.0 || juce::Time::getMillisecondCounterHiRes() - start < seconds * 1000.0))
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // The size it ended at, after any resizing the plug-in did once it was on screen.
    std::cout << "editor: " << editor->getWidth() << " x " << editor->getHeight() << std::endl;
    // Detaches the editor before both are destroyed.
    window.clearContentComponent();
}
