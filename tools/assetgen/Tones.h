#pragma once

#include <vector>

// The engine's two short sounds, synthesised as stereo 44,100 Hz samples.
namespace Tones {

// A short, bright blip of about 0.29 seconds.
std::vector<float> beep();
// A rising four-note jingle of about 2.48 seconds.
std::vector<float> jingle();

}  // namespace Tones
