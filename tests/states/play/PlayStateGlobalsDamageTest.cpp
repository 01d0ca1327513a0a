// Every field of the globals that holds an object (globalPlaces: the static fields of
// every class reachable by name, and the fields of their parts), all damaged at once by a song's
// script as the song goes: nulled, destroyed, or given a value of another kind, from HScript and
// from Lua. The song is then left, and each menu is opened and run for some frames: the game goes
// on throughout, and what was emptied is said on the console as put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "GlobalsTargets.h"
#include "PlayStateSong.h"
#include "options/OptionsState.h"
#include "orb/util/Intact.h"
#include "states/CreditsState.h"
#include "states/MainMenuState.h"
#include "states/StoryMenuState.h"
#include "states/editors/MasterEditorMenu.h"

namespace {

// The places holding an object (what the repair looks after).
std::vector<GlobalsTarget> targets() { return globalsTargets(heldObject); }

// The script's damage of one field, in each language.
struct Damage {
    const char* name;
    const char* hscript;
    const char* lua;
};

const Damage kDamages[] = {
    {"Nulled", " = null", "setPropertyFromClass(p[1], p[2], nil)"},
    {"Destroyed", ".destroy()", "callMethodFromClass(p[1], p[2] .. '.destroy', {})"},
    {"OfAnotherKind", " = 'text'", "setPropertyFromClass(p[1], p[2], 'text')"},
};

std::string hscript(const Damage& damage) {
    std::string text = "function onDestroy() {\n";
    for (const GlobalsTarget& target : targets())
        text += "  try { Type.resolveClass('" + target.className + "')." + target.path + damage.hscript +
                "; } catch (e:Dynamic) {}\n";
    return text + "}\n";
}

std::string lua(const Damage& damage) {
    std::string text = "local places = {\n";
    for (const GlobalsTarget& target : targets()) text += "  {'" + target.className + "', '" + target.path + "'},\n";
    return text + "}\nfunction onDestroy()\n  for _, p in ipairs(places) do pcall(function() " + damage.lua +
           " end) end\nend\n";
}

struct Row {
    std::string name;
    const char* file;
    // The script, made from the places there are when the test runs.
    std::function<std::string()> script;

    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
};

std::vector<Row> rows() {
    std::vector<Row> all;
    for (const Damage& damage : kDamages) {
        all.push_back({std::string("HScript") + damage.name, "a.hx", [&damage] { return hscript(damage); }});
        all.push_back({std::string("Lua") + damage.name, "a.lua", [&damage] { return lua(damage); }});
    }
    return all;
}

class PlayStateGlobalsDamage : public PlayStateSong, public testing::WithParamInterface<Row> {};

TEST_P(PlayStateGlobalsDamage, EveryMenuGoesOn) {
    const std::vector<GlobalsTarget> emptied = targets();
    write(std::string("mods/scripts/") + GetParam().file, GetParam().script());
    chart({"[500,0,0]"}, 1500);
    play();
    PlayState::instance->cpuControlled = true;
    // The song is left, for its menu or, the switch to it taken away, for the main menu.
    const auto left = [] { return OrbG::get_state() && !dynamic_cast<PlayState*>(OrbG::get_state().get()); };
    EXPECT_NO_THROW(stepUntil(left, 10 * 60));
    ASSERT_TRUE(left());
    const std::vector<std::pair<const char*, std::function<rt::Ref<OrbState>()>>> menus = {
        {"main", [] { return rt::make<MainMenuState>(); }},
        {"song selection", [] { return rt::make<FreeplayState>(); }},
        {"story", [] { return rt::make<StoryMenuState>(); }},
        {"credits", [] { return rt::make<CreditsState>(); }},
        {"options", [] { return rt::make<OptionsState>(); }},
        {"editors", [] { return rt::make<MasterEditorMenu>(); }},
    };
    for (const auto& [name, make] : menus) {
        EXPECT_NO_THROW(enter(make())) << name;
        EXPECT_NO_THROW(stepUntil([] { return false; }, 30)) << name;
    }
    // What the script emptied holds an object again: given back as the script ended, or put back
    // by the repair, which says so.
    if (!GetParam().name.ends_with("Nulled")) return;
    std::vector<std::string> held;
    for (const GlobalsTarget& target : targets()) held.push_back(target.className + "." + target.path);
    for (const GlobalsTarget& target : emptied)
        EXPECT_NE(std::find(held.begin(), held.end(), target.className + "." + target.path), held.end())
            << target.className << "." << target.path << " holds an object again";
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayStateGlobalsDamage, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
