#pragma once

#include <nlohmann/json.hpp>

#include "Composer.h"

// The difficulties every song has, easiest first; the middle one's chart file has no suffix.
inline const char* const kDifficulties[] = {"easy", "normal", "hard"};

// The chart of a composition at a difficulty (0 easy .. 2 hard): every sung note that the
// difficulty keeps, at its time on the grid, with sustains for long notes.
nlohmann::json chart(const Composition& song, int difficulty);

// The shooting cues of the speaker character "vira-speaker" (the song's "picospeaker" chart): one
// on every beat, its lane (0 and 1 shoot left, 2 and 3 right) from the beat's chord and number.
nlohmann::json speakerChart(const Composition& song);

// The path form of a song name, as the game forms it: its folder under "songs/" and "data/".
std::string songPath(const std::string& name);
