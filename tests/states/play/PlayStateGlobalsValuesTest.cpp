// Every field of the globals that holds a number or a boolean (GlobalsRepair::places: the static
// fields of every class reachable by name, and the fields of OrbG's parts), all set at once by a
// song's script as the song ends to one value of a table that native code must survive (not a
// number, the infinities, zero of both signs, a negative, a huge one, the integer ends, each
// boolean). The song is then left, and each menu is opened and run on the engine's clock: the game
// goes on throughout, still stepping after the frame that opened each menu.
#include <gtest/gtest.h>

#include "GlobalsTargets.h"
#include "PlayStateSong.h"
#include "options/OptionsState.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbSignal0.h"
#include "runtime/Function.h"
#include "states/CreditsState.h"
#include "states/MainMenuState.h"
#include "states/StoryMenuState.h"
#include "states/editors/MasterEditorMenu.h"

namespace {

bool holdsNumber(const rt::Value& value) { return value.kind() == rt::ValueKind::Int || value.kind() == rt::ValueKind::Float; }
bool holdsBool(const rt::Value& value) { return value.kind() == rt::ValueKind::Bool; }

// One value given to every field of its kind, as HScript writes it.
struct Written {
    const char* name;
    bool toBooleans;
    const char* hscript;

    friend void PrintTo(const Written& row, std::ostream* out) { *out << row.name; }
};

const Written kValues[] = {
    {"NaN", false, "Math.NaN"},
    {"Infinity", false, "Math.POSITIVE_INFINITY"},
    {"NegativeInfinity", false, "Math.NEGATIVE_INFINITY"},
    {"Zero", false, "0"},
    {"NegativeZero", false, "-0.0"},
    {"Negative", false, "-1"},
    {"Huge", false, "1e300"},
    {"IntMin", false, "-2147483648"},
    {"IntMax", false, "2147483647"},
    {"True", true, "true"},
    {"False", true, "false"},
};

// The script, which says on the console how many fields took the value.
std::string hscript(const Written& written) {
    std::string text = "function onDestroy() {\n  var written = 0;\n";
    for (const GlobalsTarget& target : globalsTargets(written.toBooleans ? holdsBool : holdsNumber))
        text += "  try { Type.resolveClass('" + target.className + "')." + target.path + " = " + written.hscript +
                "; written++; } catch (e:Dynamic) {}\n";
    return text + "  trace('written: ' + written);\n}\n";
}

class PlayStateGlobalsValues : public PlayStateSong, public testing::WithParamInterface<Written> {
protected:
    // A frame of the running game: the time owed to steps is left as the game keeps it, so that a
    // step of any length is taken when it is due.
    void frame() {
        static_cast<platform::ManualClock&>(app->clock()).advance(17);
        now += 17;
        game->onEnterFrame();
        platform::SoundMixer::update();
    }

    // The menu, made current and run: the game steps (its steps' signal counts them) after the
    // frame that switched to it, on that menu or on one it went to itself.
    template <class Menu>
    void runs(const char* name) {
        EXPECT_NO_THROW(enter(rt::make<Menu>())) << name;
        int32_t steps = 0;
        const rt::Value counting(rt::makeFunction("counting", 0, [&steps](std::span<const rt::Value>) {
            ++steps;
            return rt::Value();
        }));
        OrbG::signals->preUpdate->add(counting);
        // Two seconds: the slowest update framerate a script can set steps once a second, and the
        // switch to the menu may wait for the first of them.
        for (int32_t i = 0; i < 120; ++i) EXPECT_NO_THROW(frame()) << name;
        EXPECT_GT(steps, 0) << name << " steps";
        OrbG::signals->preUpdate->remove(counting);
    }
};

TEST_P(PlayStateGlobalsValues, EveryMenuGoesOn) {
    write("mods/scripts/a.hx", hscript(GetParam()));
    chart({"[500,0,0]"}, 1500);
    testing::internal::CaptureStdout();
    play();
    PlayState::instance->cpuControlled = true;
    const auto left = [] { return OrbG::get_state() && !dynamic_cast<PlayState*>(OrbG::get_state().get()); };
    EXPECT_NO_THROW(stepUntil(left, 10 * 60));
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(left());
    EXPECT_NE(console.find("written: "), std::string::npos);
    EXPECT_EQ(console.find("written: 0\n"), std::string::npos);
    runs<MainMenuState>("main");
    runs<FreeplayState>("song selection");
    runs<StoryMenuState>("story");
    runs<CreditsState>("credits");
    runs<OptionsState>("options");
    runs<MasterEditorMenu>("editors");
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayStateGlobalsValues, testing::ValuesIn(kValues),
                         [](const testing::TestParamInfo<Written>& info) { return std::string(info.param.name); });

}  // namespace
