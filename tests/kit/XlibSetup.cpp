#include "tests/kit/XlibSetup.h"

// Kept apart from every JUCE include: Xlib's macros clash with JUCE's names.
#include <X11/Xlib.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void prepareXlibForTests()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}
