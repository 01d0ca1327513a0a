#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a song is made from: its tempo, key and style, chosen per week.
struct SongPlan {
    std::string name;       // as shown ("Zur Udizod"); its folder is the path form of it
    double bpm;
    int keyRoot;            // MIDI note of the key's root
    bool minor;
    int style;              // 0 gentle, 1 bouncy, 2 driving: drum pattern and note density
    uint32_t seed;
    double seconds;         // wanted length, 60 to 90
    std::string player1, player2, gfVersion, stage;
    std::string stageEvent{};  // the chart event its stage reacts to, fired through the middle of the song
    std::vector<std::pair<int, double>> tempoChanges{};  // (section, new BPM), in section order
};

// One sung note on the sixteenth-note grid.
struct SungNote {
    int step;    // start, in sixteenths from the song's start
    int length;  // in sixteenths
    int pitch;   // MIDI note
    int lane;    // 0 left, 1 down, 2 up, 3 right
    bool player; // sung by the player (else the opponent)
};

// A finished composition: the melody both singers share, the chord of every beat and the song's
// length. Sections are 16 steps (4 beats); each belongs to one singer.
struct Composition {
    SongPlan plan;
    std::vector<SungNote> melody;
    std::vector<int> chordRoots;       // per beat, MIDI note
    std::vector<bool> playerSections;  // per section: the player sings it
    std::vector<double> sectionBpm;    // per section: its tempo
    int steps;                         // the song's length in sixteenths; the last note ends here

    // Seconds from the song's start to the start of a step, through the tempo changes.
    double timeAt(int step) const;
    double seconds() const { return timeAt(steps); }
};

// Writes the melody and harmony of a song. Deterministic: the same plan gives the same song.
Composition compose(const SongPlan& plan);
