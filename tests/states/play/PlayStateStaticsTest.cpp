/*
 * Checks the statics of `PlayState` without a running game: what a stage UI name sets, and what
 * scripts read through the class value.
 */
#include <gtest/gtest.h>

#include "runtime/ClassInfo.h"
#include "states/PlayState.h"

namespace {

TEST(PlayStateStatics, StageUiSetsTheImagePrefixAndSuffix) {
    // The prefix is the text before the first hyphen. The suffix is set only for "pixel" itself or
    // a second part that is exactly "pixel", so "my-pixel-ui" gives "my" and no suffix.
    const struct {
        const char* style;
        const char* prefix;
        const char* postfix;
        bool pixel;
    } cases[] = {{"normal", "", "", false},         {"pixel", "pixel", "-pixel", true},
                 {"school-pixel", "school", "-pixel", true}, {"pixelated", "pixelated", "", false},
                 {"my-pixel-ui", "my", "", false},   {"", "", "", false}};
    for (const auto& c : cases) {
        PlayState::set_stageUI(c.style);
        EXPECT_EQ(PlayState::uiPrefix, c.prefix) << c.style;
        EXPECT_EQ(PlayState::uiPostfix, c.postfix) << c.style;
        EXPECT_EQ(PlayState::get_isPixelStage(), c.pixel) << c.style;
    }
    PlayState::set_stageUI("normal");
}

TEST(PlayStateStatics, ScriptsReachTheStaticsByName) {
    const rt::Value cls(PlayState::staticClass());
    EXPECT_EQ(rt::getField(cls, "STRUM_X").toInt(), 42);
    EXPECT_EQ(rt::getField(cls, "daPixelZoom").toFloat(), 6);
    // A plain field read does not run the getter and finds null, while `getProperty` runs it and
    // gets false.
    EXPECT_TRUE(rt::getField(cls, "isPixelStage").isNull());
    EXPECT_FALSE(rt::getProperty(cls, "isPixelStage").toBool());
    const rt::Value last = rt::getField(cls, "ratingStuff").as<rt::Array>()->get(9);
    EXPECT_EQ(last.as<rt::Array>()->get(0).toString(), "Perfect!!");
    EXPECT_TRUE(last.as<rt::Array>()->get(1).isInt());
}

}  // namespace
