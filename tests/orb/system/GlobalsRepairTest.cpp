// The mending of the globals against what they held when remembered: a static field or a part's
// field emptied gets back what it held, a broken group is made again, a value that works stays,
// and a field that was empty when remembered is the game's to fill.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../../AllClassesBuilt.h"
#include "../GameTeardown.h"
#include "../ManualWindow.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/GlobalsRepair.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Function.h"
#include "runtime/Log.h"

namespace {

class GlobalsRepairTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The statics a script could have reached are those of the classes it built.
        buildAllClasses();
        app = manualWindow(64, 48);
        game = rt::make<OrbGame>(64, 48, rt::Value(), 60, 60, true);
        app->root().addChild(game);
    }
    void TearDown() override {
        endGame();
        game = nullptr;
        app.reset();
    }

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
};

struct Case {
    const char* name;
    // Damages a global; gives back a check that it is as the case expects after the mending.
    std::function<std::function<bool()>()> damage;
    // The one line said; none when nothing is mended.
    const char* said;
};

TEST_F(GlobalsRepairTest, WhatWasEmptiedIsPutBackAndWhatWorksStays) {
    const Case cases[] = {
        {"a static field nulled",
         [] {
             const rt::Ref<SoundFrontEnd> before = OrbG::sound;
             OrbG::sound = nullptr;
             return [before] { return OrbG::sound == before; };
         },
         "orb.OrbG.sound was emptied by a script and is put back"},
        {"a static function of another kind",
         [] {
             const rt::Value before = rt::Log::trace();
             rt::Log::trace() = rt::Value(5);
             return [before] { return rt::Log::trace() == before; };
         },
         "haxe.Log.trace was emptied by a script and is put back"},
        {"a part's list nulled",
         [] {
             const rt::Ref<rt::Array> before = OrbG::plugins->list;
             OrbG::plugins->list = nullptr;
             return [before] { return OrbG::plugins->list == before; };
         },
         "orb.OrbG.plugins.list was emptied by a script and is put back"},
        {"a part's part's list nulled",
         [] {
             const rt::Ref<rt::Array> before = OrbG::signals->postUpdate->handlers;
             OrbG::signals->postUpdate->handlers = nullptr;
             return [before] { return OrbG::signals->postUpdate->handlers == before; };
         },
         "orb.OrbG.signals.postUpdate.handlers was emptied by a script and is put back"},
        {"a part's function of another kind",
         [] {
             const rt::Value before = OrbG::game->getTimer;
             OrbG::game->getTimer = rt::Value(std::string("text"));
             return [before] { return OrbG::game->getTimer == before; };
         },
         "orb.OrbG.game.getTimer was emptied by a script and is put back"},
        {"a group destroyed",
         [] {
             const rt::Ref<OrbTypedGroup<OrbSound>> before = OrbG::sound->list;
             before->destroy();
             return [before] { return OrbG::sound->list == before && before->members && before->exists; };
         },
         "orb.OrbG.sound.list was broken by a script and is made again, empty"},
        {"a list of another's own",
         [] {
             const rt::Ref<rt::Array> before = OrbG::plugins->list;
             const auto own = rt::make<rt::Array>(before->items);
             OrbG::plugins->list = own;
             return [before, own] {
                 const bool stayed = OrbG::plugins->list == own;
                 OrbG::plugins->list = before;
                 return stayed;
             };
         },
         nullptr},
    };
    for (const Case& c : cases) {
        GlobalsRepair repair;
        repair.remember();
        const std::function<bool()> mended = c.damage();
        const std::vector<std::string> said = repair.mend();
        EXPECT_TRUE(mended()) << c.name;
        EXPECT_EQ(said, c.said ? std::vector<std::string>{c.said} : std::vector<std::string>()) << c.name;
    }
}

TEST_F(GlobalsRepairTest, AFieldEmptyWhenRememberedIsTheGames) {
    ASSERT_EQ(OrbG::sound->music, nullptr);
    GlobalsRepair repair;
    repair.remember();
    OrbG::sound->music = rt::make<OrbSound>();
    EXPECT_EQ(repair.mend(), std::vector<std::string>());
    OrbG::sound->music = nullptr;
    EXPECT_EQ(repair.mend(), std::vector<std::string>());
    EXPECT_EQ(OrbG::sound->music, nullptr);
}

}  // namespace
