// The optimisation left the preparation alone, so the model compiles the plug-in's own
// definitions for its class: inside this namespace they name the model's processor, channels and
// oscillators. Everything the included file includes is included here first, outside it.
#include "processor/VerlanoAudioProcessor.h"
#include "reference/processor/VerlanoAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace reference
{
#include "processor/Preparation.cpp"
} // namespace reference
