#pragma once

#include <vector>

#include "Composer.h"

// A small synthesiser that plays a composition. Both tracks last exactly the song's length.
namespace synth {

constexpr int kRate = 44100;

// Drums, bass and chords, interleaved stereo.
std::vector<float> instrumental(const Composition& song);

// The melody notes of one singer as a sung line, mono; `octave` shifts the voice (+1 higher).
std::vector<float> voice(const Composition& song, bool player, int octave);

}  // namespace synth
