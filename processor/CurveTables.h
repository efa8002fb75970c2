#pragma once

#include <array>

// A parameter curve: entry i is the mapped value at parameter value i / 100. Read it with
// lookupCurve.
using CurveTable = std::array<float, 101>;

extern const CurveTable lfoSpeedCurve;    // "LFOSpeed" to the LFO rate in Hz
extern const CurveTable rndSpeedCurve;    // "RNDSpeed" to the random rate in Hz
extern const CurveTable lfoShapeCurve;    // "LFOShape" to the LFO shaping drive
extern const CurveTable rndShapeCurve;    // "RNDShape" to the random smoothing cutoff in Hz
extern const CurveTable envSpeedCurve;    // "ENVSpeed" to the envelope time in seconds
extern const CurveTable polarimixCurve;   // "TONEPolarimix" to the wet mix
extern const CurveTable modLfoCurve;      // "MODLfo" to the LFO weight
extern const CurveTable modRndCurve;      // "MODRnd" to the random weight
extern const CurveTable inputLevelCurve;  // "INPUTLevel" to a linear gain
extern const CurveTable outputLevelCurve; // "OUTPUTLevel" to a linear gain
extern const CurveTable frequencyCurve;   // the sweep position 0..1 to the phaser frequency in Hz
