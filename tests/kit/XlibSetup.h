#pragma once

// Makes Xlib safe for JUCE's threads and stops it ending the process on a harmless protocol
// error: the test display has no window manager, so some of JUCE's requests fail. Call first.
void prepareXlibForTests();
