/*
 * Runs a MusicBeatState at chosen clock positions and checks which steps, beats and sections it
 * announces. Each frameAt call is one frame, and it returns the calls made during that frame. At
 * 100 BPM a step lasts 150 ms and a beat is four steps. Steps and beats are worked out from the
 * clock, so a jump announces just the step it lands on, while sections advance through the chart
 * one by one. The later tests cover how stages get the counters and how scripts reach the current
 * state.
 */
#include <string>
#include <utility>
#include <vector>

#include "../orb/ErrorText.h"
#include "BeatGame.h"
#include "backend/BaseStage.h"
#include "backend/MusicBeatState.h"

namespace {

using StateRecorder = BeatRecorder<MusicBeatState>;

// Records the ticks it receives with the counters copied in.
class RecordingStage : public BaseStage {
public:
    std::vector<std::string> ticks;
    int32_t updates = 0;

    void update(double) override { ++updates; }
    // The text is built from the stage's own counters, so it shows whether the host copied them
    // before the call and not after it.
    void stepHit() override { ticks.push_back("step " + std::to_string(curStep)); }
    void beatHit() override { ticks.push_back("beat " + std::to_string(curBeat)); }
    void sectionHit() override { ticks.push_back("section " + std::to_string(curSection)); }
};

using Calls = std::vector<std::string>;

using MusicBeatStateTest = BeatGame;

TEST_F(MusicBeatStateTest, At100BpmStepsAndBeatsFollowTheClock) {
    auto state = rt::make<StateRecorder>();
    // The counters already stand at step 0, so the first frame at 0 has nothing to announce.
    EXPECT_EQ(state->frameAt(0), Calls{});
    EXPECT_EQ(state->curStep, 0);
    EXPECT_EQ(state->curDecStep, 0);
    EXPECT_EQ(state->frameAt(150), Calls{"step 1"});
    // 600 ms is step 4 and beat 1. The clock passed steps 2 and 3 between frames, and they are not
    // announced.
    EXPECT_EQ(state->frameAt(600), (Calls{"step 4", "beat 1"}));
    EXPECT_EQ(state->curBeat, 1);
    EXPECT_EQ(state->curDecBeat, 1);
    // A frame that jumps from step 4 to 9 announces step 9 once and no beat.
    EXPECT_EQ(state->frameAt(atStep(9.5)), Calls{"step 9"});
    // The decimal step keeps the fraction: 1425 ms at 150 ms a step is 9.5.
    EXPECT_DOUBLE_EQ(state->curDecStep, 9.5);
}

TEST_F(MusicBeatStateTest, TheNoteOffsetMovesStepBoundariesButNotTheTempoChoice) {
    ClientPrefs::data->noteOffset = 20;
    // From step 8 (1200 ms) the tempo doubles: 75 ms a step.
    Conductor::bpmChangeMap->push(rt::Value(rt::make<TempoChange>(8, 1200.0, 200.0, 75.0)));
    // The raw position picks the tempo, and the position less the offset gives the step. At 1200
    // the new tempo applies, but 20 ms are still missing: 8 - 20/75 is 7.73, so step 7. At 1220
    // the step is exactly 8, and at 1295 it is 8 + 75/75 = 9.
    const struct {
        double position;
        int32_t step;
    } cases[] = {{150, 0}, {170, 1}, {-1, -1}, {1190, 7}, {1200, 7}, {1219, 7}, {1220, 8}, {1295, 9}};
    auto state = rt::make<StateRecorder>();
    for (const auto& c : cases) {
        state->frameAt(c.position);
        EXPECT_EQ(state->curStep, c.step) << c.position;
    }
    ClientPrefs::data->noteOffset = 0;
    // The step is rounded down, not toward zero: -1 ms must give -1, where truncation would give
    // 0.
    state->frameAt(-1);
    EXPECT_EQ(state->curStep, -1);
    EXPECT_EQ(state->curBeat, -1);
}

TEST_F(MusicBeatStateTest, SectionsFollowTheChartForwardAndBack) {
    PlayState::SONG = chartOf({4, 4, 4, 4});
    auto state = rt::make<StateRecorder>();
    state->frameAt(atStep(15));
    EXPECT_EQ(state->curSection, 0);
    EXPECT_EQ(state->frameAt(atStep(16)), (Calls{"step 16", "beat 4", "section 1"}));
    // stepsToDo is the step at which the current section ends. Four beats are 16 steps, so section
    // 1 ends at 32.
    EXPECT_EQ(state->stepsToDo, 32);

    auto jumping = rt::make<StateRecorder>();
    jumping->frameAt(atStep(10));
    // The jump crosses the section ends at 16 and 32 and announces both sections, though it
    // reports a single step and a single beat.
    EXPECT_EQ(jumping->frameAt(atStep(40)), (Calls{"step 40", "beat 10", "section 1", "section 2"}));
    EXPECT_EQ(jumping->stepsToDo, 48);
    // Seeking back works the section out again without announcing it.
    EXPECT_EQ(jumping->frameAt(atStep(20)), (Calls{"step 20", "beat 5"}));
    EXPECT_EQ(jumping->curSection, 1);
    EXPECT_EQ(jumping->stepsToDo, 32);
    // Before the first step (a countdown) the sections stay as they were.
    EXPECT_EQ(jumping->frameAt(-300), Calls{});
    // -300 ms is step -2. Below zero the section code does not run, so section 1 and its end at 32
    // survive the countdown.
    EXPECT_EQ(jumping->curSection, 1);
    EXPECT_EQ(jumping->stepsToDo, 32);
    // From there the clock moves forward: the section changes again only at step 32.
    EXPECT_EQ(jumping->frameAt(0), Calls{});
    EXPECT_EQ(jumping->curSection, 1);
    // Seeking back to step 0 works out section 0 again.
    jumping->frameAt(atStep(20));
    // Here the step falls from 20 to 0, which counts as seeking back. The frame at 0 after the
    // countdown came up from step -2 and so left the section alone.
    EXPECT_EQ(jumping->frameAt(0), Calls{});
    EXPECT_EQ(jumping->curSection, 0);
    EXPECT_EQ(jumping->stepsToDo, 16);
}

// A step a script set far past the song is caught up a thousand sections an update, each one
// announced, and the counts stop at the end of the integer range.
TEST_F(MusicBeatStateTest, AStepFarPastTheSongIsCaughtUpOverUpdates) {
    PlayState::SONG = chartOf({4});
    auto state = rt::make<StateRecorder>();
    state->curStep = INT32_MAX;
    state->updateSection();
    EXPECT_EQ(state->curSection, 1000);
    // Sections beyond the chart's single one count as 16 steps each. Sections 0 to 1000 are 1001
    // sections, which end at step 16016.
    EXPECT_EQ(state->stepsToDo, 16 * 1001);
    ASSERT_EQ(state->calls.size(), 1000u);
    EXPECT_EQ(state->calls.back(), "section 1000");
    state->updateSection();
    EXPECT_EQ(state->curSection, 2000);
    // Starts both counters at the top of the range. Adding 16 steps or one more section would
    // overflow a signed integer, so the sums have to stop at INT32_MAX.
    state->curSection = INT32_MAX;
    state->stepsToDo = INT32_MAX - 1;
    state->updateSection();
    EXPECT_EQ(state->curSection, INT32_MAX);
    EXPECT_EQ(state->stepsToDo, INT32_MAX);
}

TEST_F(MusicBeatStateTest, SectionLengthsRoundHalfStepsUp) {
    // Beats times four, rounded: 3.125 beats are 12.5 steps and become 13. A null or text length,
    // or a chart without sections, falls back to four beats, which is 16 steps.
    const struct {
        rt::Value chart;
        int32_t steps;
    } cases[] = {{chartOf({2.5}), 10},        {chartOf({3.125}), 13}, {chartOf({rt::Value()}), 16},
                 {chartOf({}), 16},           {chartOf({"two"}), 16}, {chartOf({int32_t{3}}), 12}};
    for (const auto& c : cases) {
        PlayState::SONG = c.chart;
        // A new state for each case, because the section counters carry over from one update to
        // the next.
        auto state = rt::make<StateRecorder>();
        state->updateSection();
        EXPECT_EQ(state->stepsToDo, c.steps) << c.chart.toString();
    }
}

TEST_F(MusicBeatStateTest, ANewStateCatchesUpWithAClockFarFromZero) {
    PlayState::SONG = chartOf({4, 4, 4, 4});
    auto state = rt::make<StateRecorder>();
    EXPECT_EQ(state->frameAt(atStep(40)), (Calls{"step 40", "beat 10", "section 1", "section 2"}));

    // Without a chart the steps and beats still run, but the section and its end stay at 0.
    PlayState::SONG = rt::Value();
    auto unCharted = rt::make<StateRecorder>();
    EXPECT_EQ(unCharted->frameAt(atStep(40)), (Calls{"step 40", "beat 10"}));
    EXPECT_EQ(unCharted->curSection, 0);
    EXPECT_EQ(unCharted->stepsToDo, 0);
}

TEST_F(MusicBeatStateTest, LiveStagesGetTheCountersBeforeEachTick) {
    PlayState::SONG = chartOf({4, 4});
    // The host has to be the current state before any stage is built, since build adds the stage
    // to the current state's list.
    auto host = enter(rt::make<StateRecorder>());
    auto live = BaseStage::build<RecordingStage>();
    auto inactive = BaseStage::build<RecordingStage>();
    inactive->active = false;
    // A null slot in the list must be stepped over.
    host->stages->push(rt::Value());
    auto killed = BaseStage::build<RecordingStage>();
    killed->kill();
    // Killing a stage does not take it out of the list, so the update below really meets all four
    // entries.
    ASSERT_EQ(host->stages->length(), 4);

    host->frameAt(atStep(16));
    EXPECT_EQ(live->ticks, (Calls{"step 16", "beat 4", "section 1"}));
    EXPECT_EQ(live->updates, 1);
    EXPECT_EQ(live->curDecBeat, 4);
    for (const auto& silent : {inactive, killed}) {
        EXPECT_TRUE(silent->ticks.empty());
        EXPECT_EQ(silent->updates, 0);
        // A skipped stage does not get the counters either, so its step is still 0.
        EXPECT_EQ(silent->curStep, 0);
    }
}

TEST_F(MusicBeatStateTest, AStageThatJoinsDuringTheWalkIsReachedInIt) {
    auto host = enter(rt::make<StateRecorder>());
    auto first = BaseStage::build<RecordingStage>();
    rt::Ref<RecordingStage> late;
    int32_t visited = 0;
    host->stagesFunc([&](BaseStage*) {
        // Building a stage inside the callback appends to the list being walked. It is reached
        // just if the walk looks at the current length on each pass.
        if (++visited == 1) late = BaseStage::build<RecordingStage>();
    });
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(host->stages->get(1).as<RecordingStage>(), late.get());
}

TEST_F(MusicBeatStateTest, EveryFrameRecordsTheFullScreenFlag) {
    auto state = rt::make<StateRecorder>();
    // The counter is static and shared by all states, so it is zeroed to make the sum below exact.
    MusicBeatState::timePassedOnState = 0;
    state->update(0.25);
    EXPECT_EQ(rt::getField(OrbG::save->get_data(), "fullscreen"), rt::Value(false));
    EXPECT_DOUBLE_EQ(MusicBeatState::timePassedOnState, 0.25);
    // A save bound to nothing holds no record.
    const rt::Ref<OrbSave> kept = std::exchange(OrbG::save, rt::make<OrbSave>());
    // The update must cope with a save that has no record to write the flag into. EXPECT_NO_THROW
    // lets the test go on after a failure, so the real save is put back either way.
    EXPECT_NO_THROW(state->update(0.25));
    OrbG::save = kept;
}

TEST_F(MusicBeatStateTest, ScriptsFindTheCurrentStateAndItsVariables) {
    // The game starts on a plain engine state.
    EXPECT_EQ(errorOf([] { MusicBeatState::getState(); }), "Invalid Cast");
    auto state = enter(rt::make<StateRecorder>());
    state->variables->set("logo", 7);
    EXPECT_EQ(MusicBeatState::getState().get(), state.get());
    // Calls by name through the class value, as a script would, and must reach the same map that
    // was filled through the state.
    EXPECT_EQ(rt::callMethod(rt::Value(MusicBeatState::staticClass()), "getVariables", {}).asStringMap()->get("logo"),
              rt::Value(7));
}

}  // namespace
