/*
 * Checks the judgement ratings: the default list, its link to the settings, and creation by class
 * name as scripts do it. Ratings read their hit windows from the static ClientPrefs::data when
 * they are made, so the fixture puts fresh settings there around each test.
 */
#include <gtest/gtest.h>

#include "backend/ClientPrefs.h"
#include "backend/Rating.h"
#include "runtime/ClassInfo.h"

namespace {

class RatingTest : public ::testing::Test {
protected:
    void SetUp() override { ClientPrefs::data = rt::make<SaveVariables>(); }
    // The settings are static and outlive the fixture, so a changed window such as sickWindow = 30
    // must not reach the next test.
    void TearDown() override { SetUp(); }
};

TEST_F(RatingTest, DefaultListTakesItsWindowsFromTheSettings) {
    const auto list = Rating::loadDefault();
    const struct {
        const char* name;
        rt::Value window;
        double ratingMod;
        int32_t score;
        bool noteSplash;
    } expected[] = {{"sick", 45.0, 1, 350, true},
                    {"good", 90.0, 0.67, 200, false},
                    {"bad", 135.0, 0.34, 100, false},
                    {"shit", rt::Value(), 0, 50, false}};
    // Stops here on a wrong length, since the loop below indexes four entries.
    ASSERT_EQ(list->length(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        const auto* r = list->get(i).as<Rating>();
        const auto& e = expected[i];
        EXPECT_EQ(r->name, e.name);
        EXPECT_EQ(r->image, e.name);
        // The last rating expects null, not 0, because the settings have no window under its name.
        EXPECT_EQ(r->hitWindow, e.window) << e.name;
        EXPECT_EQ(r->ratingMod, e.ratingMod) << e.name;
        EXPECT_EQ(r->score, e.score) << e.name;
        EXPECT_EQ(r->noteSplash, e.noteSplash) << e.name;
        EXPECT_EQ(r->hits, 0);
    }
}

// A rating copies its window when it is made: after the setting drops to 30, the older list still
// holds 45.
TEST_F(RatingTest, ListsKeepTheWindowsOfTheirTime) {
    const auto before = Rating::loadDefault();
    ClientPrefs::data->sickWindow = 30;
    EXPECT_EQ(Rating::loadDefault()->get(0).as<Rating>()->hitWindow.toFloat(), 30);
    EXPECT_EQ(before->get(0).as<Rating>()->hitWindow.toFloat(), 45);
}

// A name alone is enough: the other fields take the values that "sick" has, except the window,
// which is null because the settings hold no "perfectWindow".
TEST_F(RatingTest, ScriptsCreateRatingsByName) {
    const rt::Value made = Rating::staticClass()->construct(std::vector<rt::Value>{"perfect"});
    EXPECT_EQ(rt::getField(made, "image").toString(), "perfect");
    EXPECT_EQ(rt::getField(made, "score").toInt(), 350);
    EXPECT_EQ(rt::getField(made, "ratingMod").toFloat(), 1);
    EXPECT_TRUE(rt::getField(made, "noteSplash").toBool());
    EXPECT_TRUE(rt::getField(made, "hitWindow").isNull());
}

}  // namespace
