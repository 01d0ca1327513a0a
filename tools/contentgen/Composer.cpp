#include "Composer.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr int kSectionSteps = 16;
const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[] = {0, 2, 3, 5, 7, 8, 10};

// Rhythms of one section as note lengths in sixteenths, each filling the section.
const std::vector<std::vector<int>> kRhythms[] = {
    {{4, 4, 4, 4}, {8, 4, 4}, {4, 4, 8}, {2, 2, 4, 3, 1, 4}, {4, 3, 1, 8}},   // gentle
    {{2, 2, 4, 2, 2, 4}, {4, 2, 2, 4, 4}, {2, 2, 2, 2, 8}, {3, 3, 2, 4, 4}},   // bouncy
    {{2, 2, 2, 2, 2, 2, 4}, {1, 1, 2, 2, 2, 4, 4}, {2, 1, 1, 2, 2, 2, 2, 4}, {2, 2, 4, 2, 2, 4}},  // driving
};

// Chord progressions as scale degrees, one chord per bar.
const std::vector<int> kProgressions[] = {{0, 5, 3, 4}, {0, 3, 4, 0}, {5, 3, 0, 4}, {0, 4, 5, 3}};

int degreePitch(const SongPlan& plan, int degree) {
    const int* scale = plan.minor ? kMinor : kMajor;
    const int octave = int(std::floor(degree / 7.0));
    return plan.keyRoot + 12 * octave + scale[degree - 7 * octave];
}

}  // namespace

double Composition::timeAt(int step) const {
    double seconds = 0;
    for (int s = 0; s * kSectionSteps < step; ++s) {
        const int stepsHere = std::min(kSectionSteps, step - s * kSectionSteps);
        seconds += stepsHere * 15.0 / sectionBpm[std::min(size_t(s), sectionBpm.size() - 1)];
    }
    return seconds;
}

Composition compose(const SongPlan& plan) {
    std::mt19937 random(plan.seed);
    const auto pick = [&](int n) { return int(random() % uint32_t(n)); };

    Composition song;
    song.plan = plan;
    const double sectionSeconds = kSectionSteps * 15.0 / plan.bpm;
    // An intro bar, then phrases of two sections per singer, and a closing section.
    int sections = std::max(6, int(std::lround(plan.seconds / sectionSeconds)));
    sections = 1 + ((sections - 2) / 4) * 4 + 1;
    song.steps = sections * kSectionSteps;

    const std::vector<int>& progression = kProgressions[plan.seed % std::size(kProgressions)];
    for (int beat = 0; beat < sections * 4; ++beat)
        song.chordRoots.push_back(degreePitch(plan, progression[(beat / 4) % progression.size()]) - 24);

    song.playerSections.assign(size_t(sections), false);
    song.sectionBpm.assign(size_t(sections), plan.bpm);
    for (const auto& [from, bpm] : plan.tempoChanges)
        for (int s = from; s < sections; ++s) song.sectionBpm[size_t(s)] = bpm;
    int degree = 7;  // the melody wanders around the octave above the root
    const auto& rhythms = kRhythms[std::clamp(plan.style, 0, 2)];
    for (int phrase = 0; 1 + phrase * 2 < sections - 1; ++phrase) {
        const bool player = phrase % 2 == 1;
        // The player answers the opponent's phrase with the same rhythm, a little changed.
        const uint32_t phraseSeed = player ? plan.seed * 31 + uint32_t(phrase - 1) : plan.seed * 31 + uint32_t(phrase);
        std::mt19937 phraseRandom(phraseSeed);
        for (int half = 0; half < 2; ++half) {
            const int section = 1 + phrase * 2 + half;
            song.playerSections[size_t(section)] = player;
            const std::vector<int>& rhythm = rhythms[phraseRandom() % rhythms.size()];
            int step = section * kSectionSteps;
            for (int length : rhythm) {
                const int move = int(phraseRandom() % 5) - 2 + (player && pick(4) == 0 ? 1 : 0);
                degree = std::clamp(degree + (move == 0 ? 1 : move), 3, 13);
                const int pitch = degreePitch(plan, degree);
                song.melody.push_back({step, length, pitch, (degree * 3 + (move > 0 ? 1 : 0)) % 4, player});
                step += length;
            }
        }
    }
    // The player closes the song with one long note that ends with it.
    const int last = sections - 1;
    song.playerSections[size_t(last)] = true;
    song.melody.push_back({last * kSectionSteps, kSectionSteps, degreePitch(plan, 7), 2, true});
    return song;
}
