/*
 * Checks that an overlay follows the clock with the same step, beat and section rules as a full
 * state, and when it adds to the shared time on state.
 */
#include <string>
#include <vector>

#include "BeatGame.h"
#include "backend/MusicBeatSubstate.h"

namespace {

using BeatOverlay = BeatRecorder<MusicBeatSubstate>;
using MusicBeatSubstateTest = BeatGame;

TEST_F(MusicBeatSubstateTest, OpenedOnAStillClockItCatchesUpInItsFirstFrame) {
    PlayState::SONG = chartOf({4, 4, 4, 4, 4, 4, 4, 4});
    auto overlay = rt::make<BeatOverlay>();
    // Sections are 16 steps long, so step 100 lies in section 6, which spans 96 to 111, and six
    // sections are announced in one frame.
    EXPECT_EQ(overlay->frameAt(atStep(100)), (std::vector<std::string>{"step 100", "beat 25", "section 1", "section 2", "section 3",
                                                         "section 4", "section 5", "section 6"}));
    EXPECT_TRUE(overlay->frameAt(atStep(100)).empty());
}

TEST_F(MusicBeatSubstateTest, OnlyAnOverlayThatIsNotPersistentCountsTheTimeOnState) {
    auto overlay = rt::make<BeatOverlay>();
    MusicBeatState::timePassedOnState = 0;
    overlay->update(0.5);
    EXPECT_DOUBLE_EQ(MusicBeatState::timePassedOnState, 0.5);
    // Once this flag is set the overlay stops adding its frame time, so the total stays at 0.5.
    overlay->persistentUpdate = true;
    overlay->update(0.5);
    EXPECT_DOUBLE_EQ(MusicBeatState::timePassedOnState, 0.5);
}

}  // namespace
