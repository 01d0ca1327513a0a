/*
 * Drives a CutsceneHandler frame by frame and checks when its timed events run and which of its
 * two endings is reported. The callbacks append a word to a local log, so one comparison shows
 * both what ran and in what order. Time is fed in two ways: runner->update takes a chosen elapsed
 * time, while step() runs a frame of the game with its input. A runner's first update does no more
 * than mark its first frame, so the cutscene clock starts with the second.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CutsceneGame.h"
#include "cutscenes/CutsceneHandler.h"
#include "orb/OrbG.h"
#include "runtime/ClassInfo.h"

namespace {

class CutsceneHandlerTest : public CutsceneGame {
protected:
    // Compares by identity, so it tells whether this very object is in the song's member list.
    bool isMember(const OrbBasic* object) const {
        const auto& items = song->members->items;
        return std::any_of(items.begin(), items.end(), [object](const rt::Value& m) { return m.as<OrbBasic>() == object; });
    }
};

// Events run once each in time order, equal times in scheduling order, several in one frame when
// due together; one scheduled from inside an event joins by its time. The end runs the finish
// callback alone, destroys the owned sprites and the dial and takes the runner out of the state.
TEST_F(CutsceneHandlerTest, RunsItsTimedEventsInOrderAndEndsThroughTheFinishCallback) {
    std::vector<std::string> log;
    auto runner = rt::make<CutsceneHandler>();
    // Nothing has added the runner or its dial by hand: the constructor puts both into the song.
    ASSERT_TRUE(isMember(runner.get()));
    ASSERT_TRUE(runner->skipSprite);
    EXPECT_TRUE(isMember(runner->skipSprite.get()));
    runner->endTime = 1;
    runner->onStart = logger(log, "start");
    runner->finishCallback = logger(log, "finish");
    runner->skipCallback = logger(log, "skip");
    auto prop = rt::make<OrbSprite>();
    song->add(prop.get());
    // Being a member of the song is not enough for the end to destroy the sprite; push hands it to
    // the runner.
    runner->push(prop);
    runner->timer(0.5, logger(log, "a"));
    runner->timer(0.2, rt::Value(rt::makeFunction("b", 0, [&](std::span<const rt::Value>) {
                      log.push_back("b");
                      // Already due: it runs in this update, after "b" has left the list.
                      runner->timer(0.1, logger(log, "late"));
                      return rt::Value();
                  })));
    runner->timer(0.5, logger(log, "c"));
    runner->timer(0, logger(log, "zero"));
    runner->timer(3, logger(log, "never"));

    const std::vector<std::pair<double, std::vector<std::string>>> frames{
        {0.3, {}},  // The first update only marks the first frame.
        {0.1, {"start", "zero"}},
        {0.15, {"start", "zero", "b", "late"}},
        {0.3, {"start", "zero", "b", "late", "a", "c"}},
    };
    // The 0.3 of the first update is left out, so the clock reads 0.1, 0.25 and 0.55 after the
    // next three. "b" (0.2) is therefore due at 0.25, and "a" and "c" (both 0.5) at 0.55.
    for (const auto& [elapsed, expected] : frames) {
        runner->update(elapsed);
        EXPECT_EQ(log, expected) << runner->cutsceneTime;
    }
    EXPECT_TRUE(runner->exists);
    // The clock goes from 0.55 to 1.05 and passes the end time of 1; "never", due at 3, is dropped
    // with the runner.
    runner->update(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "zero", "b", "late", "a", "c", "finish"}));
    EXPECT_FALSE(runner->exists);
    EXPECT_FALSE(isMember(runner.get()));
    EXPECT_FALSE(isMember(prop.get()));
    EXPECT_FALSE(prop->alive);
    EXPECT_FALSE(prop->exists);
    EXPECT_FALSE(runner->skipSprite);
    // The function of "b" captures the local by reference and adds no count. A capture by value
    // would be a second holder and break this check.
    EXPECT_EQ(runner->refCount(), 1) << "nothing holds the ended runner";
}

TEST_F(CutsceneHandlerTest, WithoutAnEndTimeItEndsOnTheSecondUpdateAfterItsStart) {
    std::vector<std::string> log;
    // A runner that cannot be skipped has no dial at all, so skipSprite must be tested before use.
    auto runner = rt::make<CutsceneHandler>(false);
    EXPECT_FALSE(runner->skipSprite);
    runner->onStart = logger(log, "start");
    runner->finishCallback = logger(log, "finish");
    runner->timer(0, logger(log, "zero"));
    step();
    EXPECT_TRUE(log.empty());
    step();
    // With no end time set, the start, the event due at 0 and the finish all fall in the second
    // step, in that order.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "zero", "finish"}));
    EXPECT_FALSE(runner->exists);
}

TEST_F(CutsceneHandlerTest, StandsStillWhileAnotherStateThanThePlayStateIsCurrent) {
    std::vector<std::string> log;
    // Must come before the steps: without a current PlayState the update does not even use up the
    // first frame, so 30 steps leave the clock at 0. Otherwise a runner without an end time would
    // have finished by the second step.
    PlayState::instance = nullptr;
    auto runner = rt::make<CutsceneHandler>();
    runner->finishCallback = logger(log, "finish");
    for (int i = 0; i < 30; ++i) step();
    EXPECT_TRUE(runner->firstFrame);
    EXPECT_EQ(runner->cutsceneTime, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(runner->exists);
}

// Holding accept skips once the summed frame times of the hold reach the skip time; the first
// 0.1 s of the cutscene do not count, and a release drains the hold, which then goes on from there.
TEST_F(CutsceneHandlerTest, HoldingAcceptSkipsThroughTheSkipCallbackAlone) {
    struct Case {
        bool canSkip;
        int releaseAt;  // Frame at which accept is let go for 30 frames; -1 never.
        const char* ends;
    };
    // The end time of 3 s leaves room for a full hold even with the release in the middle, so only
    // the runner that cannot be skipped reaches "finish".
    const Case cases[] = {{true, -1, "skip"}, {true, 40, "skip"}, {false, -1, "finish"}};
    for (const Case& c : cases) {
        std::vector<std::string> log;
        traces.clear();
        auto runner = rt::make<CutsceneHandler>(c.canSkip);
        runner->endTime = 3;
        runner->finishCallback = logger(log, "finish");
        runner->skipCallback = logger(log, "skip");
        keyDown(kAccept);
        int frames = 0, counted = 0;
        // The cap of 600 keeps a runner that never ends from hanging the test.
        while (runner->exists && frames < 600) {
            if (frames++ == c.releaseAt) {
                keyUp(kAccept);
                const double before = runner->holdingTime;
                step();
                // A release moves the hold a twentieth of the way towards -0.1 in a step: 0.4
                // becomes 0.4 + 0.05 * (-0.5) = 0.375.
                EXPECT_NEAR(runner->holdingTime, before + 0.05 * (-0.1 - before), 1e-9);
                for (int i = 1; i < 30; ++i) step();
                // The target lies below zero, so a longer release would use the hold up. After 30
                // steps a hold of 0.5 is still about 0.6 * 0.215 - 0.1 = 0.03.
                EXPECT_GT(runner->holdingTime, 0);
                keyDown(kAccept);
                continue;
            }
            step();
            // The small margin keeps a rounded sum of frame times at 0.1 from counting as past it.
            // Released frames are not counted, because that branch continues.
            if (runner->cutsceneTime > 0.1 + 1e-9) ++counted;
            // The order matters: there is no dial without canSkip, and the end clears it.
            if (c.canSkip && runner->exists) {
                EXPECT_NEAR(runner->skipSprite->amount, std::min(1.0, runner->holdingTime * 1.025), 1e-9);
            }
        }
        keyUp(kAccept);
        // One more step shows that the ended runner logs nothing further, and the next case starts
        // with accept up.
        step();
        EXPECT_EQ(log, std::vector<std::string>{c.ends}) << c.canSkip << " " << c.releaseAt;
        const bool skipped = std::string(c.ends) == "skip";
        EXPECT_EQ(std::count(traces.begin(), traces.end(), "skipped cutscene"), skipped ? 1 : 0);
        if (!c.canSkip) {
            EXPECT_EQ(runner->holdingTime, 0);
        } else if (c.releaseAt < 0) {
            EXPECT_NEAR(counted, 60, 1) << "a second of holding";
        } else {
            // Only frames with accept down are counted, so anything above the plain 60 or so is
            // hold that drained away and had to be earned again.
            EXPECT_GT(counted, 61) << "the release cost held time";
        }
    }
}

TEST_F(CutsceneHandlerTest, AFrameThatReachesBothTheEndAndAFullHoldIsASkip) {
    std::vector<std::string> log;
    auto runner = rt::make<CutsceneHandler>();
    runner->endTime = 1;
    runner->finishCallback = logger(log, "finish");
    runner->skipCallback = logger(log, "skip");
    keyDown(kAccept);
    step();
    // The clock jumps from 0 to 0.2, past the uncounted first 0.1 s, and the whole frame counts
    // towards the hold, not just the part after 0.1.
    runner->update(0.2);
    EXPECT_NEAR(runner->holdingTime, 0.2, 1e-12);
    // Clock and hold both reach exactly 1 here, and the skip wins: the finish callback stays
    // silent.
    runner->update(0.8);
    EXPECT_EQ(log, std::vector<std::string>{"skip"});
    keyUp(kAccept);
}

TEST_F(CutsceneHandlerTest, TheDialShowsTheHoldAtTheLowerRight) {
    auto runner = rt::make<CutsceneHandler>();
    OrbPieDial& dial = *runner->skipSprite;
    EXPECT_EQ(std::make_pair(dial.x, dial.y), std::make_pair(OrbG::width - 160.0, OrbG::height - 152.0));
    EXPECT_EQ(dial.amount, 0);
    EXPECT_EQ(dial.alpha, 1) << "opaque until the hold is first shown";
    // The dial fills slightly ahead of the hold, and its alpha is (amount - 0.025) / 0.975, kept
    // from going below 0. A hold of 0.5 gives an amount of 0.5125 and an alpha of 0.5; a hold of 1
    // would give 1.025 and is cut to 1.
    const std::pair<double, double> holds[] = {{0, 0}, {0.5, (0.5125 - 0.025) / 0.975}, {1 / 1.025, 1}, {1, 1}};
    for (const auto& [hold, alpha] : holds) {
        runner->holdingTime = hold;
        runner->updateSkipAlpha();
        EXPECT_NEAR(dial.amount, std::min(1.0, hold * 1.025), 1e-12) << hold;
        EXPECT_NEAR(dial.alpha, alpha, 1e-12) << hold;
    }
}

TEST_F(CutsceneHandlerTest, ScriptsReachItsFieldsAndSchedulingByName) {
    const rt::Value runner = rt::ClassInfo::byName("cutscenes.CutsceneHandler")->construct({});
    std::vector<std::string> log;
    rt::callValue(rt::getProperty(runner, "timer"), 0.05, logger(log, "scripted"));
    rt::setProperty(runner, "endTime", 0.2);
    EXPECT_EQ(rt::getField(runner, "_canSkip"), rt::Value(true));
    // One scripted timer call leaves two entries, so the list holds something besides the script's
    // own event.
    EXPECT_EQ(rt::getField(runner, "timedEvents").asArray()->length(), 2);
    // The first step marks the first frame; the other three, about a sixtieth of a second each,
    // bring the clock to the event's 0.05 but not to the end time.
    step();
    step();
    step();
    step();
    EXPECT_EQ(log, std::vector<std::string>{"scripted"});
}

}  // namespace
