/*
 * Prepares Xlib once per process and probes the display, with stubs off Linux.
 */
#include "tools/host/X11Setup.h"

#if defined(__linux__)

   #include <X11/Xlib.h>

namespace
{
int ignoreError (Display*, XErrorEvent*)
{
    // Xlib ignores the returned value.
    return 0;
}
} // namespace

void X11Setup::prepareForWindows()
{
    // The static's initialiser runs once, even under concurrent calls; XInitThreads has to precede
    // other Xlib calls.
    static const bool done = []
    {
        XInitThreads();
        XSetErrorHandler (ignoreError);
        return true;
    }();

    (void) done;
}

bool X11Setup::canOpenDisplay()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XCloseDisplay (display);
    return true;
}

#else

void X11Setup::prepareForWindows()
{
}

bool X11Setup::canOpenDisplay()
{
    return true;
}

#endif
