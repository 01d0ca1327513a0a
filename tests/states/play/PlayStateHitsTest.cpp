/*
 * Checks what a hit or a miss does to a playing song. The tests start a song, put notes on its
 * field by hand where they need them, then call the play state's scoring and input methods
 * directly or send a key event, and read back score, health, combo and sprites. The later tests
 * also step frames, to follow the judgement sprites through their fades. Preferences, the song
 * position and the tween manager are globals rather than parts of the play state, so a test sets
 * those it depends on after or before starting its song.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PlayStateSong.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Controls.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace {

class PlayStateHits : public PlayStateSong {
protected:
    // A player note of lane 0 at `time`, on the field.
    static Note* fieldNote(PlayState& state, double time) {
        // The local reference ends on return, so the pointer handed back relies on the field's
        // group holding the note. A test that lets the note leave the field must take a reference
        // of its own first.
        auto note = rt::make<Note>(time, 0);
        note->mustPress = true;
        state.notes->add(note.get());
        return note.get();
    }
};

TEST_F(PlayStateHits, TheTimingDifferenceChoosesTheRating) {
    chart({""});
    const auto state = play();
    // The sign is ignored, the upper bounds belong to the better rating, and the difference is
    // divided by the playback rate. So 45 is still "sick" and 45.5 is "good", 90 at rate 2 counts
    // as 45, and -270 at rate 2 counts as 135, the last "bad" one.
    const struct {
        double difference;
        double rate;
        const char* rating;
    } cases[] = {{0, 1, "sick"},    {45, 1, "sick"}, {-45.5, 1, "good"}, {90, 1, "good"},
                 {135, 1, "bad"},   {136, 1, "shit"}, {90, 2, "sick"},   {-270, 2, "bad"}};
    for (const auto& c : cases) {
        state->set_playbackRate(c.rate);
        Note* note = fieldNote(*state, 1000);
        // A positive difference puts the song before the note, an early press; -45.5 puts it at
        // 1045.5, a late one.
        Conductor::songPosition = 1000 - c.difference;
        state->popUpScore(note);
        EXPECT_EQ(note->rating, c.rating) << c.difference << " at rate " << c.rate;
    }
}

TEST_F(PlayStateHits, APressOnAnEmptyLaneWithoutGhostTappingIsAMiss) {
    ClientPrefs::data->ghostTapping = false;
    chart({""});
    const auto state = play();
    state->healthLoss = 2;
    state->combo = 7;
    ASSERT_TRUE(state->startedCountdown);
    const double health = state->health;
    state->keyPressed(0);
    EXPECT_EQ(state->songScore, -10);
    EXPECT_EQ(state->songMisses, 1);
    EXPECT_EQ(state->totalPlayed, 1);
    EXPECT_EQ(state->combo, 0);
    // The base cost of 0.05 is scaled by healthLoss, here 2, so the press takes 0.1.
    EXPECT_DOUBLE_EQ(state->health, health - 0.05 * 2);
    EXPECT_EQ(state->keysPressed->length(), 1);

    ClientPrefs::data->ghostTapping = true;
    // Another lane than before, so that the count of pressed lanes must grow from 1 to 2 even if a
    // lane is listed only once.
    state->keyPressed(1);
    EXPECT_EQ(state->songMisses, 1) << "a ghost tap costs nothing";
    EXPECT_EQ(state->keysPressed->length(), 2) << "yet the lane counts as pressed";
}

TEST_F(PlayStateHits, AKeyEventHitsTheEarliestNoteAndDropsItsTwin) {
    chart({""});
    const auto state = play();
    Note* first = fieldNote(*state, 1000);
    Note* twin = fieldNote(*state, 1000.5);
    Note* later = fieldNote(*state, 1200);
    // Set by hand, so that the order and spacing of the notes decide the outcome: the twin is 0.5
    // ms after the first, the later note 200 ms.
    for (Note* note : {first, twin, later}) note->canBeHit = true;
    // Hit and dropped notes leave the field, and these references keep them readable afterwards.
    const rt::Ref<Note> keepFirst(first), keepTwin(twin), keepLater(later);
    Conductor::songPosition = 1000;
    const int32_t left = kLaneKeys[0].second;
    keyDown(left);
    EXPECT_TRUE(keepFirst->wasGoodHit);
    EXPECT_FALSE(keepFirst->exists) << "a hit note leaves the field";
    EXPECT_FALSE(keepTwin->exists) << "its twin goes without a hit or a miss";
    EXPECT_TRUE(keepLater->exists);
    EXPECT_EQ(state->combo, 1);
    EXPECT_EQ(state->songMisses, 0);
    EXPECT_EQ(state->songScore, 350);
    // No key up has come in between. Were this taken as a press, the later note, still hittable,
    // would be hit.
    keyDown(left);
    EXPECT_TRUE(keepLater->exists) << "a held key's repeats are not presses";
    keyUp(left);
}

TEST_F(PlayStateHits, AMissedHoldCostsOnceForItsWholeTail) {
    chart({""});
    const auto state = play();
    state->guitarHeroSustains = true;
    Note* head = fieldNote(*state, 1000);
    std::vector<rt::Ref<Note>> pieces;
    for (int32_t k = 0; k < 3; ++k) {
        // The pieces start at 1000, 1125 and 1250. They are not added to the field, so the miss
        // can reach them only through the head's tail, which is why both links are made here.
        auto piece = rt::make<Note>(1000 + 125.0 * k, 0, rt::Ref<Note>(head), true);
        piece->mustPress = true;
        piece->parent = rt::Ref<Note>(head);
        head->tail->push(rt::Value(piece));
        pieces.push_back(piece);
    }
    const double health = state->health;
    state->noteMiss(head);
    // The head and its three pieces are paid for together, 0.1 each, while the miss counter rises
    // by one.
    EXPECT_DOUBLE_EQ(state->health, health - 4 * 0.1);
    EXPECT_EQ(state->songMisses, 1);
    EXPECT_DOUBLE_EQ(head->alpha, 0.35);
    for (const auto& piece : pieces) {
        EXPECT_TRUE(piece->missed && piece->tooLate && piece->ignoreNote);
        EXPECT_DOUBLE_EQ(piece->alpha, 0.35);
    }
    state->noteMiss(pieces[1].get());
    EXPECT_EQ(state->songMisses, 1) << "the rest of the hold costs nothing more";
    EXPECT_DOUBLE_EQ(state->health, health - 4 * 0.1);
}

// The judgement sprites of a hit, in member order, with where each one starts.
struct Shown {
    // Borrowed pointers: the group or the play state must keep the sprites. After a sprite has
    // left the group, use them only for comparison.
    std::vector<OrbSprite*> sprites;
    std::vector<std::pair<double, double>> places;
};

Shown judgementOf(const PlayState& state) {
    Shown shown;
    // Members that are null, not sprites or no longer alive are passed over.
    for (const rt::Value& member : state.comboGroup->group->members->items)
        if (auto* sprite = member.as<OrbSprite>(); sprite && sprite->alive) {
            shown.sprites.push_back(sprite);
            shown.places.emplace_back(sprite->x, sprite->y);
        }
    return shown;
}

TEST_F(PlayStateHits, FadedJudgementSpritesLeaveTheGroupAndShowALaterHit) {
    chart({""});
    const auto state = play();
    ClientPrefs::data->comboStacking = true;
    state->combo = 1;
    state->popUpScore(fieldNote(*state, 1000));
    const Shown first = judgementOf(*state);
    ASSERT_EQ(first.sprites.size(), 4u) << "the rating and the digits 0, 0, 1";
    EXPECT_DOUBLE_EQ(first.places[0].first, OrbG::width * 0.35 - 40) << "the rating comes first";
    // One beat at 120 BPM before the rating fades, two before the digits do, 0.2 s each.
    stepUntil([&] { return state->comboGroup->group->length == 0; }, 90);
    // The wait ends at its limit of 90 steps, 1.5 s, even if the group is not empty, so the length
    // is checked again here.
    EXPECT_EQ(state->comboGroup->group->length, 0) << "every sprite left the group when its fade ended";

    // The combo is unchanged, so the same digits are shown and each sprite must start where it did
    // before.
    state->popUpScore(fieldNote(*state, 1000));
    const Shown second = judgementOf(*state);
    ASSERT_EQ(second.sprites.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(second.sprites[i], first.sprites[i]) << "member " << i << " is the same sprite, in the same place";
        EXPECT_EQ(second.places[i], first.places[i]) << "member " << i;
        EXPECT_DOUBLE_EQ(second.sprites[i]->alpha, 1);
        // The y axis points down, so a negative velocity moves the sprite up.
        EXPECT_LT(second.sprites[i]->velocity->y, 0) << "it jumps again";
    }
}

TEST_F(PlayStateHits, WithoutComboStackingAHitClearsTheLastOneAndItsFades) {
    chart({""});
    const auto state = play();
    ClientPrefs::data->comboStacking = false;
    state->combo = 12;
    state->popUpScore(fieldNote(*state, 1000));
    // 0.75 s: the first rating is fading.
    for (int32_t i = 0; i < 45; ++i) step();
    ASSERT_LT(judgementOf(*state).sprites.front()->alpha, 1);
    state->combo = 13;
    state->popUpScore(fieldNote(*state, 1000));
    EXPECT_EQ(state->comboGroup->group->length, 4) << "only the new hit's rating and digits";
    // 0.33 s later the new rating has not begun to fade, whatever the first hit's fades were.
    for (int32_t i = 0; i < 20; ++i) step();
    const Shown shown = judgementOf(*state);
    ASSERT_EQ(shown.sprites.size(), 4u);
    // The new hit may be using the first hit's sprites again, so a fade left running from that hit
    // would show here as an alpha below 1.
    for (OrbSprite* sprite : shown.sprites) EXPECT_DOUBLE_EQ(sprite->alpha, 1);
    stepUntil([&] { return state->comboGroup->group->length == 0; }, 90);
    EXPECT_EQ(state->comboGroup->group->length, 0);
    // The preference is global and would otherwise outlast this test.
    ClientPrefs::data->comboStacking = true;
}

TEST_F(PlayStateHits, AJudgementFadeRenewsAFinishedTweenAsANewOne) {
    chart({""});
    const auto state = play();
    // A ping-pong tween with an ease, a delay and a callback, cancelled after a loop: its
    // manager keeps it, and nothing else holds it once `used` goes.
    auto target = rt::make<OrbSprite>();
    auto options = rt::make<rt::Record>();
    options->set("type", OrbTween::PINGPONG);
    options->set("startDelay", 0.05);
    options->set("ease", rt::getField(rt::Value(OrbEase::staticClass()), "quadIn"));
    int32_t loops = 0;
    options->set("onComplete", rt::Value(rt::makeFunction("loop", 1, [&loops](std::span<const rt::Value>) {
                     ++loops;
                     return rt::Value();
                 })));
    const rt::Value toX(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"x", 100}}));
    rt::Ref<VarTween> used = OrbTween::tween(rt::Value(target), toX, 0.1, rt::Value(options));
    // Twelve steps are 0.2 s, past the 0.05 s delay and the first 0.1 s run, so the tween is on
    // its way back when cancelled.
    for (int32_t i = 0; i < 12; ++i) step();
    ASSERT_GT(used->executions, 0) << "it ran a loop and turned back";
    used->cancel();
    const int32_t loopsRun = loops;
    const double leftAt = target->x;
    // Kept only as an address to compare with; the next line gives up the test's own hold on the
    // tween.
    const OrbTween* old = used.get();
    used = nullptr;

    state->combo = 1;
    state->popUpScore(fieldNote(*state, 1000));
    const OrbTween* renewed = nullptr;
    for (const rt::Value& entry : OrbTween::globalManager->_tweens->items)
        if (entry.rawObject() == old) renewed = entry.as<OrbTween>();
    ASSERT_NE(renewed, nullptr) << "a fade took the kept tween";
    // Each check covers something the old tween had set: its ping-pong type, its ease, its loop
    // count and its direction.
    EXPECT_EQ(renewed->type, OrbTween::ONESHOT);
    EXPECT_TRUE(renewed->ease.isNull());
    EXPECT_EQ(renewed->executions, 0);
    EXPECT_FALSE(renewed->backward);
    stepUntil([&] { return state->comboGroup->group->length == 0; }, 90);
    // A fade that had kept the ping-pong type would loop without end, and its sprite would stay in
    // the group.
    EXPECT_EQ(state->comboGroup->group->length, 0) << "every fade ended and laid its sprite aside";
    EXPECT_DOUBLE_EQ(target->x, leftAt) << "the old target is left alone";
    EXPECT_EQ(loops, loopsRun) << "the old callback is gone";
}

}  // namespace
