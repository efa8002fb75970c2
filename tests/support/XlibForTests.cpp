/*
 * Readies Xlib for tests that open windows and probes for a display.
 */
#include "tests/support/XlibForTests.h"

#include <X11/Xlib.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

namespace XlibForTests
{
void prepare()
{
    // Has to precede the other Xlib calls.
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}

bool isDisplayAvailable()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XCloseDisplay (display);
    return true;
}
} // namespace XlibForTests
