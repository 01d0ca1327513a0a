/*
 * Runs short Lua scripts against the test game and checks what their calls leave in `host` or
 * return to Lua. Loading a script here only defines its functions, so nothing changes until the
 * test calls one by name. Where the start matters, the test sets it on `host` first.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "orb/group/OrbTypedSpriteGroup.h"

using ScoreFunctionsTest = LuaGame;

TEST_F(ScoreFunctionsTest, CountersChangeAndTheRatingIsWorkedOutAgain) {
    const auto script = source("function go() addScore(2.9) addScore(-3) addScore() setScore(50) addScore(5) end");
    script->call("go");
    EXPECT_EQ(host->songScore, 55);
    // Five calls give five recalculations, the bare addScore() included; setScore(50) replaces the
    // earlier sums, so the score is 50 + 5.
    EXPECT_EQ(host->recalculations, 5);
}

TEST_F(ScoreFunctionsTest, HealthGoesThroughItsSetter) {
    host->health = 0.5;
    // Without an argument addHealth adds nothing (0.5 stays) and setHealth goes to 1; 0.25 more
    // makes 1.25.
    const auto script = source("function go() addHealth() local kept = getHealth() setHealth() local reset = getHealth()\n"
                               "  addHealth(0.25) return {kept, reset, getHealth()} end");
    EXPECT_EQ(script->call("go").toString(), "[0.5,1,1.25]");
}

TEST_F(ScoreFunctionsTest, RatingTextsReachEveryScript) {
    const auto first = source("function go() setRatingName('Sick!') end");
    const auto second = source("function read() return ratingName end");
    first->call("go");
    EXPECT_EQ(host->ratingName, "Sick!");
    EXPECT_EQ(second->call("read"), rt::Value("Sick!"));
}

TEST_F(ScoreFunctionsTest, CharacterGroupsAreNamedByType) {
    host->boyfriendGroup = rt::make<OrbTypedSpriteGroup>();
    host->dadGroup = rt::make<OrbTypedSpriteGroup>();
    host->gfGroup = rt::make<OrbTypedSpriteGroup>();
    // 'anyone' matches no type and falls to the boyfriend group, hence the 30 read back.
    const auto script = source("function go() setCharacterX('DAD', 10) setCharacterY('girlfriend', 20) setCharacterX('anyone', 30)\n"
                               "  return {getCharacterX('opponent'), getCharacterY('gf'), getCharacterX('boyfriend')} end");
    EXPECT_EQ(script->call("go").toString(), "[10,20,30]");
    EXPECT_EQ(host->dadGroup->x, 10);
}

TEST_F(ScoreFunctionsTest, CountersStopAtTheEndsOfTheIntegers) {
    host->songScore = INT32_MAX;
    // One above the lowest integer, so that adding -5 would pass the end.
    host->songMisses = INT32_MIN + 1;
    const auto script = source("function go() addScore(1) addMisses(-5) addHits(2147483647) addHits(2147483647) end");
    script->call("go");
    EXPECT_EQ(host->songScore, INT32_MAX);
    EXPECT_EQ(host->songMisses, INT32_MIN);
    EXPECT_EQ(host->songHits, INT32_MAX);
}
