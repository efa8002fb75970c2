#pragma once

#include <array>

// Cycles per beat (quarter note) of each tempo division, in the order of the sync choices.
using SyncFactorTable = std::array<float, 17>;

extern const SyncFactorTable lfoSyncFactors;
extern const SyncFactorTable rndSyncFactors;
