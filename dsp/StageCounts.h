#pragma once

#include <cstdint>

// 2, 4, 6 or 8: the stage count a phaser channel's stage selector picks (0, 1, 2, anything else).
constexpr int32_t stageCountOf (int32_t stageSelector) noexcept
{
    switch (stageSelector)
    {
        case 0:  return 2;
        case 1:  return 4;
        case 2:  return 6;
        default: return 8;
    }
}

// K in the stretch 2^(-K t) and 2^(K t) of the first two stage coefficients: the stage count,
// except 1 (not 2) for two stages.
constexpr int stretchExponentOf (int stageCount) noexcept
{
    return stageCount == 2 ? 1 : stageCount;
}
