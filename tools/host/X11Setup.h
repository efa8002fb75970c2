#pragma once

// Xlib set-up a console host needs before a plug-in opens windows; does nothing off Linux.
namespace X11Setup
{
// Makes Xlib thread-safe (the plug-in's own framework copy talks to the display from its own
// threads) and replaces Xlib's fatal default error handler with one that ignores errors: with
// no window manager, as under Xvfb, harmless errors such as BadAtom would end the process.
void prepareForWindows();

// Whether a connection to the X display (DISPLAY) can be made; true off Linux. Call after
// prepareForWindows().
bool canOpenDisplay();
} // namespace X11Setup
