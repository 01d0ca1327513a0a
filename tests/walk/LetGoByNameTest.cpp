// Objects whose callbacks, listeners or events lead back to them, made by name as a script makes
// them and let go without destroy: nothing but their maker holds them, so they are freed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../states/GeneratedGame.h"
#include "backend/MusicBeatState.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

class LetGoByNameTest : public GeneratedGame {};

TEST_F(LetGoByNameTest, AnObjectLetGoWithoutDestroyIsHeldByItsMakerAlone) {
    const rt::Value lines(rt::make<rt::Array>(std::vector<rt::Value>{":dad:Hi", ":bf:Yo"}));
    const struct {
        const char* className;
        std::vector<rt::Value> args;
        // Called by name in turn after the construction; what each starts leads back to the object.
        std::vector<const char*> calls;
    } cases[] = {
        {"orb.video.OrbVideoSprite", {}, {}},
        {"cutscenes.DialogueBox", {true, lines}, {"startDialogue", "dialogueCompleted"}},
        {"cutscenes.CutsceneHandler", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        enter(rt::make<MusicBeatState>());
        const rt::ClassInfo* info = rt::ClassInfo::byName(c.className);
        ASSERT_TRUE(info);
        rt::Value made;
        try {
            made = info->construct(c.args);
            for (const char* call : c.calls) rt::callMethod(made, call, {});
        } catch (const rt::Error& e) {
            FAIL() << e.value().toString();
        }
        ASSERT_TRUE(made.rawObject());
        step();
        // Taken out of the state it joined, if any, as a script takes it out.
        rt::callMethod(rt::Value(OrbG::get_state()), "remove", std::vector<rt::Value>{made});
        step();
        EXPECT_EQ(made.rawObject()->refCount(), 1);
    }
}

// A plugin front end made by name puts new game-wide managers in place: the timer and tween
// managers it replaced, taken out of the game's plugins, are held by nothing once the game has
// moved on to the next state, though a timer and a tween were running on them (each holds its
// manager).
TEST_F(LetGoByNameTest, AReplacedManagerIsFreedWithItsTimersAndTweens) {
    enter(rt::make<MusicBeatState>());
    const rt::Value managers[] = {rt::Value(OrbTimer::globalManager), rt::Value(OrbTween::globalManager)};
    rt::callMethod(rt::Value(rt::make<OrbTimer>()), "start", std::vector<rt::Value>{10});
    OrbTween::num(0, 1, 10);
    ASSERT_EQ(OrbTimer::globalManager->_timers->length(), 1);
    ASSERT_EQ(OrbTween::globalManager->_tweens->length(), 1);
    rt::ClassInfo::byName("orb.system.frontEnds.PluginFrontEnd")->construct({});
    for (const rt::Value& manager : managers)
        rt::callMethod(rt::Value(OrbG::plugins), "remove", std::vector<rt::Value>{manager});
    // The game remembers its globals as it moves on to the next state, no longer the replaced ones.
    enter(rt::make<MusicBeatState>());
    for (const rt::Value& manager : managers)
        EXPECT_EQ(manager.rawObject()->refCount(), 1) << manager.rawObject()->classInfo()->name();
}

// Two sprites of different pictures drawn by name on a camera made by name start two batches,
// which link each other until the next frame; the camera let go of before then takes them along.
TEST_F(LetGoByNameTest, ACameraLetGoMidFrameTakesItsBatchesAlong) {
    enter(rt::make<MusicBeatState>());
    rt::Value camera = rt::ClassInfo::byName("orb.OrbCamera")->construct(std::vector<rt::Value>{0, 0, 64, 64});
    const rt::Value cameras(rt::make<rt::Array>(std::vector<rt::Value>{camera}));
    for (int32_t color : {0xFFFF0000, 0xFF00FF00}) {
        const rt::Value sprite = rt::ClassInfo::byName("orb.OrbSprite")->construct({});
        rt::callMethod(sprite, "makeGraphic", std::vector<rt::Value>{8, 8, color, true});
        rt::setProperty(sprite, "cameras", cameras);
        rt::callMethod(sprite, "draw", {});
    }
    const rt::Value batch = rt::getProperty(camera, "_headTiles");
    ASSERT_TRUE(batch.rawObject());
    ASSERT_TRUE(rt::getProperty(batch, "nextTyped").rawObject());
    rt::callMethod(cameras, "pop", {});
    camera = rt::Value();
    EXPECT_EQ(batch.rawObject()->refCount(), 1);
}

// A sound made by name fades out with a function that holds it, as a dialogue box stops its music
// after the fade; destroyed before the fade ends, it is held by nothing.
TEST_F(LetGoByNameTest, ASoundDestroyedWhileFadingIsFreed) {
    enter(rt::make<MusicBeatState>());
    const rt::Value sound = rt::ClassInfo::byName("orb.sound.OrbSound")->construct({});
    rt::Value stop(rt::makeFunction("stop", 0, [sound](std::span<const rt::Value>) { return rt::callMethod(sound, "stop", {}); }));
    rt::callMethod(sound, "fadeOut", std::vector<rt::Value>{1, 0, stop});
    stop = rt::Value();
    ASSERT_TRUE(rt::getProperty(sound, "fadeTween").rawObject());
    rt::callMethod(sound, "destroy", {});
    EXPECT_EQ(sound.rawObject()->refCount(), 1);
}

// A sprite drawn from its frame pixels wraps them in a graphic that its frame leads back to; one
// a script put another in place of is freed with the sprite.
TEST_F(LetGoByNameTest, AFrameGraphicAScriptReplacedIsFreed) {
    enter(rt::make<MusicBeatState>());
    const bool tiles = OrbG::renderTile;
    OrbG::renderTile = true;
    const rt::Value sprite = rt::ClassInfo::byName("orb.OrbSprite")->construct({});
    rt::callMethod(sprite, "makeGraphic", std::vector<rt::Value>{8, 8});
    rt::setProperty(sprite, "useFramePixels", true);
    const rt::Value made = rt::getProperty(sprite, "_frameGraphic");
    OrbG::renderTile = tiles;
    ASSERT_TRUE(made.rawObject());
    rt::setProperty(sprite, "_frameGraphic", rt::Value());
    rt::callMethod(sprite, "destroy", {});
    EXPECT_EQ(made.rawObject()->refCount(), 1);
}

// A graphic made by name keeps the frame collections cut from it, by every kind of cut, the
// merged atlas among them (which counts a use of each graphic merged in); let go without destroy,
// it is held by nothing, and takes its collections, frames and shader along.
TEST_F(LetGoByNameTest, AGraphicLetGoWithItsFrameCollectionsIsFreed) {
    enter(rt::make<MusicBeatState>());
    const auto make = [](const char* className, std::vector<rt::Value> args) {
        return rt::ClassInfo::byName(className)->construct(args);
    };
    const auto callStatic = [](const char* className, const char* name, std::vector<rt::Value> args) {
        return rt::callMethod(rt::Value(rt::ClassInfo::byName(className)), name, args);
    };
    const rt::Value bitmap = make("openfl.display.BitmapData", {16, 16});
    const rt::Value graphic = make("orb.graphics.OrbGraphic", {rt::Value(), bitmap});
    {
        const rt::Value atlas = make("orb.graphics.frames.OrbAtlasFrames", {graphic});
        const rt::Value rect = make("orb.math.OrbRect", {0, 0, 8, 8});
        const rt::Value size = make("orb.math.OrbBasePoint", {8, 8});
        rt::callMethod(atlas, "addAtlasFrame", std::vector<rt::Value>{rect, size, make("orb.math.OrbBasePoint", {}), "a"});
        const rt::Value merged = rt::callMethod(atlas, "concat", std::vector<rt::Value>{atlas});
        rt::callMethod(merged, "addBorder", std::vector<rt::Value>{make("orb.math.OrbBasePoint", {1, 1})});
        rt::getProperty(graphic, "imageFrame");
        callStatic("orb.graphics.frames.OrbTileFrames", "fromGraphic", {graphic, make("orb.math.OrbBasePoint", {4, 4})});
        callStatic("orb.graphics.frames.OrbImageFrame", "fromGraphic", {graphic, make("orb.math.OrbRect", {0, 0, 4, 4})});
    }
    step();
    EXPECT_EQ(graphic.rawObject()->refCount(), 1);
}

}  // namespace
