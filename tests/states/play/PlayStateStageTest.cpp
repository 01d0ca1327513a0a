/*
 * Checks that the stage name in the loaded chart, changed before `play` builds the state, decides
 * which stage object is made and where its scenery stands in the draw order.
 */
#include <gtest/gtest.h>

#include "PlayStateSong.h"
#include "states/stages/StageWeek1.h"

namespace {

class PlayStateStage : public PlayStateSong {};

// The chart's stage name picks the built-in stage; a name without one builds none.
TEST_F(PlayStateStage, TheChartsStageNameBuildsItsBuiltInStage) {
    for (const std::string name : {"stage", "nowhere"}) {
        chart({""});
        rt::setField(PlayState::SONG, "stage", name);
        const auto state = play();
        if (name == "stage") {
            ASSERT_EQ(state->stages->length(), 1) << name;
            EXPECT_TRUE(state->stages->get(0).as<StageWeek1>()) << name;
            // The script log's group is member 0 when no stage is built, so a higher index means
            // scenery was added before it.
            EXPECT_GT(memberIndex(*state, state->luaDebugGroup.get()), 0) << "the scenery is drawn first";
        } else {
            EXPECT_EQ(state->stages->length(), 0) << name;
            EXPECT_EQ(memberIndex(*state, state->luaDebugGroup.get()), 0) << name;
        }
    }
}

}  // namespace
