/*
 * Checks the Highscore tables for song scores, week scores and song ratings, both in memory and
 * across a simulated restart. Entries are keyed by the formatted name plus the difficulty's
 * suffix, so the difficulty list has to be set before the tables are used. Restart empties the
 * tables, binds the save anew and loads, so whatever is then present came from the save.
 */
#include <cmath>

#include "ServicesGame.h"
#include "backend/Difficulty.h"
#include "backend/Highscore.h"
#include "orb/OrbG.h"

namespace {

// Empty tables and the difficulties "Easy", "Normal", "Hard", with the engine save bound.
class HighscoreTest : public ServicesGame {
protected:
    void SetUp() override {
        ServicesGame::SetUp();
        clear();
        Difficulty::resetList();
    }
    void TearDown() override {
        clear();
        Difficulty::list = rt::make<rt::Array>();
        ServicesGame::TearDown();
    }
    static void clear() {
        Highscore::songScores = rt::make<rt::StringMap>();
        Highscore::weekScores = rt::make<rt::StringMap>();
        Highscore::songRating = rt::make<rt::StringMap>();
    }
    // The tables as the next start finds them.
    static void restart() {
        clear();
        rebindSave();
        Highscore::load();
    }
};

TEST_F(HighscoreTest, KeysOfSongsAndDifficulties) {
    EXPECT_EQ(Highscore::formatSong("Zur Udizod", 2), "zur-udizod-hard");
    EXPECT_EQ(Highscore::formatSong("Zur Udizod", 0), "zur-udizod-easy");
    EXPECT_EQ(Highscore::formatSong("Zur Udizod", 1), "zur-udizod");
    EXPECT_EQ(Highscore::formatSong("Zur Udizod", 9), "zur-udizod");
    EXPECT_EQ(Highscore::formatSong("zur udizod!", 1), Highscore::formatSong("Zur Udizod", 1));
}

TEST_F(HighscoreTest, ReadingAScoreNeverStoredStoresZero) {
    EXPECT_EQ(Highscore::getScore("Fresh", 2), 0);
    EXPECT_EQ(Highscore::getRating("Fresh", 2), 0);
    EXPECT_EQ(Highscore::getWeekScore("week1", 2), 0);
    // The restart shows that the zeros made by reading were saved, not just held in memory.
    restart();
    EXPECT_TRUE(Highscore::songScores->exists("fresh-hard"));
    EXPECT_TRUE(Highscore::songRating->exists("fresh-hard"));
    EXPECT_TRUE(Highscore::weekScores->exists("week1-hard"));
}

TEST_F(HighscoreTest, OnlyABetterScoreReplacesTheStoredOne) {
    // With nothing stored yet even a negative score goes in, and without a rating no rating entry
    // is made.
    Highscore::saveScore("Fresh", -5, 1);
    EXPECT_EQ(Highscore::getScore("Fresh", 1), -5);
    EXPECT_FALSE(Highscore::songRating->exists("fresh"));

    // The 100 with 0.5 stands: an equal score does not replace it, nor does a lower one with a
    // better rating.
    Highscore::saveScore("Fresh", 100, 1, 0.5);
    Highscore::saveScore("Fresh", 100, 1, 0.9);
    Highscore::saveScore("Fresh", 50, 1, 1.0);
    EXPECT_EQ(Highscore::getScore("Fresh", 1), 100);
    EXPECT_EQ(Highscore::getRating("Fresh", 1), 0.5);

    // Higher scores without a rating, or with a NaN one, keep the rating already stored.
    Highscore::saveScore("Fresh", 200, 1);
    Highscore::saveScore("Fresh", 300, 1, std::nan(""));
    EXPECT_EQ(Highscore::getScore("Fresh", 1), 300);
    EXPECT_EQ(Highscore::getRating("Fresh", 1), 0.5);

    // No song name means nothing is stored, hence the single entry counted at the end.
    Highscore::saveScore(std::nullopt, 1000, 1);
    Highscore::saveWeekScore("week1", 10, 2);
    Highscore::saveWeekScore("week1", 5, 2);
    restart();
    EXPECT_EQ(Highscore::getScore("Fresh", 1), 300);
    EXPECT_EQ(Highscore::getRating("Fresh", 1), 0.5);
    EXPECT_EQ(Highscore::getWeekScore("week1", 2), 10);
    EXPECT_EQ(Highscore::songScores->size(), 1u);
}

TEST_F(HighscoreTest, ResetsKeepTheEntriesAtZero) {
    Highscore::saveScore("Fresh", 100, 2, 0.8);
    Highscore::saveWeekScore("week1", 100, 2);
    // Resetting writes zeros instead of removing the entries, so the next score of 1 is a better
    // one.
    Highscore::resetSong("Fresh", 2);
    Highscore::resetWeek("week1", 2);
    restart();
    EXPECT_EQ(Highscore::songScores->get("fresh-hard"), rt::Value(0));
    EXPECT_EQ(Highscore::songRating->get("fresh-hard"), rt::Value(0.0));
    EXPECT_EQ(Highscore::weekScores->get("week1-hard"), rt::Value(0));
    Highscore::saveScore("Fresh", 1, 2);
    EXPECT_EQ(Highscore::getScore("Fresh", 2), 1);
}

TEST_F(HighscoreTest, LoadTakesOnlyTheMapsTheSaveHolds) {
    auto saved = rt::make<rt::StringMap>();
    saved->set("fresh", 700);
    saved->set("broken", "lots");
    rt::setField(OrbG::save->get_data(), "songScores", saved);
    // Each table is judged by itself: the text here and the absent week scores leave those two
    // tables as they were, while the song map is taken over as the same object.
    rt::setField(OrbG::save->get_data(), "songRating", "not a map");
    Highscore::weekScores->set("week1", 3);
    Highscore::songRating->set("fresh", 0.25);
    Highscore::load();
    EXPECT_EQ(Highscore::songScores.get(), saved.get());
    EXPECT_EQ(Highscore::getScore("Fresh", 1), 700);
    // An entry that is no number cannot be read or beaten; it is dropped.
    EXPECT_FALSE(Highscore::songScores->exists("broken"));
    Highscore::saveScore("broken", 5, 1);
    EXPECT_EQ(Highscore::getScore("broken", 1), 5);
    EXPECT_EQ(Highscore::weekScores->get("week1"), rt::Value(3));
    EXPECT_EQ(Highscore::songRating->get("fresh"), rt::Value(0.25));
}

TEST_F(HighscoreTest, AnUnboundSaveKeepsScoresInMemory) {
    Highscore::saveScore("Fresh", 10, 1);
    // Neither loading nor saving may fail on a save that was never bound; the tables carry on in
    // memory.
    OrbG::save = rt::make<OrbSave>();
    Highscore::load();
    Highscore::saveScore("Fresh", 20, 1, 0.5);
    EXPECT_EQ(Highscore::getScore("Fresh", 1), 20);
    EXPECT_EQ(Highscore::getRating("Fresh", 1), 0.5);
    EXPECT_EQ(Highscore::getWeekScore("week1", 1), 0);
}

}  // namespace
