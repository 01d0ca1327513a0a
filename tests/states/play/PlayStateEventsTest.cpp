/*
 * Feeds chart events to a play state, either straight through triggerEvent or by way of its queue,
 * and checks their effect. Queued events wait in eventNotes until checkEventNote finds that the
 * clock, which the tests set by hand, has reached their time. The last two tests leave events
 * aside and cover dancing on beats and the order of the state's members.
 */
#include <gtest/gtest.h>

#include "PlayStateSong.h"
#include "backend/ClientPrefs.h"
#include "orb/OrbG.h"
#include "states/QueuedEvent.h"

namespace {

class PlayStateEvents : public PlayStateSong {
protected:
    // Builds the nested shape a chart uses, a time followed by a list of events: [500, [["Set GF
    // Speed", "2", ""]]].
    static rt::Value eventEntry(double time, const char* name, const char* value1, const char* value2) {
        auto sub = rt::make<rt::Array>(std::initializer_list<rt::Value>{name, value1, value2});
        auto list = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(sub)});
        return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{time, rt::Value(list)}));
    }
};

TEST_F(PlayStateEvents, BuiltInEventsReadTheirValues) {
    chart({""});
    const auto state = play();
    // The leading number is read, rounded and kept at 1 or more: "2.5" gives 3, "2.4" gives 2, "
    // 4x" gives 4, and text without a number gives 1.
    const struct {
        const char* value;
        int32_t speed;
    } gfSpeeds[] = {{"0", 1}, {"", 1}, {"abc", 1}, {"2.5", 3}, {"2.4", 2}, {" 4x", 4}};
    for (const auto& c : gfSpeeds) {
        state->triggerEvent("Set GF Speed", c.value, "", 0);
        EXPECT_EQ(state->gfSpeed, c.speed) << '"' << c.value << '"';
    }

    // One coordinate is enough to force the position, and the empty one counts as 0. With both
    // empty the camera is released.
    state->triggerEvent("Camera Follow Pos", "100", "", 0);
    EXPECT_TRUE(state->isCameraOnForcedPos);
    EXPECT_EQ(state->camFollow->x, 100);
    EXPECT_EQ(state->camFollow->y, 0);
    state->triggerEvent("Camera Follow Pos", "", "", 0);
    EXPECT_FALSE(state->isCameraOnForcedPos);

    // The text becomes a typed value: "false " is a boolean despite its trailing space, and
    // "1.5abc" gives the number 1.5.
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
    // Same time as the event before it but another value, so the final speed tells the order: 3 if
    // queue order holds, 2 if it is reversed. The event at 501 must stay queued.
    state->makeEvent(eventEntry(500, "Set GF Speed", "3", ""), 0);
    state->makeEvent(eventEntry(501, "Set GF Speed", "4", ""), 0);
    ASSERT_EQ(state->eventNotes->length(), 3);
    // Three events of one name leave a single prepared name.
    EXPECT_EQ(state->eventsPushed->length(), 1);
    Conductor::songPosition = 500;
    state->checkEventNote();
    EXPECT_EQ(state->gfSpeed, 3) << "both events at the position fired, in queue order";
    EXPECT_EQ(state->eventNotes->length(), 1);
}

// "Set Property" finds its object the way scripts name objects: a sprite a script made, a
// variable a script set.
TEST_F(PlayStateEvents, SetPropertyReachesWhatScriptsMade) {
    write("mods/scripts/made.lua", "function onCreate() makeLuaSprite('mySpr', '', 0, 0); addLuaSprite('mySpr');"
                                   " setVar('myVar', 1) end\n");
    chart({""});
    const auto state = play();
    state->triggerEvent("Set Property", "mySpr.alpha", "0.25", 0);
    state->triggerEvent("Set Property", "myVar", "7", 0);
    const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
    EXPECT_EQ(rt::getProperty(variables->get("mySpr"), "alpha").toFloat(), 0.25);
    EXPECT_EQ(variables->get("myVar").toFloat(), 7);
    // Any line in the debug group fails the test with its own text, so a script error is not
    // passed over.
    for (const rt::Value& line : state->luaDebugGroup->members->items)
        ADD_FAILURE() << rt::getProperty(line, "text").toString();
}

// The queue keeps the chart's values as they are; firing hands them on as text, then removes.
TEST_F(PlayStateEvents, QueuedValuesStayAsTheChartGivesThem) {
    write("mods/scripts/count.lua", "function onEvent(n, v1, v2) setVar('left', getProperty('eventNotes.length')) end\n");
    chart({""});
    const auto state = play();
    // An integer and a null in place of text, to show that queueing converts neither.
    auto sub = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Set GF Speed", 2, rt::Value()});
    auto list = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(sub)});
    state->makeEvent(rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{100, rt::Value(list)})), 0);
    const QueuedEvent* queued = state->eventNotes->get(state->eventNotes->length() - 1).as<QueuedEvent>();
    ASSERT_TRUE(queued);
    EXPECT_TRUE(queued->value1.isInt());
    EXPECT_TRUE(queued->value2.isNull());
    Conductor::songPosition = 100;
    state->checkEventNote();
    EXPECT_EQ(state->gfSpeed, 2);
    // The script stored the queue's length from inside onEvent. It reads 1 there and 0 afterwards,
    // so the event is removed after its scripts have run.
    EXPECT_EQ(MusicBeatState::getVariables()->get("left").toInt(), 1) << "still queued while it fires";
    EXPECT_EQ(state->eventNotes->length(), 0);
}

TEST_F(PlayStateEvents, ADanceIntervalOfZeroDancesOnEveryBeat) {
    chart({""});
    const auto state = play();
    // Both intervals are 0, which a plain remainder of the beat could not divide by.
    state->gfSpeed = 0;
    state->dad->danceEveryNumBeats = 0;
    for (int32_t beat = 1; beat <= 3; ++beat) {
        state->dad->playAnim("singLEFT", true);
        // Overwrites the name playAnim left, so an "idle" found below can come only from this
        // beat's dance.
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
    // Gives the object's place among the members, or -1 when it is not there.
    const auto indexOf = [&](OrbBasic* object) {
        for (int32_t i = 0; i < state->members->length(); ++i)
            if (state->members->get(i).as<OrbBasic>() == object) return i;
        return -1;
    };
    // Directly before the group, with nothing between them.
    EXPECT_EQ(indexOf(prop.get()) + 1, indexOf(state->dadGroup.get()));
    // With its group gone from the members, the next insertion has no place to refer to.
    state->remove(state->gfGroup.get(), true);
    auto late = rt::make<OrbSprite>();
    state->addBehindGF(late);
    EXPECT_EQ(indexOf(late.get()), state->members->length() - 1) << "a group that is not a member puts it last";
}

}  // namespace
