// Every list of the engine's global state (globalPlaces: the statics of every class reachable by
// name and the fields of OrbG's parts) and of the play state (its fields, from the reflection, and
// the fields of what they hold, one level down), each given one entry of a table that native code
// cannot use (null, a number, a destroyed object, the list's owner) by a song's script as the song
// starts. The song then plays to its end with them (the opponent singing, the player missing), is
// left, and every menu after it works as a player finds it: native code walking those lists
// leaves the entries out and the game goes on.
#include <gtest/gtest.h>

#include "GlobalsTargets.h"
#include "MenusAfterTheSong.h"
#include "runtime/Function.h"

namespace {

// One entry pushed into every list, as HScript writes it; `owner` stands for what holds the list.
struct Entry {
    const char* name;
    const char* hscript;

    friend void PrintTo(const Entry& row, std::ostream* out) { *out << row.name; }
};

const Entry kEntries[] = {
    {"Null", "null"},
    {"Number", "5"},
    {"Destroyed", "dead"},
    {"Owner", "owner"},
};

// A push of the entry into the field of `owner` when it holds a list, counted. HScript cannot tell
// a list from other values, so the test hands the script `isList`.
std::string pushInto(const std::string& owner, const std::string& field, const Entry& entry) {
    return "  try { var owner = " + owner + "; var list = owner." + field + "; if (isList(list)) { list.push(" +
           entry.hscript + "); filled++; } } catch (e:Dynamic) {}\n";
}

// What holds the place `target` names: the class for a static, else the part before the last name.
std::string ownerOf(const GlobalsTarget& target, std::string& field) {
    const std::string cls = "Type.resolveClass('" + target.className + "')";
    const size_t dot = target.path.rfind('.');
    field = dot == std::string::npos ? target.path : target.path.substr(dot + 1);
    return dot == std::string::npos ? cls : cls + "." + target.path.substr(0, dot);
}

// The script, which fills the lists as the song starts, says on the console how many took an
// entry, that a missed note was rated, and that the song reached its end.
std::string hscript(const Entry& entry) {
    std::string text =
        "function onSongStart() {\n  var filled = 0;\n  var dead = new orb.OrbSprite();\n  dead.destroy();\n";
    for (const GlobalsTarget& target : globalsTargets([](const rt::Value& v) { return v.asArray() != nullptr; })) {
        std::string field;
        const std::string owner = ownerOf(target, field);
        text += pushInto(owner, field, entry);
    }
    for (const rt::Member* m : PlayState::staticClass()->instanceFields()) {
        const std::string name = m->name.str();
        text += pushInto("game", name, entry);
        if (const rt::ClassInfo* held = m->objectClass ? m->objectClass() : nullptr)
            for (const rt::Member* inner : held->instanceFields()) text += pushInto("game." + name, inner->name.str(), entry);
    }
    return text + "  trace('filled: ' + filled);\n}\n"
                  "function noteMiss(n) { trace('missed, rated ' + game.ratingName); }\n"
                  "function onEndSong() { trace('song ended'); }\n";
}

class PlayStateListEntries : public MenusAfterTheSong, public testing::WithParamInterface<Entry> {};

TEST_P(PlayStateListEntries, TheSongAndEveryMenuGoOn) {
    write("mods/scripts/a.hx", hscript(GetParam()));
    // A note of each side's: the player's is missed and rated.
    chart({"[500,0,0]", "[2500,1,0]"}, 3500);
    testing::internal::CaptureStdout();
    bool left = false;
    EXPECT_NO_THROW({
        play();
        PlayState::instance->setOnHScript(
            "isList", rt::Value(rt::makeFunction("isList", 1, [](std::span<const rt::Value> args) {
                return rt::Value(!args.empty() && args[0].asArray() != nullptr);
            })));
        left = playUntilSongSelection(10);
    });
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(left) << console;
    EXPECT_NE(console.find("filled: "), std::string::npos) << console;
    EXPECT_EQ(console.find("filled: 0\n"), std::string::npos) << console;
    EXPECT_NE(console.find("missed, rated "), std::string::npos) << console;
    EXPECT_NE(console.find("song ended"), std::string::npos) << console;
    everyMenuWorks();
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayStateListEntries, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<Entry>& info) { return std::string(info.param.name); });

}  // namespace
