#pragma once

// The window scale read back from the settings file, limited to what the window supports.
// A damaged or hand-edited value cannot give a window of degenerate size: values below 0.5
// (zero and negative ones included) read as 0.5, values above 1 as 1, and a value that is not
// a number as 1, the scale used when nothing is stored.
double limitStoredScale (double storedScale) noexcept;
