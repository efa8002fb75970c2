/*
 * Zeroes the work buffers by raw bytes, which for IEEE floats is 0.0f. Each sizeof sees a true
 * member array rather than a pointer, so both channels of the two-channel buffers are covered.
 */
#include "tests/reference/processor/BlockWorkBuffers.h"

#include <cstring>

namespace reference
{
void BlockWorkBuffers::clear() noexcept
{
    std::memset (heldInput, 0, sizeof (heldInput));
    std::memset (lfoSignal, 0, sizeof (lfoSignal));
    std::memset (rndSignal, 0, sizeof (rndSignal));
    std::memset (envelopeSignal, 0, sizeof (envelopeSignal));
    std::memset (rndRateOffset, 0, sizeof (rndRateOffset));
    std::memset (rndDepth, 0, sizeof (rndDepth));
    std::memset (lfoDrive, 0, sizeof (lfoDrive));
    std::memset (lfoDisplay, 0, sizeof (lfoDisplay));
    std::memset (rndDisplay, 0, sizeof (rndDisplay));
    std::memset (envDisplay, 0, sizeof (envDisplay));
    std::memset (levelSignal, 0, sizeof (levelSignal));
}
} // namespace reference
