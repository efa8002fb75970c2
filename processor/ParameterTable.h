#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The kinds of parameter the layout makes: a value of 0..1 in steps of 0.01, a choice of one of
// the 17 note divisions or of the 17 stage configurations, or a switch.
enum class ParameterKind
{
    continuous,
    syncDivision,
    stageConfiguration,
    toggle
};

struct ParameterDescription
{
    std::string_view id;
    std::string_view name;
    ParameterKind kind;
    float defaultValue; // a choice's default index; a switch is off by default
};

// Every parameter in the order the layout creates them, which is the order the host sees. The
// layout is made from it; the block driver and the editor take their IDs from it.
inline constexpr std::array<ParameterDescription, 25> parameterTable { {
    { "LFOSpeed", "LFO Speed", ParameterKind::continuous, 0.2f },
    { "LFOSyncSpeed", "LFO Sync Speed", ParameterKind::syncDivision, 6.0f },
    { "LFOShape", "LFO Shape", ParameterKind::continuous, 0.5f },
    { "LFOWidth", "LFO Width", ParameterKind::continuous, 0.5f },
    { "RNDSpeed", "RND Speed", ParameterKind::continuous, 0.5f },
    { "RNDSyncSpeed", "RND Sync Speed", ParameterKind::syncDivision, 6.0f },
    { "RNDShape", "RND Shape", ParameterKind::continuous, 0.8f },
    { "RNDEnvTo", "RND Env To", ParameterKind::continuous, 0.5f },
    { "ENVSpeed", "ENV Speed", ParameterKind::continuous, 0.5f },
    { "ENVSensitivity", "ENV Sensitivity", ParameterKind::continuous, 0.0f },
    { "TONEPolarimix", "TONE Polarimix", ParameterKind::continuous, 0.85f },
    { "TONEStages", "TONE Stages", ParameterKind::stageConfiguration, 10.0f },
    { "MODLfo", "MOD Lfo", ParameterKind::continuous, 0.5f },
    { "MODRnd", "MOD Rnd", ParameterKind::continuous, 0.25f },
    { "MAINFrequency", "MAIN Frequency", ParameterKind::continuous, 0.5f },
    { "MAINFeedback", "MAIN Feedback", ParameterKind::continuous, 0.5f },
    { "INPUTLevel", "INPUT Level", ParameterKind::continuous, 0.68f },
    { "OUTPUTLevel", "OUTPUT Level", ParameterKind::continuous, 0.68f },
    { "TONEStretch", "TONE Stretch", ParameterKind::continuous, 0.0f },
    { "RNDWidth", "RND Width", ParameterKind::continuous, 0.0f },
    { "LFOSync", "LFO Sync", ParameterKind::toggle, 0.0f },
    { "RNDSync", "RND Sync", ParameterKind::toggle, 0.0f },
    { "RNDBounce", "RND Bounce", ParameterKind::toggle, 0.0f },
    { "ENVFlip", "ENV Flip", ParameterKind::toggle, 0.0f },
    { "RNDWave", "RND Wave", ParameterKind::toggle, 0.0f },
} };

// Where a parameter stands in the table. Meant for compile time, where an ID that is not in the
// table does not compile.
consteval std::size_t parameterIndex (std::string_view id)
{
    for (std::size_t i = 0; i < parameterTable.size(); ++i)
        if (parameterTable[i].id == id)
            return i;

    throw "not a parameter ID";
}

// The table's own text of an ID, checked as parameterIndex checks it: parameterId ("MAINFeedback").
consteval const char* parameterId (std::string_view id)
{
    return parameterTable[parameterIndex (id)].id.data();
}
