#pragma once

// The player's progress as a new game has it: no week completed, no score, the week list unread,
// the story menu on its first week.

#include "backend/Difficulty.h"
#include "backend/Highscore.h"
#include "backend/WeekData.h"
#include "states/PlayState.h"
#include "states/StoryMenuState.h"

inline void resetGameProgress() {
    StoryMenuState::weekCompleted = rt::make<rt::StringMap>();
    StoryMenuState::lastDifficultyName.clear();
    StoryMenuState::curWeek = 0;
    PlayState::storyPlaylist = rt::make<rt::Array>();
    Difficulty::resetList();
    Highscore::songScores = rt::make<rt::StringMap>();
    Highscore::weekScores = rt::make<rt::StringMap>();
    WeekData::weeksList = rt::make<rt::Array>();
    WeekData::weeksLoaded = rt::make<rt::StringMap>();
}
