#pragma once

// The "everything moving" settings that the benchmark measures and the match test renders, so
// that the two always mean the same load: the random generator bouncing, fast, wide and deep,
// a faster LFO, a sensitive envelope, strong feedback and some stretch.
struct ParameterSetting
{
    const char* parameterID;
    float value;
};

inline constexpr ParameterSetting everythingMovingSettings[] = {
    { "RNDBounce", 1.0f },
    { "RNDSpeed", 0.7f },
    { "RNDWidth", 0.5f },
    { "MODRnd", 0.6f },
    { "LFOSpeed", 0.6f },
    { "ENVSensitivity", 0.7f },
    { "MAINFeedback", 0.75f },
    { "TONEStretch", 0.3f },
};
