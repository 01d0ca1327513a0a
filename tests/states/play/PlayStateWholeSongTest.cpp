#include <gtest/gtest.h>

#include "PlayStateSong.h"
#include "states/FreeplayState.h"

namespace {

class PlayStateWholeSong : public PlayStateSong {};

// Frames are stepped on the song's clock until the play state has left for free play.
TEST_F(PlayStateWholeSong, ASongPlaysFromSetUpToFreePlay) {
    chart({"[600, 4], [900, 5]", "[700, 0], [1100, 2]"}, 2000);
    const auto state = play();
    std::vector<rt::Ref<Note>> allNotes;
    for (const rt::Value& entry : state->unspawnNotes->items) allNotes.emplace_back(entry.as<Note>());
    ASSERT_EQ(allNotes.size(), 4u);

    ASSERT_TRUE(playUntilSongSelection(20)) << "the song ended and left for free play";
    EXPECT_TRUE(state->endingSong);
    EXPECT_TRUE(state->transitioning);
    // Nobody pressed a key: both player notes passed as misses, the opponent sang his.
    EXPECT_EQ(state->songMisses, 2);
    EXPECT_EQ(state->songScore, -20);
    EXPECT_EQ(state->totalPlayed, 2);
    EXPECT_EQ(state->ratingFC, "SDCB");
    EXPECT_EQ(PlayState::instance, nullptr);
    for (const rt::Ref<Note>& note : allNotes) {
        EXPECT_FALSE(note->exists) << note->strumTime;
        EXPECT_EQ(note->refCount(), 1) << "nothing else holds note " << note->strumTime;
    }
}

}  // namespace
