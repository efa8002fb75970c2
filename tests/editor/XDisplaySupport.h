#pragma once

// Xlib set-up for tests that open real windows. Kept apart from the framework's headers,
// whose names clash with Xlib's macros.
namespace XDisplaySupport
{
// Call before the framework opens its display: makes Xlib thread-safe and installs an error
// handler that ignores errors. A server without a window manager (Xvfb) answers some of the
// framework's requests with harmless errors, and Xlib's default handler ends the process.
void prepareXlib();

// True when an X display can be opened.
bool isDisplayAvailable();
} // namespace XDisplaySupport
