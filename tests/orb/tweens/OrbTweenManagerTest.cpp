/*
 * Tests the manager that holds the running tweens and advances them on each step. A step first
 * advances the tweens and then completes the ended ones, and several tests depend on that split:
 * end values are in place before completion callbacks run. Further tests cover removal during a
 * step, lookup by object and field path, clearing on a state switch, and managers other than the
 * global one. Tweens made through the static OrbTween factories join the global manager, while
 * those made through a manager's own factories join that manager.
 */
#include "TweenTest.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/tweens/misc/AngleTween.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/tweens/misc/VarTween.h"

namespace {

using Log = std::vector<std::string>;

class OrbTweenManagerTest : public TweenTest {
protected:
    rt::Ref<VarTween> moveX(double to, double duration, rt::Value options = rt::Value()) {
        return OrbTween::tween(rt::Value(target), record({{"x", rt::Value(to)}}), duration, options);
    }
    // Compares object identity, so an equal but different tween does not count.
    bool listed(const rt::Ref<OrbTween>& tween) const {
        for (const rt::Value& v : manager->_tweens->items)
            if (v.rawObject() == tween.get()) return true;
        return false;
    }
};

TEST_F(OrbTweenManagerTest, AllTweensAdvanceBeforeAnyCompletes) {
    // Starts at a value y does not take, so a callback that failed to run would show up.
    double yWhenXCompleted = -1;
    moveX(10, 1, record({{"onComplete", logs("x", [&](OrbTween&) { yWhenXCompleted = target->y; })}}));
    OrbTween::tween(rt::Value(target), record({{"y", rt::Value(20)}}), 1, record({{"onComplete", logs("y")}}));
    step(1);
    EXPECT_EQ(log, (Log{"1:x", "1:y"}));
    // The callback of the first tween already sees the final y of the second, which is later in
    // the list.
    EXPECT_EQ(yWhenXCompleted, 20);
}

TEST_F(OrbTweenManagerTest, SelfCancelMovesTheLastTweenIntoItsPlaceUnadvanced) {
    auto first = OrbTween::num(0, 1, 2, record({{"onUpdate", logs("cancel", [](OrbTween& t) { t.cancel(); })}}));
    auto middle = OrbTween::num(0, 1, 2);
    auto last = OrbTween::num(0, 1, 2);
    step(0.5);
    ASSERT_EQ(manager->_tweens->length(), 2);
    // The list was first, middle, last. Removing slot 0 moves last into it, a slot the running
    // pass has already left, so last misses this step while middle advances by 0.5.
    EXPECT_EQ(manager->_tweens->items[0].rawObject(), last.get());
    EXPECT_EQ(last->_secondsSinceStart, 0);
    EXPECT_EQ(middle->_secondsSinceStart, 0.5);
    EXPECT_TRUE(first->onUpdate.isNull());  // destroyed
}

TEST_F(OrbTweenManagerTest, CancelTweensOfMatchesObjectsAndFieldPaths) {
    target->child = rt::make<TweenTarget>();
    auto scaleX = OrbTween::tween(rt::Value(target), record({{"scale.x", rt::Value(2)}}), 1);
    auto x = moveX(5, 1);
    auto childX = OrbTween::tween(rt::Value(target), record({{"child.x", rt::Value(2)}}), 1);
    auto angle = OrbTween::angle(target, 0, 90, 1);
    auto number = OrbTween::num(0, 1, 1);

    // Paths that lead nowhere are skipped without an error: y is a number without fields, and
    // "nothing" does not exist. The plain x tween survives because "scale.x" names a field of
    // another object.
    manager->cancelTweensOf(rt::Value(target), list({rt::Value("scale.x"), rt::Value("y.x"), rt::Value("nothing.x")}));
    EXPECT_FALSE(listed(scaleX));
    EXPECT_TRUE(listed(x));

    // The tween was made on the parent with the path "child.x", but it is matched by the object
    // that holds the field, so the child and "x" find it.
    manager->cancelTweensOf(rt::Value(target->child), list({rt::Value("x")}));
    EXPECT_FALSE(listed(childX));

    // Without a list of fields, whatever tween changes the object matches, including the angle
    // tween.
    manager->cancelTweensOf(rt::Value(target));
    EXPECT_FALSE(listed(x));
    EXPECT_FALSE(listed(angle));
    EXPECT_TRUE(listed(number));  // number tweens change no object

    try {
        OrbTween::cancelTweensOf(rt::Value());
        // Reports a failure if nothing was raised; the try block is used because the message is
        // checked as well as the type.
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "Cannot cancel tween variables of an object that is null.");
    }
}

TEST_F(OrbTweenManagerTest, CompleteTweensOfSetsEndValuesNowAndCompletesOnTheNextStep) {
    moveX(100, 1, record({{"onComplete", logs("done")}}));
    step(0.25);
    OrbTween::completeTweensOf(rt::Value(target), list({rt::Value("x")}));
    // The value jumps to its end at once, but the callback waits for the next step, at 0.5, well
    // before the one second duration is over.
    EXPECT_EQ(target->x, 100);
    EXPECT_TRUE(log.empty());
    step(0.25);
    EXPECT_EQ(log, (Log{"0.5:done"}));
}

