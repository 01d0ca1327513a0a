/*
 * Feeds chart events to a running play state and checks what each one changes. Each test starts a
 * song whose chart has no notes, then calls the state's methods directly instead of waiting for
 * the song to reach them. Event values arrive as text, so much of the checking concerns how odd or
 * empty text is read. Queued events depend on Conductor::songPosition, which has to be set before
 * checkEventNote() looks at the queue.
 */
#include <gtest/gtest.h>

#include "PlayStateSong.h"
#include "backend/ClientPrefs.h"
#include "orb/OrbG.h"

namespace {

class PlayStateEvents : public PlayStateSong {
protected:
    // Builds the nested shape makeEvent takes: [time, [[name, value1, value2]]]. The inner list
    // could hold several events for one time; here it holds one.
    static rt::Value eventEntry(double time, const char* name, const char* value1, const char* value2) {
        auto sub = rt::make<rt::Array>(std::initializer_list<rt::Value>{name, value1, value2});
        auto list = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(sub)});
        return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{time, rt::Value(list)}));
    }
};

TEST_F(PlayStateEvents, BuiltInEventsReadTheirValues) {
    chart({""});
    const auto state = play();
    // The number is read from the front of the text, then rounded, and never ends below 1: "2.5"
    // gives 3, "2.4" gives 2, " 4x" gives 4, and text without a number gives 1.
    const struct {
        const char* value;
        int32_t speed;
    } gfSpeeds[] = {{"0", 1}, {"", 1}, {"abc", 1}, {"2.5", 3}, {"2.4", 2}, {" 4x", 4}};
    for (const auto& c : gfSpeeds) {
        state->triggerEvent("Set GF Speed", c.value, "", 0);
        EXPECT_EQ(state->gfSpeed, c.speed) << '"' << c.value << '"';
    }

    // One coordinate is enough to force the camera, the empty one counting as 0; only when both
    // are empty is it released.
    state->triggerEvent("Camera Follow Pos", "100", "", 0);
    EXPECT_TRUE(state->isCameraOnForcedPos);
    EXPECT_EQ(state->camFollow->x, 100);
    EXPECT_EQ(state->camFollow->y, 0);
    state->triggerEvent("Camera Follow Pos", "", "", 0);
    EXPECT_FALSE(state->isCameraOnForcedPos);

    // The text becomes a typed value: "false " is a boolean despite its trailing space, and
    // "1.5abc" is the number 1.5. A dotted name reaches into a member's own field.
    state->triggerEvent("Set Property", "canPause", "false ", 0);
    EXPECT_FALSE(state->canPause);
    state->triggerEvent("Set Property", "boyfriend.alpha", "0.5", 0);
    EXPECT_EQ(state->boyfriend->alpha, 0.5);
    state->triggerEvent("Set Property", "health", "1.5abc", 0);
    EXPECT_EQ(state->health, 1.5);

    // The event's value multiplies the chart's speed: 2 * 1.5 = 3.
    rt::setField(PlayState::SONG, "speed", 2);
    state->triggerEvent("Change Scroll Speed", "1.5", "", 0);
    EXPECT_EQ(state->songSpeed, 3);
}

TEST_F(PlayStateEvents, EventsFireInOrderOnceTheClockReachesThem) {
    chart({""});
    const auto state = play();
    ASSERT_FALSE(state->eventsPushed) << "the prepared names are released after set-up";
    // A late event still queues, with a fresh list of prepared names.
    state->makeEvent(eventEntry(500, "Set GF Speed", "2", ""), 0);
    state->makeEvent(eventEntry(500, "Set GF Speed", "3", ""), 0);
    state->makeEvent(eventEntry(501, "Set GF Speed", "4", ""), 0);
    ASSERT_EQ(state->eventNotes->length(), 3);
    // Three queued events share one name, which is prepared once.
    EXPECT_EQ(state->eventsPushed->length(), 1);
    // At 500 the two events due fire and the one at 501 stays. The second overwrites the first, so
    // a speed of 3 also proves their order.
    Conductor::songPosition = 500;
    state->checkEventNote();
    EXPECT_EQ(state->gfSpeed, 3) << "both events at the position fired, in queue order";
    EXPECT_EQ(state->eventNotes->length(), 1);
}

TEST_F(PlayStateEvents, ADanceIntervalOfZeroDancesOnEveryBeat) {
    chart({""});
    const auto state = play();
    state->gfSpeed = 0;
    state->dad->danceEveryNumBeats = 0;
    for (int32_t beat = 1; beat <= 3; ++beat) {
        state->dad->playAnim("singLEFT", true);
        // Overwriting the name on each beat makes "idle" proof of a new dance; otherwise beats 2
        // and 3 would pass on what beat 1 left.
        state->dad->_lastPlayedAnimation = "pose";
        state->characterBopper(beat);
        EXPECT_EQ(state->dad->getAnimationName(), "idle") << beat;
    }
}

TEST_F(PlayStateEvents, ObjectsGoBehindTheirGroupOrAtTheEnd) {
    chart({""});
    const auto state = play();
    auto prop = rt::make<OrbSprite>();
    state->addBehindDad(prop);
    const auto indexOf = [&](OrbBasic* object) {
        for (int32_t i = 0; i < state->members->length(); ++i)
            if (state->members->get(i).as<OrbBasic>() == object) return i;
        return -1;
    };
    // Members are drawn in list order, so the place just before the group is directly behind it.
    EXPECT_EQ(indexOf(prop.get()) + 1, indexOf(state->dadGroup.get()));
    state->remove(state->gfGroup.get(), true);
    auto late = rt::make<OrbSprite>();
    state->addBehindGF(late);
    EXPECT_EQ(indexOf(late.get()), state->members->length() - 1) << "a group that is not a member puts it last";
}

}  // namespace
