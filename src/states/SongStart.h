#pragma once

#include <string>

#include "runtime/Value.h"

class MusicBeatState;

// How the song menus hand a single song to the play state.
namespace songstart {

// The chart `chart` of the song folder `folder`, made the play state's chart; null when it
// cannot be loaded.
rt::Value tryChart(const std::string& chart, const std::string& folder);
// Whether the loaded chart's song cannot start, its audio being missing: then `menu` says so
// on screen, with the cancel sound.
bool audioMissing(MusicBeatState& menu);
// Marks the loaded chart as a single song on the difficulty list "Easy", "Normal", "Hard", slows
// and fades the music out, fades the camera to black in two seconds and then starts the play state.
void playAfterFade();

}  // namespace songstart
