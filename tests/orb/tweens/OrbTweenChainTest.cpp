/*
 * Tests tweens queued one behind another with then and wait, and what cancelling does to the rest
 * of the queue. The callbacks write the time and a name into a log, so comparing the log checks
 * both the order and the step on which things happen.
 */
#include "TweenTest.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/tweens/misc/VarTween.h"

namespace {

using Log = std::vector<std::string>;

class OrbTweenChain : public TweenTest {
protected:
    rt::Ref<NumTween> named(const std::string& name, double duration = 1) {
        return OrbTween::num(0, 1, duration,
                             record({{"onStart", logs(name + ".start")}, {"onComplete", logs(name + ".complete")}}));
    }
};

TEST_F(OrbTweenChain, ThenAndWaitRunOneAfterAnother) {
    auto a = named("a");
    auto b = named("b");
    auto c = named("c");
    // The call returns the tween it was made on, not the one added, so further calls append to the
    // end of the same chain.
    EXPECT_EQ(a->then(b)->wait(1)->then(c), a.get());
    EXPECT_EQ(manager->_tweens->length(), 1);  // queued tweens leave the manager at once
    EXPECT_FALSE(b->active);
    step(0.5, 10);
    // b ends at 2, the wait fills the second up to 3, and c starts on the next step, 3.5.
    EXPECT_EQ(log, (Log{"0.5:a.start", "1:a.complete", "1.5:b.start", "2:b.complete", "3.5:c.start", "4:c.complete"}));
    EXPECT_TRUE(manager->_tweens->items.empty());
}

TEST_F(OrbTweenChain, CancelStartsTheNextAndCancelChainStartsNone) {
    auto a = named("a");
    auto b = named("b");
    a->then(b);
    step(0.5);
    a->cancel();
    step(0.5);
    EXPECT_EQ(log, (Log{"0.5:a.start", "1:b.start"}));

    auto c = named("c");
    auto d = named("d");
    c->then(d);
    c->cancelChain();
    step(0.5, 4);
    // The chain is cancelled at 1, so d would have started at 1.5. The whole log is not compared
    // because b is still running and adds its own entry.
    EXPECT_EQ(std::count(log.begin(), log.end(), "1.5:d.start"), 0);
    EXPECT_FALSE(d->active);
}

TEST_F(OrbTweenChain, CancelChainReachesTheTweenRunningDownTheChain) {
    // PERSIST keeps a usable after its end, so the chain can still be cancelled through it.
    auto a = OrbTween::num(0, 1, 1, record({{"type", rt::Value(OrbTween::PERSIST)}, {"onStart", logs("a.start")},
                                            {"onComplete", logs("a.complete")}}));
    auto b = named("b");
    auto c = named("c");
    a->then(b)->then(c);
    step(1);  // a ends; b runs with c queued on it
    ASSERT_TRUE(b->active);
    a->cancelChain();
    step(0.5, 6);
    EXPECT_EQ(log, (Log{"1:a.start", "1:a.complete"}));
    EXPECT_FALSE(c->active);
}

// A zero-length tween in a chain ends at its first step past its delay and lets the chain go on.
TEST_F(OrbTweenChain, ZeroLengthTweenLetsTheChainGoOn) {
    auto a = named("a");
    // Outside a chain a tween of zero duration stays inactive and sets nothing; here it is started
    // by the chain and sets x.
    auto zero = OrbTween::tween(rt::Value(target), record({{"x", rt::Value(7)}}), 0,
                                record({{"onComplete", logs("zero.complete")}, {"startDelay", rt::Value(0.5)}}));
    auto c = named("c");
    a->wait(0)->then(zero)->then(c);
    step(0.5, 8);
    EXPECT_EQ(log, (Log{"0.5:a.start", "1:a.complete", "2:zero.complete", "2.5:c.start", "3:c.complete"}));
    EXPECT_EQ(target->x, 7);
    EXPECT_TRUE(manager->_tweens->items.empty());
}

TEST_F(OrbTweenChain, QueuedTweenTakesTheOneShotsPlaceAtItsEnd) {
    auto a = named("a");
    auto other = named("other", 5);
    auto queued = named("queued");
    a->then(queued);
    step(1);
    ASSERT_EQ(manager->_tweens->length(), 2);
    // Queuing removed the third tween from the list, and it returns in slot 0, where a was, ahead
    // of other.
    EXPECT_EQ(manager->_tweens->items[0].rawObject(), queued.get());
    EXPECT_EQ(manager->_tweens->items[1].rawObject(), other.get());
}

TEST_F(OrbTweenChain, ThenWithNothingRaises) {
    EXPECT_THROW(named("a")->then(nullptr), rt::Error);
}

}  // namespace
