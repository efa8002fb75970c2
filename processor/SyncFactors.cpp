#include "processor/SyncFactors.h"

// "8", "4", "2", "1", "1/2d", "1/1t", "1/2", "1/4d", "1/2t", "1/4", "1/8d", "1/4t", "1/8",
// "1/16d", "1/8t", "1/16", "1/16t". The thirds are the six-decimal values, not 1/3 itself.
constexpr SyncFactorTable lfoSyncFactors {{
    0.03125f, 0.0625f, 0.125f, 0.25f, 0.333333f, 0.375f, 0.5f, 0.666667f, 0.75f,
    1.0f, 1.333333f, 1.5f, 2.0f, 2.666667f, 3.0f, 4.0f, 6.0f
}};

constexpr SyncFactorTable rndSyncFactors = lfoSyncFactors;
