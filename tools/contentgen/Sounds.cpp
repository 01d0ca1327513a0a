/*
 * Synthesizes the game's sound effects and background music and hands the work out as steps.
 * Effects are tables of tones that render adds up into one mono buffer; loops are song plans that
 * are composed, played by the synth and mixed into interleaved stereo. soundSteps makes one step
 * for each loop and a single one for the effects, and the audio is computed when a step runs.
 * Random parts use fixed seeds, so a result does not depend on which sounds were made before it.
 */
#include "Sounds.h"

#include <cmath>
#include <numbers>
#include <random>

#include "Audio.h"
#include "Composer.h"
#include "Synth.h"

namespace {

constexpr double kTau = 2 * std::numbers::pi;

enum class Wave { sine, square, noise };

// One enveloped note. Noise ignores the two pitches, so its rows give them as 0.
struct Tone {
    double start, length, from, to;  // seconds, and the pitch slides from `from` to `to` Hz
    Wave wave;
    double volume;
};

// Mono sound effects from a few enveloped tones.
std::vector<float> render(const std::vector<Tone>& tones) {
    // The latest end sets the length. Start and length are cut to whole samples separately, so
    // their sum does not pass the end; the spare sample absorbs rounding and gives an empty list a
    // buffer of one sample.
    double end = 0;
    for (const Tone& t : tones) end = std::max(end, t.start + t.length);
    std::vector<float> out(size_t(end * synth::kRate) + 1);
    // Created anew for each call, so an effect's noise stays the same when other effects are added
    // or reordered.
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> white(-1, 1);
    for (const Tone& t : tones) {
        double phase = 0;
        const size_t first = size_t(t.start * synth::kRate), count = size_t(t.length * synth::kRate);
        for (size_t i = 0; i < count; ++i) {
            const double u = double(i) / double(count);
            // The phase counts periods and is summed sample by sample, so a sliding pitch stays
            // continuous. Computing it as time multiplied by the current pitch would bend the
            // slide.
            phase += (t.from + (t.to - t.from) * u) / synth::kRate;
            // Rises over the first fortieth of the tone, then decays to zero, which avoids clicks
            // at both ends. A tone of 0.3 s reaches full attack after 7.5 ms, and halfway through
            // the envelope is about 0.35.
            const double envelope = std::min(1.0, u * 40) * std::pow(1 - u, 1.5);
            const double s = t.wave == Wave::sine ? std::sin(kTau * phase)
                             : t.wave == Wave::square ? (std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6)
                                                      : white(noise);
            // Adds to what is there, so tones that overlap in time sound together.
            out[first + i] += float(t.volume * envelope * s);
        }
    }
    return out;
}

// The name is the path below shared/sounds without its extension and may hold a folder, as in
// "shots/shot1".
struct Effect {
    std::string name;
    std::vector<Tone> tones;
};

// A spoken line: `syllables` buzzing syllables over `seconds`, the pitch wandering around `pitch`
// and falling at the end of each phrase of five.
std::vector<Tone> speech(double seconds, int syllables, double pitch, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> wander(0.85, 1.2);
    std::vector<Tone> tones;
    // The line is cut into equal slots: 5.5 s with 16 syllables gives about 0.344 s each. The buzz
    // fills four fifths of a slot, and the rest is the gap before the next syllable.
    const double each = seconds / syllables;
    for (int i = 0; i < syllables; ++i) {
        // Indices 4, 9, 14 and so on slide down to three quarters of their starting pitch; the
        // others hold it.
        const double fall = i % 5 == 4 ? 0.75 : 1.0;
        // For a pitch of 110 the start lies between 93.5 and 132 Hz.
        const double from = pitch * wander(random);
        tones.push_back({i * each, each * 0.8, from, from * fall, Wave::square, 0.3});
        // A short burst of noise over the first fifth of the slot gives the syllable a
        // consonant-like onset.
        tones.push_back({i * each, each * 0.2, 0, 0, Wave::noise, 0.08});
    }
    return tones;
}

std::vector<Effect> effects() {
    using W = Wave;
    // A row lists its tones as start, length, first pitch, last pitch, wave and volume. In
    // "confirmMenu" three notes start 0.08 s apart and overlap, and the last one, from 0.16 s for
    // 0.5 s, makes the sound 0.66 s long.
    std::vector<Effect> list = {
        {"scrollMenu", {{0, 0.07, 1320, 1480, W::sine, 0.5}}},
        {"confirmMenu", {{0, 0.12, 660, 660, W::sine, 0.5}, {0.08, 0.12, 880, 880, W::sine, 0.5}, {0.16, 0.5, 1320, 1320, W::sine, 0.5}}},
        {"cancelMenu", {{0, 0.12, 740, 740, W::sine, 0.5}, {0.1, 0.25, 494, 440, W::sine, 0.5}}},
        {"intro3", {{0, 0.3, 440, 440, W::sine, 0.6}}},
        {"intro2", {{0, 0.3, 494, 494, W::sine, 0.6}}},
        {"intro1", {{0, 0.3, 554, 554, W::sine, 0.6}}},
        {"introGo", {{0, 0.6, 880, 880, W::sine, 0.5}, {0, 0.6, 1109, 1109, W::sine, 0.3}, {0, 0.6, 1319, 1319, W::sine, 0.3}}},
        {"intro3-pixel", {{0, 0.25, 440, 440, W::square, 0.35}}},
        {"intro2-pixel", {{0, 0.25, 494, 494, W::square, 0.35}}},
        {"intro1-pixel", {{0, 0.25, 554, 554, W::square, 0.35}}},
        {"introGo-pixel", {{0, 0.5, 880, 880, W::square, 0.3}, {0, 0.5, 1319, 1319, W::square, 0.2}}},
        {"hitsound", {{0, 0.05, 2000, 1500, W::sine, 0.6}, {0, 0.02, 0, 0, W::noise, 0.3}}},
        {"Metronome_Tick", {{0, 0.03, 1760, 1760, W::sine, 0.5}, {0, 0.01, 0, 0, W::noise, 0.2}}},
        {"train_passes", {{0, 4.5, 0, 0, W::noise, 0.35}, {0, 4.5, 55, 50, W::square, 0.25}, {0.3, 0.6, 660, 640, W::sine, 0.3},
                          {0.9, 0.6, 660, 640, W::sine, 0.3}}},
        {"carPass0", {{0, 1.6, 0, 0, W::noise, 0.3}, {0, 1.6, 220, 140, W::square, 0.25}}},
        {"carPass1", {{0, 1.8, 0, 0, W::noise, 0.3}, {0, 1.8, 260, 150, W::square, 0.25}}},
        {"dancerdeath", {{0, 0.2, 0, 0, W::noise, 0.6}, {0, 0.5, 300, 80, W::square, 0.35}}},
        {"Lights_Shut_off", {{0, 0.08, 0, 0, W::noise, 0.7}, {0.05, 1.2, 90, 40, W::sine, 0.6}}},
        {"Lights_Turn_On", {{0, 0.08, 0, 0, W::noise, 0.7}, {0.05, 1.2, 40, 90, W::sine, 0.6}}},
        {"zrk_loss_sfx", {{0, 0.15, 0, 0, W::noise, 0.6}, {0.05, 1.6, 440, 110, W::square, 0.4}}},
        // Longer than the evil school intro's wait and fade to white (4.8 s), which it outlasts.
        {"Vevoza_Dies", {{0, 0.4, 0, 0, W::noise, 0.6}, {0.1, 5.2, 880, 55, W::square, 0.35}}},
        // Dialogue: typing blips, the pixel box's click, and the close.
        {"dialogue", {{0, 0.04, 620, 560, W::sine, 0.35}}},
        {"dialogueClose", {{0, 0.1, 700, 500, W::sine, 0.4}}},
        {"pixelText", {{0, 0.03, 990, 990, W::square, 0.2}}},
        {"clickText", {{0, 0.06, 1400, 900, W::square, 0.3}}},
        {"ANGRY_TEXT_BOX", {{0, 0.3, 0, 0, W::noise, 0.5}, {0, 0.3, 150, 90, W::square, 0.35}}},
        {"ANGRY", {{0, 0.5, 220, 110, W::square, 0.35}, {0.05, 0.4, 0, 0, W::noise, 0.3}}},
        {"zrk_loss_sfx-pixel", {{0, 0.1, 0, 0, W::noise, 0.5}, {0.05, 1.2, 660, 165, W::square, 0.35}}},
        // The street stages: the spray can, the gun, the can's hit and the lightning.
        {"Deduvez_Lighter", {{0, 0.05, 0, 0, W::noise, 0.5}, {0.05, 0.6, 0, 0, W::noise, 0.15}}},
        {"Kick_Can_UP", {{0, 0.12, 220, 440, W::square, 0.35}, {0, 0.08, 0, 0, W::noise, 0.4}}},
        {"Kick_Can_FORWARD", {{0, 0.12, 330, 165, W::square, 0.35}, {0, 0.08, 0, 0, W::noise, 0.4}}},
        {"Gun_Prep", {{0, 0.05, 0, 0, W::noise, 0.6}, {0.12, 0.06, 0, 0, W::noise, 0.6}, {0.12, 0.1, 1800, 1500, W::square, 0.2}}},
        {"Vira_Bonk", {{0, 0.3, 520, 260, W::sine, 0.7}, {0, 0.06, 0, 0, W::noise, 0.5}}},
        {"zrk_loss_sfx-vira", {{0, 0.15, 0, 0, W::noise, 0.6}, {0.05, 1.6, 392, 98, W::square, 0.4}}},
        {"zrk_loss_sfx-vira-explode", {{0, 0.8, 0, 0, W::noise, 0.9}, {0, 1.8, 80, 30, W::sine, 0.7}}},
        {"zrk_loss_sfx-vira-gutpunch", {{0, 0.2, 0, 0, W::noise, 0.7}, {0, 0.4, 140, 60, W::sine, 0.8}}},
        {"cutscene/deduvez_laugh", {{0, 0.25, 180, 150, W::square, 0.3}, {0.3, 0.25, 170, 140, W::square, 0.3}, {0.6, 0.3, 160, 120, W::square, 0.3}}},
        {"cutscene/vedo_laugh", {{0, 0.2, 520, 480, W::sine, 0.4}, {0.25, 0.2, 500, 460, W::sine, 0.4}, {0.5, 0.3, 480, 420, W::sine, 0.4}}},
    };
    // The tank stage's intro lines: the captain talks, the player beeps back.
    list.push_back({"wellWellWell", speech(5.5, 16, 110, 91)});
    list.push_back({"killYou", speech(5, 14, 98, 92)});
    list.push_back({"bfBeep", {{0, 0.12, 988, 988, W::square, 0.35}, {0.16, 0.2, 1319, 1175, W::square, 0.35}}});
    // The thumps start at 230, 260, 290 and 320 Hz and drop to 50. The decimal point in 200.0
    // makes the sum a double, since an int computed at run time may not narrow inside braces.
    for (int i = 1; i <= 4; ++i)
        list.push_back({"shots/shot" + std::to_string(i), {{0, 0.04, 0, 0, W::noise, 0.9}, {0, 0.35, 200.0 + 30 * i, 50, W::sine, 0.6}}});
    // Higher numbers rumble longer and start higher: 2.1 s from 60 Hz, 2.4 s from 70 and 2.7 s
    // from 80.
    for (int i = 1; i <= 3; ++i)
        list.push_back({"lightning/Lightning" + std::to_string(i), {{0, 0.15, 0, 0, W::noise, 0.9}, {0.05, 1.8 + 0.3 * i, 50.0 + 10 * i, 25, W::sine, 0.7}}});
    for (int i = 1; i <= 2; ++i)
        list.push_back({"thunder_" + std::to_string(i), {{0, 0.2, 0, 0, W::noise, 0.8}, {0.05, 2.0 + 0.5 * i, 60.0 + 15 * i, 30, W::sine, 0.7},
                                                          {0.1, 2.2, 0, 0, W::noise, 0.35}}});
    // The three misses start at 160, 140 and 120 Hz and all sink to 90.
    for (int i = 1; i <= 3; ++i)
        list.push_back({"missnote" + std::to_string(i), {{0, 0.25, 180.0 - 20 * i, 90.0, W::square, 0.4}, {0, 0.1, 0, 0, W::noise, 0.25}}});
    // The tank stage's game-over taunts: a few spoken-like syllables each, pitched apart.
    for (int i = 1; i <= 25; ++i) {
        std::vector<Tone> syllables;
        // Gives two to five syllables, depending on the taunt's number.
        const int count = 2 + i % 4;
        for (int k = 0; k < count; ++k) {
            // Stepping by 7 modulo 5 visits the five offsets without a repeat within a taunt. The
            // first taunt has three syllables, at 184, 234 and 159 Hz.
            const double pitch = 150.0 + 9 * i + 25 * ((k * 7 + i) % 5);
            // Syllables start 0.22 s apart and last 0.18 s, which leaves a pause of 0.04 s.
            syllables.push_back({0.22 * k, 0.18, pitch, pitch * 0.8, W::square, 0.3});
        }
        list.push_back({"doruGameover/doruGameover-" + std::to_string(i), syllables});
    }
    return list;
}

// Menu and game-over music: short compositions of their own, the melody played over the band.
struct Loop {
    // Serves as both the step's label and the file's name; the plan carries the same name again.
    std::string name;
    SongPlan plan;
    bool withMelody;
    // The folder below "shared"; rows that leave it out go to "music".
    std::string folder = "music";
};

std::vector<float> mixed(const Composition& song, bool withMelody) {
    std::vector<float> stereo = synth::instrumental(song);
    if (!withMelody) return stereo;
    // Both voices are mono while the band is interleaved, so sample i belongs to the pair 2i and
    // 2i+1. The loop runs over the lead's length, so the answer and the band must cover at least
    // that time.
    const std::vector<float> lead = synth::voice(song, true, 0), answer = synth::voice(song, false, 0);
    for (size_t i = 0; i < lead.size(); ++i) {
        // The lead leans left and the answer right. tanh keeps the sum within -1 to 1 by bending
        // it gently: a band sample of 0.6 with a lead of 0.8 and a silent answer gives tanh(1.0),
        // about 0.76, on the left and about 0.71 on the right.
        stereo[2 * i] = std::tanh(stereo[2 * i] + 0.5f * lead[i] + 0.35f * answer[i]);
        stereo[2 * i + 1] = std::tanh(stereo[2 * i + 1] + 0.35f * lead[i] + 0.5f * answer[i]);
    }
    return stereo;
}

// The flag after each plan decides whether mixed adds the two voices or returns the instrumental
// as it is.
std::vector<Loop> loops() {
    return {
        {"menuTheme", {"menuTheme", 102, 60, false, 1, 101, 36, "", "", "", ""}, true},
        {"SilentPath", {"SilentPath", 90, 57, true, 0, 102, 40, "", "", "", ""}, true},
        {"MainMenu2", {"MainMenu2", 96, 62, false, 1, 106, 36, "", "", "", ""}, true},
        {"tea-time", {"tea-time", 80, 65, false, 0, 103, 32, "", "", "", ""}, true},
        // The delay calibration's beat: 128 BPM, as the calibration screen counts it.
        {"offsetSong", {"offsetSong", 128, 60, false, 1, 110, 30, "", "", "", ""}, true},
        {"gameOver", {"gameOver", 100, 57, true, 0, 104, 20, "", "", "", ""}, false},
        {"gameOverEnd", {"gameOverEnd", 120, 60, false, 1, 105, 6, "", "", "", ""}, false},
        {"RecessScary", {"RecessScary", 90, 50, true, 0, 109, 24, "", "", "", ""}, false},
        {"Recess", {"Recess", 110, 64, false, 0, 110, 24, "", "", "", ""}, false},
        {"gameOver-pixel", {"gameOver-pixel", 100, 62, true, 0, 107, 20, "", "", "", ""}, false},
        {"gameOverEnd-pixel", {"gameOverEnd-pixel", 120, 65, false, 1, 108, 6, "", "", "", ""}, false},
        // The tank stage's intros: the music under the first two, the cannons' song and the long
        // overload scene (played as sounds).
        {"DISTORTO", {"DISTORTO", 100, 52, true, 2, 110, 24, "", "", "", ""}, false},
        {"tankSong2", {"tankSong2", 120, 53, true, 2, 111, 11.5, "", "", "", ""}, true, "sounds"},
        {"overloadCutscene", {"overloadCutscene", 150, 52, true, 1, 112, 35.5, "", "", "", ""}, true, "sounds"},
        {"gameOver-vira", {"gameOver-vira", 96, 56, true, 0, 121, 20, "", "", "", ""}, false},
        {"gameOverEnd-vira", {"gameOverEnd-vira", 120, 61, false, 1, 122, 6, "", "", "", ""}, false},
        {"gameOverStart-vira-explode", {"gameOverStart-vira-explode", 110, 54, true, 2, 123, 8, "", "", "", ""}, false},
        {"deduvezCanCutscene", {"deduvezCanCutscene", 118, 57, true, 1, 124, 12, "", "", "", ""}, false},
    };
}

}  // namespace

std::vector<Step> soundSteps() {
    std::vector<Step> steps;
    // The step copies its loop, because the list made here is gone by the time the step runs.
    for (const Loop& loop : loops())
        steps.push_back({"music " + loop.name, [loop](const Context& context) {
                             writeOgg(context.out, "shared/" + loop.folder + "/" + loop.name + ".ogg", mixed(compose(loop.plan), loop.withMelody), 2, 0.1f);
                         }});
    // The effects share one step and are written as one channel, while the loops above are written
    // as two.
    steps.push_back({"sounds", [](const Context& context) {
                         for (const Effect& e : effects()) writeOgg(context.out, "shared/sounds/" + e.name + ".ogg", render(e.tones), 1, 0.3f);
                     }});
    return steps;
}
