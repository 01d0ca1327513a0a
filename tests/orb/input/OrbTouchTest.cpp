/*
 * Sends touch events to the stage and checks how the touch manager turns them into touch objects,
 * states, lists and swipes. A begin or a move shows on the touch at once, but moving on from just
 * pressed, and leaving the list after an end, takes steps. Ended touches are kept in an inactive
 * list and used again for later fingers, so a touch object can stand for several ids over its
 * life.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "platform/display/Stage.h"
#include "runtime/ClassInfo.h"

namespace {

constexpr int32_t JR = OrbInput::JUST_RELEASED, R = OrbInput::RELEASED, P = OrbInput::PRESSED,
                  JP = OrbInput::JUST_PRESSED;

class OrbTouchTest : public HeadlessGame {
protected:
    OrbTouchManager& touches() { return *OrbG::touches; }
    void touch(const char* type, int32_t id, double x = 0, double y = 0, double pressure = 0.5) {
        app->stage().dispatchEvent(rt::make<platform::TouchEvent>(type, true, false, id, x, y, pressure));
    }
    void begin(int32_t id, double x = 0, double y = 0) { touch(platform::TouchEvent::TOUCH_BEGIN, id, x, y); }
    // The pressure differs from the default of 0.5, so a test can see that a move updates it.
    void move(int32_t id, double x, double y) { touch(platform::TouchEvent::TOUCH_MOVE, id, x, y, 0.25); }
    void end(int32_t id) { touch(platform::TouchEvent::TOUCH_END, id); }
    int32_t state(int32_t id) {
        const rt::Ref<OrbTouch> t = touches().getByID(id);
        return t ? t->input->current : -99;  // -99: not active
    }
};

TEST_F(OrbTouchTest, EventsBecomeStatesAndTouchesLeaveTwoStepsAfterTheirEnd) {
    struct Case {
        const char* events;  // 'b' begin, 'e' end, '.' a step
        int32_t state;
    };
    // A begin is just pressed at once and through its first step, then pressed from the second. In
    // "b.bb." the repeated begins for a held id do not restart the press. After an end the three
    // steps give just released, released and gone. An end for an unknown id does nothing, and a
    // begin after an end in "b.e.b." presses the touch anew.
    const Case cases[] = {
        {"b", JP},    {"b.", JP},    {"b..", P},     {"b.bb.", P}, {"b.e.", JR}, {"b.e..", R},
        {"b.e...", -99}, {"be.", JR}, {"e.", -99},   {"b.e.b.", JP},
    };
    int32_t id = 0;
    for (const Case& c : cases) {
        // Each row gets a fresh id, and reset() at the end of the row drops its touch, so no state
        // carries over.
        ++id;
        for (const char* e = c.events; *e; ++e) {
            if (*e == 'b') begin(id);
            if (*e == 'e') end(id);
            if (*e == '.') step();
        }
        EXPECT_EQ(state(id), c.state) << c.events;
        touches().reset();
    }
}

TEST_F(OrbTouchTest, TouchesMoveAndMakeSwipes) {
    begin(4, 10, 20);
    step();
    ASSERT_EQ(touches().justStarted()->length(), 1);
    const rt::Ref<OrbTouch> t = touches().getByID(4);
    EXPECT_EQ(std::pair(t->screenX, t->screenY), std::pair(10, 20));
    EXPECT_EQ(std::pair(t->justPressedPosition->x, t->justPressedPosition->y), std::pair(10.0, 20.0));
    EXPECT_EQ(t->justPressedTimeInTicks, game->ticks);
    move(4, 40.9, 20);
    // The move acts without a step, and the screen position drops the fraction of 40.9.
    EXPECT_EQ(t->screenX, 40);
    EXPECT_DOUBLE_EQ(t->pressure, 0.25);
    move(5, 1, 1);  // no such touch
    end(4);
    step();
    EXPECT_EQ(touches().justReleased()->length(), 1);
    EXPECT_EQ(touches().justStarted()->length(), 0);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0]->ID, 4);
    // end() sends the position (0, 0), yet the swipe ends at the last move: from (10, 20) to (40,
    // 20) is 30.
    EXPECT_DOUBLE_EQ(swipes[0]->get_distance(), 30);
    // The swipe shares the touch's press point and does not copy it.
    EXPECT_EQ(swipes[0]->startPosition, t->justPressedPosition);

    // Begun and ended between two steps: never just pressed; the swipe starts where this touch
    // object was last pressed. A new object has (0, 0) and -1.
    begin(9, 5, 5);
    end(9);
    step();
    ASSERT_EQ(swipes.size(), 2u);
    EXPECT_EQ(swipes[1]->_startTimeInTicks, -1);
}

TEST_F(OrbTouchTest, EndedTouchesAreReusedNewestFirst) {
    begin(1);
    begin(2);
    EXPECT_EQ(touches().getFirst()->get_touchPointID(), 1);
    const rt::Ref<OrbTouch> first = touches().getByID(1), second = touches().getByID(2);
    end(1);
    end(2);
    // Just released, released, then off the list, so three steps are needed before the objects can
    // be used again.
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(touches().list->length(), 0);
    EXPECT_FALSE(touches().getFirst());
    EXPECT_EQ(touches()._inactiveTouches->length(), 2);
    begin(7);
    EXPECT_EQ(touches().getByID(7), first);  // dropped last: the list is walked newest first
    EXPECT_EQ(state(7), JP);
    // The inactive list gives out the object added last first, so the second begin gets the one
    // that remains.
    begin(8);
    EXPECT_EQ(touches().getByID(8), second);
}

TEST_F(OrbTouchTest, FocusLossDropsTouchesWithoutSwipes) {
    begin(3);
    step();
    // The list empties here without a step, and no touch passes through just released, so no swipe
    // can come of it.
    touches().onFocusLost();
    EXPECT_EQ(touches().list->length(), 0);
    // The finger may still be down after the loss; its later events find no touch with this id and
    // are ignored.
    move(3, 20, 20);
    end(3);
    step();
    step();
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(state(3), -99);
}

TEST_F(OrbTouchTest, ListsFillTheGivenArrayAndDestroyEndsEverything) {
    begin(1);
    step();
    auto given = rt::make<rt::Array>();
    // A leftover entry shows that the list is emptied before it is filled: the length is 1
    // afterwards, not 2.
    given->push(rt::Value(5));
    EXPECT_EQ(touches().justStarted(given), given);
    EXPECT_EQ(given->length(), 1);
    EXPECT_TRUE(given->get(0).as<OrbTouch>());

    const rt::Ref<OrbTouch> t = touches().getByID(1);
    // An id of null reads as 0 instead of failing.
    t->input->ID = rt::Value();
    EXPECT_EQ(t->get_touchPointID(), 0);
    // The handle t keeps the touch object alive, so the test can see that destroy() also cleared
    // the input of a touch still active.
    touches().destroy();
    EXPECT_FALSE(t->input);
    begin(2);  // heard no longer
    end(2);
    step();
    EXPECT_FALSE(touches().list);
}

}  // namespace

// A new manager reads the platform's touch limit and asks it for single touch points.
TEST_F(OrbTouchTest, ManagerReadsTheTouchLimitAndAsksForTouchPoints) {
    const rt::Value multitouch(rt::ClassInfo::byName("openfl.ui.Multitouch"));
    const rt::EnumInfo* mode = rt::EnumInfo::byName("openfl.ui.MultitouchInputMode");
    ASSERT_NE(mode, nullptr);
    // The mode is first set to something else, so that TOUCH_POINT at the end can only come from
    // the new manager.
    rt::setField(multitouch, "inputMode", rt::Value(mode->value(mode->indexOf("NONE"))));
    EXPECT_EQ(rt::getField(multitouch, "inputMode").toString(), "NONE");
    // A value no limit can have, which the constructor must overwrite. It counts 10 points for
    // each touch device SDL reports, so the limit is 0 on a machine without one.
    OrbTouchManager::maxTouchPoints = -1;
    const rt::Value manager = rt::ClassInfo::byName("orb.input.touch.OrbTouchManager")->construct({});
    ASSERT_FALSE(manager.isNull());
    EXPECT_EQ(OrbTouchManager::maxTouchPoints, 10 * SDL_GetNumTouchDevices());
    EXPECT_EQ(rt::getProperty(multitouch, "maxTouchPoints"), rt::Value(OrbTouchManager::maxTouchPoints));
    EXPECT_EQ(rt::getField(multitouch, "inputMode").toString(), "TOUCH_POINT");
}
