#pragma once

// The player's progress as a new game has it: no week completed, no score, the week list unread,
// the story menu on its first week, the play state's story, difficulty and campaign at their
// start-up values, no chart loaded, no play test under way and no mod or asset folder chosen.

#include "backend/Difficulty.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "backend/WeekData.h"
#include "states/PlayState.h"
#include "states/StoryMenuState.h"
#include "states/editors/chart/ChartingState.h"

inline void resetGameProgress() {
    StoryMenuState::weekCompleted = rt::make<rt::StringMap>();
    StoryMenuState::lastDifficultyName.clear();
    StoryMenuState::curWeek = 0;
    PlayState::storyPlaylist = rt::make<rt::Array>();
    PlayState::SONG = rt::Value();
    PlayState::isStoryMode = false;
    PlayState::storyWeek = 0;
    PlayState::storyDifficulty = 1;
    PlayState::changedDifficulty = false;
    PlayState::chartingMode = false;
    ChartingState::dropPlayTest();
    PlayState::campaignScore = 0;
    PlayState::campaignMisses = 0;
    PlayState::seenCutscene = false;
    PlayState::deathCounter = 0;
    PlayState::startOnTime = 0;
    PlayState::prevCamFollow = nullptr;
    Song::chartPath.reset();
    Song::loadedChartFile.reset();
    Song::loadedSongName.reset();
    Mods::currentModDirectory.clear();
    Paths::currentLevel.reset();
    StageData::forceNextDirectory.reset();
    Difficulty::resetList();
    Highscore::songScores = rt::make<rt::StringMap>();
    Highscore::weekScores = rt::make<rt::StringMap>();
    WeekData::weeksList = rt::make<rt::Array>();
    WeekData::weeksLoaded = rt::make<rt::StringMap>();
}
