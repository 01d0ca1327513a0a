/*
 * Synthesises the sounds sample by sample at OggWriter::kRate. The two tonal sounds mix notes into
 * a zeroed interleaved stereo buffer, while the click fills a mono one, so a caller must encode
 * each with the right channel count.
 */
#include "Tones.h"

#include <cmath>
#include <numbers>

#include "OggWriter.h"

namespace Tones {

namespace {

// Adds a decaying sine note with soft attack into `out` from `start` seconds on.
void addNote(std::vector<float>& out, double start, double length, double frequency, double gain) {
    const size_t first = size_t(start * OggWriter::kRate);
    const size_t count = size_t(length * OggWriter::kRate);
    // The second condition cuts a note off at the end of the buffer, tested on the right-hand
    // sample of the pair.
    for (size_t i = 0; i < count && 2 * (first + i) + 1 < out.size(); ++i) {
        const double t = double(i) / OggWriter::kRate;
        // The gain rises over the first 5 ms to avoid a click, while the exponential falls to
        // e^-4, about 2%, by the note's end.
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t * 4.0 / length);
        const double wave = std::sin(2 * std::numbers::pi * frequency * t) +
                            0.3 * std::sin(4 * std::numbers::pi * frequency * t);
        const float v = float(gain * envelope * wave);
        out[2 * (first + i)] += v;
        out[2 * (first + i) + 1] += v;
    }
}

}  // namespace

std::vector<float> beep() {
    std::vector<float> out(2 * 12797, 0.0f);
    addNote(out, 0, 0.29, 1318.5, 0.45);
    return out;
}

std::vector<float> jingle() {
    std::vector<float> out(2 * 109440, 0.0f);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C E G C
    // Notes start 0.16 seconds apart but last at least 0.5, so they overlap and addNote has to add
    // to the buffer rather than overwrite it. The last ends at 0.48 + 1.9 = 2.38 seconds.
    for (int i = 0; i < 4; ++i) addNote(out, i * 0.16, i == 3 ? 1.9 : 0.5, notes[i], 0.3);
    return out;
}

std::vector<float> typeClick() {
    std::vector<float> out(2205, 0.0f);
    uint32_t noise = 0x2545F491u;  // fixed seed: the same click every build
    for (size_t i = 0; i < out.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits are scaled to the range from -1 up to, but not including, 1; the low
        // bits of such a generator repeat too soon to use.
        const double white = double(noise >> 8) / double(1u << 24) * 2 - 1;
        const double t = double(i) / OggWriter::kRate;
        out[i] = float(0.5 * std::exp(-t * 120) * white);
    }
    return out;
}

}  // namespace Tones
