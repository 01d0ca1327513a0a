/*
 * Renders a composition into sample buffers by summing short sounds, each a formula over its own
 * time in seconds. addMono samples such a formula and adds it to a mono track at the right place.
 * instrumental() walks the song beat by beat into separate drum, bass and chord tracks, then mixes
 * them to stereo. voice() walks the melody and sings the notes of one side. Both take their timing
 * from the song's timeAt().
 */
#include "Synth.h"

#include <cmath>
#include <numbers>
#include <random>

namespace synth {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Note 69 is 440 Hz and twelve semitones double the pitch, so note 57 gives 220 Hz.
double frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

size_t sampleAt(double seconds) { return size_t(std::llround(seconds * kRate)); }

// Adds a sound of `length` seconds starting at `start`, made sample by sample by `make(t)`.
template <class Make>
void addMono(std::vector<float>& out, double start, double length, Make make) {
    const size_t first = sampleAt(start), count = sampleAt(length);
    // Overlapping sounds add up, and whatever runs past the end of the track is dropped, so a late
    // note cannot lengthen it. `start` must not be negative, because the index is unsigned.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) out[first + i] += float(make(double(i) / kRate));
}

void kick(std::vector<float>& mono, double at) {
    addMono(mono, at, 0.35, [](double t) {
        // The phase is the integral of a pitch of 50 + 100 * exp(-30t) Hz, so the drum falls
        // smoothly from 150 Hz towards 50 Hz.
        const double phase = kTau * (50 * t + 100 * (1 - std::exp(-t * 30)) / 30);
        return 0.9 * std::sin(phase) * std::exp(-t * 9);
    });
}

// The generator is shared by reference with hat(), so adding, dropping or reordering hits changes
// the noise of every later one.
void snare(std::vector<float>& mono, double at, std::mt19937& noise) {
    std::uniform_real_distribution<double> white(-1, 1);
    addMono(mono, at, 0.25, [&](double t) {
        return (0.45 * white(noise) + 0.3 * std::sin(kTau * 185 * t)) * std::exp(-t * 18);
    });
}

void hat(std::vector<float>& mono, double at, std::mt19937& noise) {
    std::uniform_real_distribution<double> white(-1, 1);
    double last = 0;
    addMono(mono, at, 0.06, [&](double t) {
        const double n = white(noise), high = n - last;  // a first difference keeps the hiss bright
        last = n;
        return 0.18 * high * std::exp(-t * 60);
    });
}

}  // namespace

std::vector<float> instrumental(const Composition& song) {
    const size_t length = sampleAt(song.seconds());
    std::vector<float> drums(length), bass(length), chords(length);
    std::mt19937 noise(song.plan.seed);
    const int style = song.plan.style;
    const int beats = int(song.chordRoots.size());

    for (int b = 0; b < beats; ++b) {
        // One chord root stands for one beat of four steps. Measuring the beat between two
        // timeAt() calls keeps it right after a tempo change.
        const double at = song.timeAt(b * 4), beat = song.timeAt(b * 4 + 4) - at;
        const bool closing = b >= beats - 4;
        kick(drums, at);
        if (style == 2 && b % 2 == 1) kick(drums, at + beat / 2);
        if (b % 2 == 1 && !closing) snare(drums, at, noise);
        if (!closing)
            for (int h = 0; h < (style == 0 ? 2 : 4); ++h) hat(drums, at + h * beat / (style == 0 ? 2 : 4), noise);

        // Bass: the chord root in eighths (quarters when gentle), a plucked saw.
        const double f = frequency(song.chordRoots[size_t(b)]);
        const int notes = style == 0 ? 1 : 2;
        for (int n = 0; n < notes; ++n) {
            // Sounding 90% of the slot leaves a gap between notes. The second note of a beat plays
            // an octave up, and the 2.5 ms rise avoids a click.
            addMono(bass, at + n * beat / notes, beat / notes * 0.9, [f, n](double t) {
                const double phase = std::fmod(f * (n % 2 ? 2 : 1) * t, 1.0);
                return 0.35 * (2 * phase - 1) * std::exp(-t * 5) * std::min(1.0, t * 400);
            });
        }
        // Chords: a soft major or minor triad a bar long, struck on each bar.
        if (b % 4 == 0) {
            const int third = song.plan.minor ? 3 : 4;
            for (int interval : {12, 12 + third, 19}) {
                const double g = frequency(song.chordRoots[size_t(b)] + interval);
                addMono(chords, at, 4 * beat, [g, beat](double t) {
                    const double envelope = std::min(1.0, t * 20) * std::exp(-t / (beat * 3));
                    return 0.08 * envelope * (std::sin(kTau * g * t) + 0.3 * std::sin(kTau * 2 * g * t));
                });
            }
        }
    }
    // Mixed to stereo: drums and bass in the middle, chords a little wide.
    std::vector<float> stereo(length * 2);
    for (size_t i = 0; i < length; ++i) {
        const float centre = drums[i] + bass[i];
        // tanh bends loud sums smoothly instead of cutting them off, and keeps samples within -1
        // to 1.
        stereo[2 * i] = std::tanh(centre + chords[i] * 1.2f);
        stereo[2 * i + 1] = std::tanh(centre + chords[i] * 0.8f);
    }
    return stereo;
}

std::vector<float> voice(const Composition& song, bool player, int octave) {
    std::vector<float> mono(sampleAt(song.seconds()));
    for (const SungNote& note : song.melody) {
        if (note.player != player) continue;
        const double f = frequency(note.pitch + 12 * octave);
        const double start = song.timeAt(note.step), length = song.timeAt(note.step + note.length) - start;
        // A buzzy tone with vibrato through a vowel-like emphasis of the low harmonics.
        addMono(mono, start, length, [f, length](double t) {
            const double vibrato = 1 + 0.006 * std::sin(kTau * 5.5 * t) * std::min(1.0, t * 4);
            // Fades in over 1/60 s and out over the last 1/30 s, so neighbouring notes join
            // without clicks.
            const double envelope = std::min(1.0, t * 60) * std::min(1.0, (length - t) * 30);
            double s = 0;
            // Harmonics weaken as 1/h, but the second and third are lifted from 0.5 and 0.33 to
            // about 0.83 and 0.56.
            for (int h = 1; h <= 6; ++h) s += std::sin(kTau * f * h * vibrato * t) / (h * (h == 2 || h == 3 ? 0.6 : 1.0));
            return 0.16 * envelope * s;
        });
    }
    for (float& s : mono) s = std::tanh(s);
    return mono;
}

}  // namespace synth
