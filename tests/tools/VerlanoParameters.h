/*
 * Holds the expected parameter list as compile-time tables. A row's place in the main table is the
 * parameter's place in the host's order, so inserting or moving a row shifts what is expected of
 * the rows after it. The two lists of texts belong to the rows with 17 steps.
 */
#pragma once

#include <array>

// The parameters a host must see, in the order it must see them, with the texts the plug-in
// shows for their defaults; the wrapper's own bypass comes last.
namespace VerlanoParameters
{
struct Expected
{
    const char* id;
    const char* name;
    const char* defaultText;
    // Counts values, not the intervals between them: a switch has 2.
    int numSteps; // 0 for the continuous ones
};

// Leaves out the bypass, so the table has 25 + 1 = 26 rows. Raise it with each new row: a surplus
// row does not compile, and a missing one leaves null pointers at the end.
inline constexpr int numOwn = 25;

inline constexpr std::array<Expected, numOwn + 1> all { {
    { "LFOSpeed", "LFO Speed", "0.20", 0 },
    { "LFOSyncSpeed", "LFO Sync Speed", "1/2", 17 },
    { "LFOShape", "LFO Shape", "0.50", 0 },
    { "LFOWidth", "LFO Width", "0.50", 0 },
    { "RNDSpeed", "RND Speed", "0.50", 0 },
    { "RNDSyncSpeed", "RND Sync Speed", "1/2", 17 },
    { "RNDShape", "RND Shape", "0.80", 0 },
    { "RNDEnvTo", "RND Env To", "0.50", 0 },
    { "ENVSpeed", "ENV Speed", "0.50", 0 },
    { "ENVSensitivity", "ENV Sensitivity", "0.00", 0 },
    { "TONEPolarimix", "TONE Polarimix", "0.85", 0 },
    { "TONEStages", "TONE Stages", "6 :6", 17 },
    { "MODLfo", "MOD Lfo", "0.50", 0 },
    { "MODRnd", "MOD Rnd", "0.25", 0 },
    { "MAINFrequency", "MAIN Frequency", "0.50", 0 },
    { "MAINFeedback", "MAIN Feedback", "0.50", 0 },
    { "INPUTLevel", "INPUT Level", "0.68", 0 },
    { "OUTPUTLevel", "OUTPUT Level", "0.68", 0 },
    { "TONEStretch", "TONE Stretch", "0.00", 0 },
    { "RNDWidth", "RND Width", "0.00", 0 },
    { "LFOSync", "LFO Sync", "Off", 2 },
    { "RNDSync", "RND Sync", "Off", 2 },
    { "RNDBounce", "RND Bounce", "Off", 2 },
    { "ENVFlip", "ENV Flip", "Off", 2 },
    { "RNDWave", "RND Wave", "Off", 2 },
    { "byps", "Bypass", "Off", 2 },
} };

// Entry 6, counted from 0, is the "1/2" that both sync speeds show by default.
inline constexpr std::array<const char*, 17> syncDivisions {
    "8", "4", "2", "1", "1/2d", "1/1t", "1/2", "1/4d", "1/2t", "1/4", "1/8d", "1/4t", "1/8", "1/16d", "1/8t", "1/16", "1/16t"
};

// Entry 10, counted from 0, is the "6 :6" that TONEStages shows by default.
inline constexpr std::array<const char*, 17> stageConfigurations {
    "4 :2", "6 :2", "8 :2", "6 :2 + 4", "8 :2 + 4", "4 :4", "6 :4", "8 :4", "8 :2 + 6",
    "6 :4 + 6", "6 :6", "8 :6", "8 :6 + 8", "8 :2 + 4 + 8", "8 :2 + 6 + 8", "8 :2 + 4 + 6 + 8", "8 :8"
};
} // namespace VerlanoParameters
