#pragma once

#include <vector>

// The engine's short sounds, synthesised as 44,100 Hz samples.
namespace Tones {

// Stereo: a short, bright blip of about 0.29 seconds.
std::vector<float> beep();
// Stereo: a rising four-note jingle of about 2.48 seconds.
std::vector<float> jingle();
// Mono: a typing click of about 0.05 seconds, a burst of decaying noise.
std::vector<float> typeClick();

}  // namespace Tones
