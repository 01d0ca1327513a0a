#include <string>
#include <vector>

#include "BeatClock.h"
#include "ServicesGame.h"
#include "backend/MusicBeatState.h"
#include "backend/MusicBeatSubstate.h"

namespace {

class BeatOverlay : public MusicBeatSubstate {
public:
    std::vector<std::string> calls;

    void stepHit() override {
        calls.push_back("step " + std::to_string(curStep));
        MusicBeatSubstate::stepHit();
    }
    void beatHit() override { calls.push_back("beat " + std::to_string(curBeat)); }
    void sectionHit() override { calls.push_back("section " + std::to_string(curSection)); }
};

class MusicBeatSubstateTest : public ServicesGame {
protected:
    void SetUp() override {
        ServicesGame::SetUp();
        resetBeatClock();
    }
    void TearDown() override {
        resetBeatClock();
        ServicesGame::TearDown();
    }
};

TEST_F(MusicBeatSubstateTest, OpenedOnAStillClockItCatchesUpInItsFirstFrame) {
    PlayState::SONG = chartOf({4, 4, 4, 4, 4, 4, 4, 4});
    Conductor::songPosition = atStep(100);
    auto overlay = rt::make<BeatOverlay>();
    overlay->update(1.0 / 60);
    EXPECT_EQ(overlay->calls, (std::vector<std::string>{"step 100", "beat 25", "section 1", "section 2", "section 3",
                                                         "section 4", "section 5", "section 6"}));
    overlay->calls.clear();
    overlay->update(1.0 / 60);
    EXPECT_TRUE(overlay->calls.empty());
}

TEST_F(MusicBeatSubstateTest, OnlyAnOverlayThatIsNotPersistentCountsTheTimeOnState) {
    auto overlay = rt::make<BeatOverlay>();
    MusicBeatState::timePassedOnState = 0;
    overlay->update(0.5);
    EXPECT_DOUBLE_EQ(MusicBeatState::timePassedOnState, 0.5);
    overlay->persistentUpdate = true;
    overlay->update(0.5);
    EXPECT_DOUBLE_EQ(MusicBeatState::timePassedOnState, 0.5);
}

}  // namespace
