#pragma once

// Sound in the engine tests plays silently on the application's clock, so a manual clock drives
// channel positions and ends: OpenAL gets a wave driver without an output file, which it refuses
// to open. Takes effect only before the process's first OpenAL call, so every fixture that plays
// sound calls it first.

#include "../platform/sound/WaveOutput.h"

inline void useSilentAudio() {
    static const bool configured = [] {
        wave_output::configure("");
        return true;
    }();
    (void)configured;
}
