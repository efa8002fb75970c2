#pragma once

#include <array>
#include <cstdint>

// One "TONEStages" choice: the phaser channel's stage selector (1: 4 stages, 2: 6, 3: 8) and
// the weight of each stage output in the averaged tap.
struct StageConfiguration
{
    int32_t stageSelector;
    float tapWeights[8];
};

inline constexpr int numStageConfigurations = 17;

// In choice order; only even-numbered stages are ever tapped.
extern const std::array<StageConfiguration, numStageConfigurations> stageTable;
