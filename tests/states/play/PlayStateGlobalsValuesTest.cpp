// Every number, switch and list of the globals (globalPlaces: the statics of every class and the
// fields of OrbG's parts, the places the repair remembers), set by a song's script as the song
// ends, in "onEndSong" or in "onDestroy": the numbers and switches each to one value of a table
// that native code must survive (not a number, the infinities, zero of both signs, a negative, a
// huge one, the integer ends, each boolean), every list's entries (and one more) to null, to 5, to
// a destroyed object, or to the list's own holder. The song is left, and every menu after it works
// as a player finds it (MenusAfterTheSong): what the script changed is given back as it ends.
#include <gtest/gtest.h>

#include "GlobalsTargets.h"
#include "MenusAfterTheSong.h"

namespace {

enum class Kind { Number, Switch, List };

bool holdsNumber(const rt::Value& value) { return value.kind() == rt::ValueKind::Int || value.kind() == rt::ValueKind::Float; }
bool holdsBool(const rt::Value& value) { return value.kind() == rt::ValueKind::Bool; }
bool holdsList(const rt::Value& value) { return value.asArray() != nullptr; }

// One value given to every place of its kind, as HScript writes it; for lists, each entry's.
struct Written {
    const char* name;
    Kind kind;
    const char* hscript;
};

const Written kValues[] = {
    {"NaN", Kind::Number, "Math.NaN"},
    {"Infinity", Kind::Number, "Math.POSITIVE_INFINITY"},
    {"NegativeInfinity", Kind::Number, "Math.NEGATIVE_INFINITY"},
    {"Zero", Kind::Number, "0"},
    {"NegativeZero", Kind::Number, "-0.0"},
    {"Negative", Kind::Number, "-1"},
    {"Huge", Kind::Number, "1e300"},
    {"IntMin", Kind::Number, "-2147483648"},
    {"IntMax", Kind::Number, "2147483647"},
    {"True", Kind::Switch, "true"},
    {"False", Kind::Switch, "false"},
    {"EntriesNull", Kind::List, "null"},
    {"EntriesFive", Kind::List, "5"},
    {"EntriesDestroyed", Kind::List, "gone"},
    {"EntriesTheirHolder", Kind::List, "holder"},
};

struct Row {
    Written written;
    const char* hook;

    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.hook << "_" << row.written.name; }
};

std::vector<Row> rows() {
    std::vector<Row> all;
    for (const char* hook : {"onEndSong", "onDestroy"})
        for (const Written& written : kValues) all.push_back({written, hook});
    return all;
}

// What holds the place `target` names: the class for a static, else the part before the last name.
std::string holderOf(const GlobalsTarget& target) {
    const std::string cls = "Type.resolveClass('" + target.className + "')";
    const size_t dot = target.path.rfind('.');
    return dot == std::string::npos ? cls : cls + "." + target.path.substr(0, dot);
}

// The script, which says on the console how many places took the value.
std::string hscript(const Row& row) {
    const Written& w = row.written;
    std::string text = std::string("function ") + row.hook + "() {\n  var written = 0;\n" +
                       "  var gone = new orb.OrbSprite();\n  gone.destroy();\n";
    const auto holds = w.kind == Kind::Number ? holdsNumber : w.kind == Kind::Switch ? holdsBool : holdsList;
    for (const GlobalsTarget& target : globalsTargets(holds)) {
        const std::string place = "Type.resolveClass('" + target.className + "')." + target.path;
        const std::string change = w.kind != Kind::List ? place + " = " + w.hscript + ";"
                                                        : "var holder = " + holderOf(target) + "; var list = " + place +
                                                              "; for (i in 0...list.length) list[i] = " + w.hscript +
                                                              "; list.push(" + w.hscript + ");";
        text += "  try { " + change + " written++; } catch (e:Dynamic) {}\n";
    }
    return text + "  trace('written: ' + written);\n}\n";
}

class PlayStateGlobalsValues : public MenusAfterTheSong, public testing::WithParamInterface<Row> {};

TEST_P(PlayStateGlobalsValues, EveryMenuWorksAfterTheSong) {
    std::string console;
    EXPECT_TRUE(playAndLeave(hscript(GetParam()), 10 * 60, &console)) << "the song leaves its end";
    ASSERT_TRUE(songLeft());
    EXPECT_NE(console.find("written: "), std::string::npos);
    EXPECT_EQ(console.find("written: 0\n"), std::string::npos);
    everyMenuWorks();
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayStateGlobalsValues, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.hook) + "_" + info.param.written.name;
                         });

}  // namespace
