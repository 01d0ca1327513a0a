#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Maps.h"
#include "runtime/Reflect.h"

// The player's best score and its rating for every song and difficulty, and the best total of
// every story week and difficulty. The tables mirror the engine save under "songScores",
// "weekScores" and "songRating"; every change is written there and flushed at once. A
// difficulty is a position in Difficulty::list.
class Highscore final : public rt::Object {
    RT_CLASS(Highscore);

public:
    Highscore() = delete;

    static rt::Ref<rt::StringMap> songScores;
    static rt::Ref<rt::StringMap> weekScores;
    static rt::Ref<rt::StringMap> songRating;

    // The song or week name in song-path form with the difficulty's file suffix.
    static std::string formatSong(const std::string& name, int32_t difficulty);
    // The stored value; one never stored reads 0, which is stored.
    static int32_t getScore(const std::string& song, int32_t difficulty = 0);
    static double getRating(const std::string& song, int32_t difficulty = 0);
    static int32_t getWeekScore(const std::string& week, int32_t difficulty = 0);
    // Keeps the score, with the rating when it is 0 or more, when none is stored or it beats the
    // stored one. A null song is ignored.
    static void saveScore(const std::optional<std::string>& song, int32_t score = 0, int32_t difficulty = 0,
                          double rating = -1);
    static void saveWeekScore(const std::string& week, int32_t score = 0, int32_t difficulty = 0);
    // Store under a built key, unconditionally, and persist.
    static void setScore(const std::string& key, int32_t score);
    static void setWeekScore(const std::string& key, int32_t score);
    static void setRating(const std::string& key, double rating);
    static void resetSong(const std::string& song, int32_t difficulty = 0);
    static void resetWeek(const std::string& week, int32_t difficulty = 0);
    // Takes the tables the engine save holds; one it does not hold stays as it was.
    static void load();
};
