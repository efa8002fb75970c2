#pragma once

// What processBlock works out once per block for its chunks: switches, tempo rates and the host
// position it derives the synced phases from.
struct BlockSettings
{
    bool lfoSync = false;
    bool rndSync = false;
    bool envFlip = false;
    bool rndWave = false;

    float lfoFactor = 0.0f; // cycles per beat of the chosen divisions
    float rndFactor = 0.0f;

    float lfoFreeRateHz = 0.0f; // the generators' rates from their speed parameters
    float rndFreeRateHz = 0.0f;

    float lfoTempoRateHz = 0.0f;
    float rndTempoRateHz = 0.0f;
    float lfoTempoPhase = 0.0f; // before wrapping; rewritten for each chunk while the host plays
    float rndTempoPhase = 0.0f;
    bool hostIsPlaying = false;
    bool rndStopped = false;

    // The synced phases follow the host only while it plays and reports where it is.
    bool hasPpqPosition = false;
    double ppqPosition = 0.0;        // at the block's first sample
    double quarterNotesPerSample = 0.0; // at the host rate
};
