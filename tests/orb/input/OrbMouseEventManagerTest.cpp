/*
 * Tests the mouse callbacks of objects registered with the manager, inside a running headless
 * game. Each registered object gets callbacks that write "<name>.<what>" into a journal. A test
 * places the pointer or sends mouse and touch events, runs a step, and compares that step's
 * journal entries, mostly in exact order. The registrations live in the shared
 * OrbMouseEvent::globalManager, so cases that need a clean start empty it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/input/mouse/OrbMouseEventManager.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbSignalHandler.h"
#include "platform/display/Stage.h"
#include "platform/events/TouchEvent.h"
#include "runtime/Error.h"

namespace {

class OrbMouseEventManagerTest : public HeadlessGame {
protected:
    OrbMouseEventManager& events() { return *OrbMouseEvent::globalManager; }
    // A callback that notes "<name>.<what>".
    rt::Value noting(const std::string& name, const std::string& what) {
        // The callback copies both strings but holds a bare pointer to the fixture, so it must not
        // be called once the fixture is gone.
        return rt::Value(rt::makeFunction(what, 1, [this, name, what](std::span<const rt::Value>) {
            journal.push_back(name + "." + what);
            return rt::Value();
        }));
    }
    // An object 20 × 20 at (x, y), registered with every callback noted under its name.
    rt::Ref<OrbObject> registered(const std::string& name, double x, double y, bool mouseChildren = false,
                                  rt::Ref<OrbObject> object = nullptr) {
        // A given object keeps its own place and size; x and y are then unused.
        if (!object) object = rt::make<OrbObject>(x, y, 20, 20);
        OrbMouseEvent::add(object, noting(name, "down"), noting(name, "up"), noting(name, "over"), noting(name, "out"),
                           mouseChildren);
        // The setters find the registration by object, so add must come first. For an object
        // registered twice they change the first registration, and the second has only the four
        // callbacks given to add.
        OrbMouseEvent::setMouseClickCallback(object, noting(name, "click"));
        OrbMouseEvent::setMouseDoubleClickCallback(object, noting(name, "double"));
        OrbMouseEvent::setMouseMoveCallback(object, noting(name, "move"));
        OrbMouseEvent::setMouseWheelCallback(object, noting(name, "wheel"));
        return object;
    }
    void moveTo(double x, double y) { app->stage().setMousePosition({x, y}); }
    // The callbacks of one step.
    std::vector<std::string> stepped() {
        journal.clear();
        step();
        return journal;
    }
    void click() {
        mouseEvent(platform::MouseEvent::MOUSE_DOWN);
        step();
        // The release is only sent here; up and click come in the step the caller runs next.
        mouseEvent(platform::MouseEvent::MOUSE_UP);
    }
    // The next frame `ms` after the last; its callbacks.
    std::vector<std::string> frameAfter(int32_t ms) {
        journal.clear();
        // Moves the clock by ms instead of 17 and leaves _accumulator alone, so unlike step it
        // does not promise exactly one update.
        now += ms;
        game->onEnterFrame();
        return journal;
    }

    std::vector<std::string> journal;
    using Calls = std::vector<std::string>;
};

TEST_F(OrbMouseEventManagerTest, OverMoveWheelAndOut) {
    const auto a = registered("a", 10, 10);
    moveTo(15, 15);
    // over comes before move in the same step. The next step is silent because the pointer rests.
    EXPECT_EQ(stepped(), (Calls{"a.over", "a.move"}));
    EXPECT_EQ(stepped(), Calls{});
    mouseEvent(platform::MouseEvent::MOUSE_WHEEL, 2);
    EXPECT_EQ(stepped(), Calls{"a.wheel"});
    moveTo(50, 40);
    EXPECT_EQ(stepped(), Calls{"a.out"});
    moveTo(15, 15);
    stepped();
    a->visible = false;
    // Hiding an object under a resting pointer counts as leaving it.
    EXPECT_EQ(stepped(), Calls{"a.out"});
}

TEST_F(OrbMouseEventManagerTest, HitsCoverTheRegistrationsBehindThem) {
    struct Case {
        bool aChildren, bChildren;
        Calls over;
    };
    const Case cases[] = {
        {false, false, {"a.over"}},
        {true, false, {"a.over", "b.over"}},  // a lets the search go on to b
        {true, true, {"b.over", "a.over"}},   // the newest with mouseChildren comes first
        {false, true, {"a.over"}},            // added after a, b lies behind it
    };
    moveTo(15, 15);
    for (const Case& c : cases) {
        // Registrations of the previous case would otherwise stay in the list and cover the new
        // ones.
        events().removeAll();
        registered("a", 10, 10, c.aChildren);
        registered("b", 5, 5, c.bChildren);
        // Other calls are left out, such as the move that the first case reports because the
        // pointer was only just placed.
        Calls over;
        for (const std::string& call : stepped())
            if (call.ends_with(".over")) over.push_back(call);
        EXPECT_EQ(over, c.over) << c.aChildren << c.bChildren;
    }
}

TEST_F(OrbMouseEventManagerTest, DownAndUpForEachListedButton) {
    const auto a = registered("a", 10, 10);
    auto both = rt::make<rt::Array>();
    both->push(rt::Value(-1));
    both->push(rt::Value(-3));
    OrbMouseEvent::setObjectMouseButtons(a, both);
    moveTo(15, 15);
    stepped();
    mouseEvent(platform::MouseEvent::MOUSE_DOWN);
    mouseEvent(platform::MouseEvent::RIGHT_MOUSE_DOWN);
    // down is called once for each listed button pressed in the step, so two buttons give two
    // calls; the single release below gives one up.
    EXPECT_EQ(stepped(), (Calls{"a.down", "a.down"}));
    mouseEvent(platform::MouseEvent::RIGHT_MOUSE_UP);
    EXPECT_EQ(stepped(), Calls{"a.up"});
}

TEST_F(OrbMouseEventManagerTest, ClicksAndDoubleClicks) {
    registered("a", 10, 10);
    registered("b", 40, 10);
    moveTo(15, 15);
    stepped();
    struct Case {
        int32_t gap;  // ms between the two releases
        Calls second;
    };
    // The limit is inclusive: releases 500 ms apart make a double click, 501 ms apart do not.
    const Case cases[] = {{500, {"a.click", "a.double"}}, {501, {"a.click"}}};
    for (const Case& c : cases) {
        click();
        EXPECT_EQ(stepped(), (Calls{"a.up", "a.click"})) << c.gap;
        mouseEvent(platform::MouseEvent::MOUSE_DOWN);
        // Time is counted from the first release, handled in the step just before. For a gap of
        // 500 the press is handled after 400 ms and the second release 100 ms later, at 500.
        frameAfter(c.gap - 100);
        mouseEvent(platform::MouseEvent::MOUSE_UP);
        Calls clicks;
        for (const std::string& call : frameAfter(100))
            if (call != "a.up") clicks.push_back(call);
        EXPECT_EQ(clicks, c.second) << c.gap;
        frameAfter(1000);  // the next pair starts afresh
    }

    // A third quick click starts a new pair.
    click();
    stepped();
    click();
    stepped();
    click();
    // The third release comes only 34 ms after the second, well within the limit, but the double
    // click has used up the pair.
    EXPECT_EQ(stepped(), (Calls{"a.up", "a.click"}));

    // Pressed on a, released on b: no click.
    mouseEvent(platform::MouseEvent::MOUSE_DOWN);
    stepped();
    moveTo(45, 15);
    mouseEvent(platform::MouseEvent::MOUSE_UP);
    // The pointer moves before the release is handled, so a gets its out first and the up goes to
    // b. Neither gets a click, since the press was on a.
    EXPECT_EQ(stepped(), (Calls{"a.out", "b.over", "b.move", "b.up"}));
}

TEST_F(OrbMouseEventManagerTest, TouchesHitButOnlyTheMouseClicks) {
    registered("a", 10, 10);
    // Parks the mouse away from the object, so that the hits below can only come from the touch.
    moveTo(60, 45);
    stepped();
    app->stage().dispatchEvent(rt::make<platform::TouchEvent>("touchBegin", true, false, 1, 15, 15));
    EXPECT_EQ(stepped(), Calls{"a.over"});
    app->stage().dispatchEvent(rt::make<platform::TouchEvent>("touchEnd", true, false, 1, 15, 15));
    EXPECT_EQ(stepped(), Calls{});
    stepped();
    // The end of a touch does not give out at once: the first two steps after it pass without, and
    // the third reports it.
    EXPECT_EQ(stepped(), Calls{"a.out"});
}

TEST_F(OrbMouseEventManagerTest, DisabledMouseOnlyGivesOverAndOut) {
    registered("a", 10, 10);
    OrbG::mouse->enabled = false;
    moveTo(15, 15);
    EXPECT_EQ(stepped(), Calls{"a.over"});
    // Presses the button object directly, without a platform event, so the silent steps show that
    // down is withheld even while the button itself is pressed.
    OrbG::mouse->_leftButton->press();
    EXPECT_EQ(stepped(), Calls{});
    EXPECT_EQ(stepped(), Calls{});
    OrbG::mouse->enabled = true;
}

TEST_F(OrbMouseEventManagerTest, PixelPerfectSpritesIgnoreTransparentPixels) {
    auto clear = rt::make<OrbSprite>(10, 10);
    // The top byte of the colour is its alpha, so this sprite covers the pointer with pixels that
    // are all transparent.
    clear->makeGraphic(20, 20, 0x00000000);
    auto solid = rt::make<OrbSprite>(10, 10);
    solid->makeGraphic(20, 20, 0xFF00FF00);
    moveTo(15, 15);
    registered("clear", 0, 0, false, clear);
    EXPECT_EQ(stepped(), Calls{});
    // Without pixelPerfect the sprite's bounds decide, and the same sprite is hit. No move
    // follows, as the pointer has not moved since the last step.
    OrbMouseEvent::globalManager->get(clear)->pixelPerfect = false;
    EXPECT_EQ(stepped(), (Calls{"clear.over"}));
    events().removeAll();
    registered("solid", 0, 0, false, solid);
    EXPECT_EQ(stepped(), (Calls{"solid.over"}));
}

TEST_F(OrbMouseEventManagerTest, RegistrationsByObject) {
    const auto a = registered("a", 10, 10);
    registered("a2", 0, 0, false, a);
    EXPECT_TRUE(OrbMouseEvent::isObjectMouseEnabled(a));
    OrbMouseEvent::setObjectMouseEnabled(a, false);  // setters reach the first registration only
    moveTo(15, 15);
    EXPECT_EQ(stepped(), (Calls{"a2.over"}));
    // Holds a reference so that the record can still be read after remove has destroyed it.
    const auto record = events().get(a);
    OrbMouseEvent::remove(a);
    // One remove takes out both registrations of the object.
    EXPECT_EQ(events()._list->length(), 0);
    EXPECT_FALSE(record->object);
    EXPECT_EQ(record->mouseEnabled, false);
    EXPECT_FALSE(OrbMouseEvent::isObjectMouseEnabled(a));
    // For an object that is not registered, the enabled query answers false but this one throws.
    EXPECT_THROW(OrbMouseEvent::isObjectMouseChildren(a), rt::Error);
    EXPECT_EQ(stepped(), Calls{});  // the destroyed record in the over list calls nothing

    auto defaults = rt::make<OrbMouseEvent>(rt::Value(a), rt::Value(), rt::Value(), rt::Value(), rt::Value(), false,
                                            true, true, nullptr);
    // A null button list becomes a list holding just -1. sprite stays empty because the object is
    // a plain OrbObject.
    EXPECT_EQ(defaults->mouseButtons->length(), 1);
    EXPECT_EQ(defaults->mouseButtons->get(0), rt::Value(-1));
    EXPECT_FALSE(defaults->sprite);
}

TEST_F(OrbMouseEventManagerTest, ReorderFollowsDrawingAndStateSwitchesClear) {
    const auto a = registered("a", 10, 10);
    const auto b = registered("b", 10, 10);
    const auto outside = registered("outside", 10, 10);
    game->_state->add(a.get());
    game->_state->add(b.get());
    OrbMouseEvent::reorder();
    // outside was not added to the state, so reorder drops its registration and two of three
    // remain.
    ASSERT_EQ(events()._list->length(), 2);
    EXPECT_EQ(events()._list->get(0).as<OrbMouseEvent>()->object, b);  // drawn last, first hit
    OrbG::switchState(NextState(rt::make<OrbState>()));
    step();
    EXPECT_EQ(events()._list->length(), 0);
    EXPECT_EQ(events()._overList->length(), 0);
}

TEST_F(OrbMouseEventManagerTest, ItsSwitchListenerCopiedElsewhereOutlivesIt) {
    const auto kept = registered("kept", 10, 10);
    const rt::Ref<OrbSignal0> switching = OrbG::signals->preStateSwitch;
    auto manager = rt::make<OrbMouseEventManager>();
    manager->add(rt::make<OrbObject>(0, 0, 20, 20), noting("gone", "down"));
    // The new manager has just added its listener to the signal, so it is the last handler. The
    // copy keeps the function alive after the manager is gone.
    const rt::Value copied = switching->handlers->get(switching->handlers->length() - 1).as<OrbSignalHandler>()->listener;
    ASSERT_TRUE(copied.asFunction());
    // Drops the only reference to the manager, whose end must take its listener off the signal.
    manager = nullptr;
    EXPECT_FALSE(switching->has(copied));

    // The leftover function must do nothing: it may neither reach into the destroyed manager nor
    // clear the live one, which still holds "kept".
    EXPECT_NO_THROW(rt::callValue(copied));
    EXPECT_EQ(events()._list->length(), 1);  // the live manager's registrations stay
    moveTo(15, 15);
    EXPECT_EQ(stepped(), (Calls{"kept.over", "kept.move"}));
}

}  // namespace