TEST_F(OrbTweenManagerTest, CompleteAllLeavesLoopingPingPongAndPausedTweens) {
    auto oneShot = OrbTween::num(0, 1, 1);
    auto looping = OrbTween::num(0, 1, 1, record({{"type", rt::Value(OrbTween::LOOPING)}}));
    auto pingPong = OrbTween::num(0, 1, 1, record({{"type", rt::Value(OrbTween::PINGPONG)}}));
    auto paused = OrbTween::num(0, 1, 1);
    paused->set_active(false);
    manager->completeAll();
    EXPECT_TRUE(oneShot->finished);
    EXPECT_FALSE(looping->finished);
    EXPECT_FALSE(pingPong->finished);
    EXPECT_FALSE(paused->finished);
}

TEST_F(OrbTweenManagerTest, ClearDestroysEveryTweenWithoutCallbacks) {
    const rt::Ref<rt::Array> same = manager->_tweens;
    auto persistent = OrbTween::num(0, 1, 1, record({{"type", rt::Value(OrbTween::PERSIST)}, {"onComplete", logs("c")}}));
    auto paused = OrbTween::num(0, 1, 1, record({{"onComplete", logs("c")}}));
    paused->set_active(false);
    manager->clear();
    step(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(persistent->active);
    EXPECT_TRUE(persistent->manager == nullptr);
    // The list is emptied in place and not replaced, so references to it stay valid.
    EXPECT_EQ(manager->_tweens, same);
    EXPECT_TRUE(same->items.empty());
}

TEST_F(OrbTweenManagerTest, StateSwitchClearsEveryLiveManager) {
    auto other = rt::make<OrbTweenManager>();
    auto gone = OrbTween::num(0, 1, 1, record({{"onComplete", logs("c")}}));
    // Destroying comes before the signal, and the tween is added afterwards, so its survival shows
    // that the manager has stopped listening.
    other->destroy();
    other->num(0, 1, 1);
    OrbG::signals->preStateSwitch->dispatch0();
    EXPECT_TRUE(manager->_tweens->items.empty());
    EXPECT_FALSE(gone->active);
    EXPECT_EQ(other->_tweens->length(), 1);  // a destroyed manager no longer listens
    step(1);
    EXPECT_TRUE(log.empty());
    other->clear();
}

TEST_F(OrbTweenManagerTest, AddRemoveAndFactoriesOnAnotherManager) {
    auto tween = OrbTween::num(0, 1, 4);
    // The factory has already added the tween, and add does not look for duplicates, so a step of
    // one second moves it by two.
    manager->add(tween);
    step(1);
    EXPECT_EQ(tween->_secondsSinceStart, 2);  // listed twice, advanced twice
    // One of the two entries goes; the other stays listed.
    manager->remove(tween, false);
    EXPECT_EQ(manager->_tweens->length(), 1);
    EXPECT_TRUE(manager->add<OrbTween>(nullptr) == nullptr);
    EXPECT_TRUE(manager->remove(nullptr) == nullptr);

    auto other = rt::make<OrbTweenManager>();
    auto own = other->num(0, 1, 1);
    EXPECT_EQ(own->manager, other);
    own->cancel();
    EXPECT_TRUE(other->_tweens->items.empty());
    other->destroy();

    // The static factories need the global manager, so clearing it has to come after the other
    // uses in this test.
    OrbTween::globalManager = nullptr;
    EXPECT_THROW(OrbTween::num(0, 1), rt::Error);
}

TEST_F(OrbTweenManagerTest, ReachableByName) {
    const rt::Value m(manager);
    const rt::Value tween =
        rt::callMethod(rt::Value(OrbTween::staticClass()), "tween", std::vector<rt::Value>{rt::Value(target), record({{"x", rt::Value(3)}})});
    EXPECT_EQ(rt::getProperty(tween, "duration").toFloat(), 1);  // the default duration
    EXPECT_EQ(rt::className(tween), "orb.tweens.misc.VarTween");
    rt::callMethod(m, "update", std::vector<rt::Value>{rt::Value(1.0)});
    EXPECT_EQ(target->x, 3);

    const rt::Value fresh = rt::ClassInfo::byName("orb.tweens.OrbTweenManager")->construct({});
    EXPECT_FALSE(rt::getProperty(fresh, "visible").toBool());
    // A manager listens for state switches until it is destroyed, so a fresh one should not be
    // left behind.
    rt::callMethod(fresh, "destroy", {});
    const rt::Value shake = rt::callMethod(m, "add_orb_tweens_misc_ShakeTween", std::vector<rt::Value>{tween});
    EXPECT_TRUE(shake.isNull());  // the typed forms take their own class only
}

}  // namespace
