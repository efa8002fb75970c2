#pragma once

#include "dsp/MaxBlockSize.h"

// The per-chunk work buffers of one processBlock call, at the internal rate. Two-channel
// buffers are indexed 0 = left, 1 = right. Lives on the audio thread's stack, uncleared: every
// step of a chunk of n samples writes the first n values of a buffer before any step reads
// them, and reads nothing beyond, so a block costs what its length needs and no more.
struct BlockWorkBuffers
{
    float heldInput[2][maxBlockSize];    // the held input, then the finished output
    float lfoSignal[2][maxBlockSize];    // the LFO, then the sweep, last the phaser frequency in Hz
    float rndSignal[2][maxBlockSize];    // the random modulation
    float rndFrequency[2][maxBlockSize]; // the free random rate with the envelope's share
    float envelopeSignal[maxBlockSize];  // the envelope's share of the random depth
    float rndRateOffset[maxBlockSize];   // the envelope's share of the random rate in Hz
    float rndDepth[maxBlockSize];
    float lfoDrive[maxBlockSize];
    float lfoDisplay[maxBlockSize];
    float rndDisplay[maxBlockSize];
    float envDisplay[maxBlockSize];      // the envelope after the optional flip
    float levelSignal[maxBlockSize];
};
