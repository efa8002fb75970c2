#pragma once

// Xlib set-up for tests that open real windows. Kept apart from the framework's headers,
// whose names clash with Xlib's macros.
namespace XlibForTests
{
// Call before the framework opens its display: makes Xlib safe for the framework's threads and
// installs an error handler that ignores errors. A server without a window manager (Xvfb)
// answers some of the framework's requests with harmless errors, and Xlib's default handler
// would end the process.
void prepare();

// True when an X display can be opened.
bool isDisplayAvailable();
} // namespace XlibForTests
