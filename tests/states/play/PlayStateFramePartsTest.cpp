// Every part of a frame, run by the application's own loop, is under the recovery: a failure of
// any kind in the draw's signal or the plugins' draw, the update's signals, a song's end reached
// from the sound mixer, or a task of the main thread's queue leaves the song for song selection,
// which shows it and goes on; what a song's script breaks of the engine's globals is mended, said
// on the console, and the song plays on to its end. The loop keeps its own time owed to steps, so
// that what a script does to the loop's numbers is seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "PlayStateSong.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "platform/app/MainThreadQueue.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

// A listener of the game's own is raised once: the game keeps it past the song, where it would
// fail the menu too. A plugin whose draw fails every frame, which a song's script adds: it goes
// with the script's other changes of the globals once the song is left.
class FailingPlugin : public OrbBasic {
    RT_CLASS(FailingPlugin);

public:
    void draw() override { throw std::runtime_error("the plugin's draw failed"); }
};

RT_REFLECT(FailingPlugin, "tests.FailingPlugin", OrbBasic) {
    r.construct([](rt::Args) { return rt::make<FailingPlugin>(); });
}

rt::Value failing(std::function<void()> raise) {
    return rt::Value(rt::makeFunction("fail", -1, [raise, failed = false](std::span<const rt::Value>) mutable {
        if (!std::exchange(failed, true)) raise();
        return rt::Value();
    }));
}

class PlayStateFrameParts : public PlayStateSong {
protected:
    // One turn of the application's loop: events, mixer, videos, queue, the game's frame, drawing.
    void turn() {
        static_cast<platform::ManualClock&>(app->clock()).advance(17);
        now += 17;
        app->runFrame();
    }
    // Turns until song selection is current or `seconds` have run; the song selection reached.
    FreeplayState* playToSongSelection(int32_t seconds) {
        for (int32_t i = 0; i < seconds * 60 && !dynamic_cast<FreeplayState*>(OrbG::get_state().get()); ++i) turn();
        return dynamic_cast<FreeplayState*>(OrbG::get_state().get());
    }
    bool traced(const std::string& line) const { return std::find(traces.begin(), traces.end(), line) != traces.end(); }
};

struct FailingPart {
    const char* name;
    std::function<void(PlayState&)> breakIt;
    const char* shown;
    // A line of HScript run as the song starts, when the failure is a script's doing.
    const char* hscript = nullptr;

    friend void PrintTo(const FailingPart& row, std::ostream* out) { *out << row.name; }
};

const FailingPart kFailingParts[] = {
    {"TheDrawsSignal", [](PlayState&) { OrbG::signals->preDraw->add(failing([] { throw 5; })); },
     "An exception of no known kind"},
    {"ThePluginsDraw", [](PlayState&) {}, "the plugin's draw failed", "OrbG.plugins.addPlugin(new tests.FailingPlugin());"},
    {"TheUpdatesSignal",
     [](PlayState&) { OrbG::signals->postUpdate->add(failing([] { throw rt::Error(rt::Value("after the update")); })); },
     "after the update"},
    {"TheSongsEndFromTheMixer",
     [](PlayState& state) { state.endCallback = failing([] { throw rt::Error(rt::Value("at the song's end")); }); },
     "at the song's end"},
    {"ATaskOfTheMainThread",
     [](PlayState&) { platform::MainThreadQueue::post([] { throw std::logic_error("a queued task failed"); }); },
     "a queued task failed"},
};

class PlayStateFailingPart : public PlayStateFrameParts, public testing::WithParamInterface<FailingPart> {};

TEST_P(PlayStateFailingPart, TheSongIsLeftShowingTheFailure) {
    if (GetParam().hscript) write("mods/scripts/a.hx", std::string("function onSongStart() { ") + GetParam().hscript + " }");
    chart({"[500,0,0]"}, 2000);
    const auto state = play();
    GetParam().breakIt(*state);
    FreeplayState* menu = nullptr;
    EXPECT_NO_THROW(menu = playToSongSelection(8));
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->failureShown.find(GetParam().shown), std::string::npos) << menu->failureShown;
    // Song selection goes on.
    for (int32_t i = 0; i < 30; ++i) EXPECT_NO_THROW(turn());
    EXPECT_EQ(OrbG::get_state().get(), menu);
}

INSTANTIATE_TEST_SUITE_P(Parts, PlayStateFailingPart, testing::ValuesIn(kFailingParts),
                         [](const testing::TestParamInfo<FailingPart>& info) { return std::string(info.param.name); });

struct GlobalDamage {
    const char* name;
    // A line of HScript run as the song starts.
    const char* line;
    // The console line of the mending; none when nothing needs it.
    const char* mended;

    friend void PrintTo(const GlobalDamage& row, std::ostream* out) { *out << row.name; }
};

const GlobalDamage kGlobalDamage[] = {
    {"NoHandlerAmongTheDrawsListeners", "OrbG.signals.preDraw.handlers.push(5);", nullptr},
    {"ThePluginsListNulled", "OrbG.plugins.list = null;", "orb.OrbG.plugins.list was emptied by a script and is put back"},
    {"TheUpdatesListenersNulled", "OrbG.signals.postUpdate.handlers = null;",
     "orb.OrbG.signals.postUpdate.handlers was emptied by a script and is put back"},
    {"TheSoundListDestroyed", "OrbG.sound.list.destroy();",
     "orb.OrbG.sound.list was broken by a script and is made again, empty"},
    {"TheSoundsNulled", "OrbG.sound = null;", "orb.OrbG.sound was emptied by a script and is put back"},
    {"TheLoopsNumbers", "OrbG.game._stepMS = 0; OrbG.game._maxAccumulation = -5; OrbG.game._accumulator = Math.NaN;", nullptr},
};

class PlayStateGlobalDamage : public PlayStateFrameParts, public testing::WithParamInterface<GlobalDamage> {};

TEST_P(PlayStateGlobalDamage, TheSongPlaysOnToItsEnd) {
    write("mods/scripts/a.hx", std::string("function onSongStart() { ") + GetParam().line + " }");
    chart({"[500,0,0]", "[2500,0,0]"}, 4000);
    play();
    FreeplayState* menu = nullptr;
    EXPECT_NO_THROW(menu = playToSongSelection(12));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->failureShown, "") << "the song was not cut short";
    if (GetParam().mended) EXPECT_TRUE(traced(GetParam().mended)) << testing::PrintToString(traces);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayStateGlobalDamage, testing::ValuesIn(kGlobalDamage),
                         [](const testing::TestParamInfo<GlobalDamage>& info) { return std::string(info.param.name); });

}  // namespace
