/*
 * Checks a play state's reflected fields, its starting values, and how its setters drive the note
 * timings and the HUD. The plain tests make a `PlayState` and call it directly, without entering
 * it. The `PlayStateHud` tests write a chart first, then take the state from `play()` and read its
 * sprites and texts. `PlayState::SONG`, `Conductor`, `ClientPrefs::data` and `OrbG` are shared
 * statics that outlive a state, so a test sets what it depends on before the call that reads it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayStateSong.h"
#include "backend/Conductor.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "states/PlayState.h"

namespace {

// Keeps the reflection's order, which the index checks rest on. The base class's names are
// included too, after the class's own, and members not marked `listed` are left out though they
// can still be read by name.
std::vector<std::string> ownFieldNames() {
    std::vector<std::string> names;
    for (const rt::Member* m : PlayState::staticClass()->instanceFields())
        if (m->listed) names.push_back(m->name.str());
    return names;
}

TEST(PlayStateRecord, ScriptsListTheDataFieldsInOrderAndNotTheFunctions) {
    const std::vector<std::string> names = ownFieldNames();
    ASSERT_GE(names.size(), 129u);
    EXPECT_EQ(names.front(), "isCameraOnForcedPos");
    EXPECT_EQ(names[128], "runtimeShaders");
    EXPECT_EQ(names[129], "curSection") << "the base's names follow";
    for (const char* function : {"updateScore", "startCallback", "endCallback", "updateIconsScale"})
        EXPECT_EQ(std::find(names.begin(), names.end(), function), names.end()) << function;

    const rt::Value play(rt::make<PlayState>());
    EXPECT_TRUE(rt::getField(play, "updateScore").isHeap()) << "the function fields are readable by name";
    EXPECT_TRUE(rt::getField(play, "noSuchField").isNull());
    // Reading an unknown name gives null, but writing one throws, and the message carries the
    // name.
    try {
        rt::setField(play, "noSuchField", 1);
        FAIL() << "an unknown name was written";
    } catch (const rt::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid field:noSuchField");
    }
}

TEST(PlayStateRecord, ANewStateStartsAtItsDefaults) {
    const auto play = rt::make<PlayState>();
    EXPECT_EQ(play->ratingName, "?");
    EXPECT_FALSE(play->ratingFC.has_value());
    EXPECT_EQ(play->lastStepHit, -1);
    EXPECT_EQ(play->lastBeatHit, -1);
    EXPECT_FALSE(play->showCombo);
    EXPECT_TRUE(play->showComboNum && play->showRating);
    EXPECT_EQ(play->ratingsData->length(), 4);
    EXPECT_EQ(play->singAnimations->get(3).toString(), "singRIGHT");
}

TEST(PlayStateRecord, PlainWritesStoreAndPropertyWritesRunTheSetters) {
    const auto play = rt::make<PlayState>();
    const rt::Value byName(play);
    // `setField` stores the number as given, while `setProperty` goes through the setter, which
    // rounds to five decimals: 0.123456789 becomes 0.12346.
    rt::setField(byName, "health", 0.123456789);
    EXPECT_EQ(play->health, 0.123456789);
    rt::setProperty(byName, "health", 0.123456789);
    EXPECT_EQ(play->health, 0.12346);
    rt::setProperty(byName, "health", 3);
    EXPECT_EQ(play->health, 3) << "the setter does not clamp";

    // Unlike a write to an unknown name, one of the wrong class does not throw; it leaves the
    // field empty.
    rt::setField(byName, "dad", byName);
    EXPECT_FALSE(play->dad) << "an object of another class is stored as empty";
}

TEST(PlayStateRecord, ScrollSpeedAndRateKeepTheTimingsConsistent) {
    const auto play = rt::make<PlayState>();
    PlayState::SONG = rt::Value();
    Conductor::set_bpm(100);  // 150 ms a step
    // The offset is 350 divided by the speed, but at least one step: 2.5 gives 140, raised to 150,
    // and 0.5 gives 700.
    play->set_songSpeed(2.5);
    EXPECT_EQ(play->noteKillOffset, 150) << "350 / 2.5 is below a step";
    play->set_songSpeed(0.5);
    EXPECT_EQ(play->noteKillOffset, 700);
    play->set_songSpeed(0);
    EXPECT_EQ(play->noteKillOffset, 150) << "a speed of 0 keeps the offset finite";

    SaveVariables& prefs = *ClientPrefs::data;
    prefs.safeFrames = 10;
    // Ten frames at 60 a second are 166.67 ms, and the rate of 1.5 stretches them to 250.
    play->set_playbackRate(1.5);
    EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, 250);
    EXPECT_EQ(Conductor::offset, 0) << "a chart without an offset";
    // A refused rate leaves the old one in place, and the setter returns the rate kept. NaN has
    // its own case because it compares false with every number, so a check for `<= 0` alone would
    // let it in.
    for (double refused : {0.0, -1.0, std::nan("")}) {
        EXPECT_EQ(play->set_playbackRate(refused), 1.5);
        EXPECT_EQ(play->playbackRate, 1.5);
    }
    // The chart's offset is divided by the rate: 100 / 2 = 50.
    PlayState::SONG = rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"offset", 100}}));
    play->set_playbackRate(2);
    EXPECT_EQ(Conductor::offset, 50);
    PlayState::SONG = rt::Value();
    OrbG::animationTimeScale = 1;
}

class PlayStateHud : public PlayStateSong {};

TEST_F(PlayStateHud, HealthMovesTheBarAndTheIcons) {
    chart({""});
    const auto state = play();
    ASSERT_TRUE(state->healthBar && state->iconP1 && state->iconP2);
    const auto frameOf = [](HealthIcon& icon) { return icon.animation->get_curAnim()->curFrame; };
    const struct {
        double health;
        double percent;
        int32_t p1;
        int32_t p2;
    } cases[] = {{0.3, 15, 1, 0}, {0.4, 20, 0, 0}, {1.6, 80, 0, 0}, {1.8, 90, 0, 1}, {3, 100, 0, 1}};
    // The percent is health over 2, held at 100 for a health of 3. An icon changes frame only past
    // its limit: exactly 20 or 80 percent still shows frame 0.
    for (const auto& c : cases) {
        state->set_health(c.health);
        EXPECT_DOUBLE_EQ(state->healthBar->percent, c.percent) << c.health;
        EXPECT_EQ(frameOf(*state->iconP1), c.p1) << c.health;
        EXPECT_EQ(frameOf(*state->iconP2), c.p2) << c.health;
    }
    step();
    EXPECT_EQ(state->health, 2) << "the frame lowers health to the bar's top";

    // With the flag off, the setter leaves the bar alone, so it stays at 100 instead of falling to
    // 15.
    state->iconsAnimations = false;
    state->set_health(0.3);
    EXPECT_DOUBLE_EQ(state->healthBar->percent, 100);
}

// Both bars stand centred, their pictures with them.
TEST_F(PlayStateHud, TheBarsAreCentred) {
    platform::BitmapData(300, 20, true, 0xFF000000).savePng("mods/images/healthBar.png");
    platform::BitmapData(200, 10, true, 0xFF000000).savePng("mods/images/timeBar.png");
    chart({""});
    const auto state = play();
    for (Bar* bar : {state->healthBar.get(), state->timeBar.get()}) {
        // A background without width would let the centring check pass with no picture loaded.
        ASSERT_GT(bar->bg->width, 0);
        EXPECT_DOUBLE_EQ(bar->bg->x, (OrbG::width - bar->bg->width) / 2);
        EXPECT_DOUBLE_EQ(bar->x, bar->bg->x);
    }
}

TEST_F(PlayStateHud, TheScoreTextReadsTheCountersBeforeTheFirstNote) {
    chart({""});
    const auto state = play();
    EXPECT_EQ(state->scoreTxt->text, "Score: 0 | Misses: 0 | Rating: ?");
    // Before this the label has no value at all, which is not equal to an empty string.
    EXPECT_EQ(state->ratingFC, "") << "the first recalculation leaves an empty label";
    state->instakillOnMiss = true;
    state->RecalculateRating();
    EXPECT_EQ(state->scoreTxt->text, "Score: 0 | Rating: ?");
}

}  // namespace

namespace {

TEST_F(PlayStateHud, SettingsPlaceAndHideTheHud) {
    // Set before `play()`, since the HUD is laid out from the settings as the state is created.
    SaveVariables& prefs = *ClientPrefs::data;
    prefs.downScroll = true;
    prefs.hideHud = true;
    prefs.timeBarType = "Disabled";
    chart({""});
    const auto state = play();
    const double height = OrbG::height;
    EXPECT_DOUBLE_EQ(state->healthBar->y, height * 0.11);
    EXPECT_DOUBLE_EQ(state->iconP1->y, state->healthBar->y - 75);
    EXPECT_DOUBLE_EQ(state->scoreTxt->y, state->healthBar->y + 40);
    EXPECT_DOUBLE_EQ(state->botplayTxt->y, state->healthBar->y + 70);
    EXPECT_DOUBLE_EQ(state->timeTxt->y, height - 44);
    // The chain is false only when every one of them is hidden.
    EXPECT_FALSE(state->healthBar->visible || state->iconP1->visible || state->iconP2->visible || state->scoreTxt->visible);
    EXPECT_FALSE(state->timeTxt->visible || state->timeBar->visible);
    EXPECT_FALSE(state->updateTime);
}

}  // namespace
