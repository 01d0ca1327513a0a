// Whatever a song's script changes of the game as the song ends is given back: for every act the
// reflection lets a script make on what it reaches (GameGraph: from every static of every class
// and every part of OrbG to a depth of three, each member written, each entry set and one added,
// each method called without arguments and with the usual ones), from the song's `onDestroy`, in
// HScript and in Lua, the next song sees what it sees after a song with no script and plays on to
// its end with no error raised by the game, every menu after it works as a player finds it, and
// the player's settings and binds file holds what it held.
//
// The acts form one table, found at run time on a song of the generated content. They are made in
// batches, a song each, every batch in a new game, what each act changed given back before the
// next; a batch that fails is halved, in a new game each time, down to the act that fails, which
// names the failure. In shards that run side by side.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../states/GeneratedGame.h"
#include "../states/MenusWork.h"
#include "GameGraph.h"
#include "backend/ClientPrefs.h"
#include "backend/Song.h"
#include "orb/OrbGame.h"
#include "runtime/Reflect.h"
#include "states/FreeplayState.h"
#include "states/PlayState.h"

namespace {

// The number of acts a script made, as it says when it has made them; and, between two acts, what
// the script changed so far given back, so that each act meets the game as the game has it and
// its faults are its own (a list an act swapped for the script's own would take the next act's
// change out of sight).
class ActsProbe : public rt::Object {
    RT_CLASS(ActsProbe);

public:
    static inline int32_t told = -1;
    static void tell(int32_t acts) { told = acts; }
    static void settle() {
        if (OrbGame* game = OrbGame::running()) game->giveBackAllScriptsChanges();
    }
};

}  // namespace

RT_REFLECT(ActsProbe, "tests.ActsProbe", rt::Object) {
    r.staticMethod("tell", &ActsProbe::tell);
    r.staticMethod("settle", &ActsProbe::settle);
}

namespace {

// Some 1,050 acts a shard, both languages together (a quarter of them calls with arguments), so that
// each shard stays well within the walk's time limit in the sanitized build too.
constexpr int kShards = 24;
constexpr size_t kBatch = 160;
// The most rounds a shard spends halving the batches that fail.
constexpr int32_t kMostNarrowing = 60;
constexpr const char* kSong = "nocturnal-protocol";
// Frames each song plays before it is left, or before the next song is looked at.
constexpr int32_t kSongFrames = 20;
// The next song starts this long before its end, and reaches it within so many frames.
constexpr double kEndMs = 1500;
constexpr int32_t kEndFrames = 900;

enum class Language { HScript, Lua };

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// An HScript expression of what the path names.
std::string hscriptOf(const graph::Path& path) {
    std::string out = "Type.resolveClass(" + quoted(path.className) + ")";
    for (const graph::Step& s : path.steps) {
        if (s.kind == graph::Step::Kind::Member) out += "." + s.name;
        else if (s.kind == graph::Step::Kind::Index || s.intKey) out += "[" + std::to_string(s.index) + "]";
        else out += "[" + quoted(s.name) + "]";
    }
    return out;
}

// The path after the class as the Lua functions take it, maps' keys by name; none when a step
// cannot be named so (an integer key, a list's entry through a map).
std::optional<std::string> luaPathOf(const graph::Path& path, const graph::Step* last) {
    std::string out;
    std::vector<graph::Step> steps = path.steps;
    if (last) steps.push_back(*last);
    for (const graph::Step& s : steps) {
        if (s.intKey) return std::nullopt;
        if (s.kind == graph::Step::Kind::Index) {
            if (out.empty()) return std::nullopt;
            out += "[" + std::to_string(s.index) + "]";
        } else {
            out += (out.empty() ? "" : ".") + s.name;
        }
    }
    return out;
}

// Another value of the kind the place holds, as each language writes it.
std::string otherValue(const graph::Act& act, Language language) {
    const bool lua = language == Language::Lua;
    const rt::Value& held = act.held;
    switch (act.heldKind) {
        case rt::ValueKind::Bool: return held.rawBool() ? "false" : "true";
        case rt::ValueKind::Int:
        case rt::ValueKind::Float: return held.toFloat() == 0 ? "1" : "0";
        case rt::ValueKind::String: return held.toString() == "x" ? "'y'" : "'x'";
        case rt::ValueKind::Null: return "1";
        case rt::ValueKind::Array: return lua ? "{1}" : "[]";
        case rt::ValueKind::Record:
        case rt::ValueKind::StringMap:
        case rt::ValueKind::IntMap: return "{}";
        default: return lua ? "nil" : "null";
    }
}

// A call's arguments as the language writes them; none when it cannot name one.
std::optional<std::string> argumentsOf(const graph::Act& act, Language language) {
    std::string out;
    const bool lua = language == Language::Lua;
    for (const graph::Argument& a : act.args) {
        using Made = graph::Argument::Made;
        std::string text;
        if (a.made == Made::Function) {
            text = lua ? "function() end" : "function() {}";
        } else if (a.made != Made::None) {
            // Lua makes a list of a table with entries, and a record of any other.
            text = !lua ? a.text() : a.made == Made::List ? "{1}" : "{}";
        } else if (!a.object) {
            text = a.plain.isNull() && lua ? "nil" : a.plain.isString() ? quoted(a.plain.toString()) : a.plain.toString();
        } else if (!lua) {
            text = hscriptOf(*a.object);
        } else {
            const auto path = luaPathOf(*a.object, nullptr);
            if (!path) return std::nullopt;
            text = "instanceArg(" + quoted(*path) + ", " + quoted(a.object->className) + ")";
        }
        out += (out.empty() ? "" : ", ") + text;
    }
    return out;
}

// The act as a line of the language; none when the language cannot name it.
std::optional<std::string> lineOf(const graph::Act& act, Language language) {
    using Kind = graph::Act::Kind;
    const bool list = act.container == rt::ValueKind::Array;
    if (language == Language::HScript) {
        const std::string holder = hscriptOf(act.holder);
        switch (act.kind) {
            case Kind::Write: return holder + "." + act.entry.name + " = " + otherValue(act, language) + ";";
            case Kind::SetEntry: return hscriptOf(act.holder.then(act.entry)) + " = " + otherValue(act, language) + ";";
            case Kind::AddEntry: return list ? holder + ".push(1);" : hscriptOf(act.holder.then(act.entry)) + " = 1;";
            case Kind::Call: {
                const auto args = argumentsOf(act, language);
                if (!args) return std::nullopt;
                return holder + "." + act.entry.name + "(" + *args + ");";
            }
        }
    }
    const std::string cls = quoted(act.holder.className);
    if (act.kind == Kind::Call || (act.kind == Kind::AddEntry && list)) {
        const bool throughMap = std::any_of(act.holder.steps.begin(), act.holder.steps.end(),
                                            [](const graph::Step& s) { return s.kind == graph::Step::Kind::Key; });
        const graph::Step push{graph::Step::Kind::Member, "push"};
        const auto path = luaPathOf(act.holder, act.kind == Kind::Call ? &act.entry : &push);
        const auto args = act.kind == Kind::Call ? argumentsOf(act, language) : std::optional<std::string>("1");
        if (!path || throughMap || !args) return std::nullopt;
        return "callMethodFromClass(" + cls + ", " + quoted(*path) + ", {" + *args + "})";
    }
    const auto path = luaPathOf(act.holder, &act.entry);
    if (!path) return std::nullopt;
    const std::string value = act.kind == Kind::AddEntry ? "1" : otherValue(act, language);
    return "setPropertyFromClass(" + cls + ", " + quoted(*path) + ", " + value + ", true)";
}

// A script whose `onDestroy` says it runs, makes the acts, each on its own (an error ends that one
// only) and each on the game as the game has it, and then says how many it made.
std::string scriptOf(const std::vector<const graph::Act*>& acts, Language language) {
    std::string text;
    if (language == Language::HScript) {
        text = "function onDestroy() {\n  var acts = 0;\n  var probe = Type.resolveClass('tests.ActsProbe');\n  probe.tell(0);\n";
        for (const graph::Act* act : acts)
            if (const auto line = lineOf(*act, language))
                text += "  try { " + *line + " acts++; } catch (e:Dynamic) {}\n  probe.settle();\n";
        return text + "  probe.tell(acts);\n}\n";
    }
    text = "function onDestroy()\n  local acts = 0\n  callMethodFromClass('tests.ActsProbe', 'tell', {0})\n";
    for (const graph::Act* act : acts)
        if (const auto line = lineOf(*act, language))
            text += "  if pcall(function() " + *line + " end) then acts = acts + 1 end\n  callMethodFromClass('tests.ActsProbe', 'settle', {})\n";
    return text + "  callMethodFromClass('tests.ActsProbe', 'tell', {acts})\nend\n";
}

// The bytes of every file under a folder, by its path there.
std::map<std::string, std::string> filesUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[std::filesystem::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}

// Places the comparison leaves alone: scratch, which holds what its last use left, whoever used it
// (the rectangle frames measure with, the sprite the cameras draw triangles through, the Lua script
// called last, which each call to a Lua script sets before anything reads it, the matrix the bitmap
// utilities set to the identity before each use), and what was loaded
// or made ready to load, which the next song loads again as it needs (the caches of files and
// graphics, the loader's lists).
constexpr const char* kNotCompared[] = {"orb.graphics.frames.OrbFrame._rect", "orb.OrbCamera.trianglesSprite",
                                        "vorpalua.GroobaLua.lastCalledScript", "orb.util.OrbBitmapDataUtil.matrix", "backend.Paths.currentTracked",
                                        "backend.Paths.localTrackedAssets", "orb.OrbG.bitmap._cache",
                                        "openfl.utils.Assets.cache", "states.LoadingState."};

// Acts of the game's own course, each of which destroys, frees, resets or remakes what it acts on,
// or moves the game on (a frame's step, a switch, the window's focus and size, the engine's start
// made again), and any whose name says it destroys or disposes of what it is given: no record gives
// back what they did, and mending a destroyed part of the engine is the repair's. They must leave
// the next song playing on to its end, every menu working and the player's files as they were,
// but the game they leave is not compared.
// So are the save's own binding and file (bound, closed, erased), which the save keeps itself.
constexpr const char* kCourse[] = {"destroy", "dispose", "put", "kill", "reset", "resetGame", "resetState", "create", "init",
                                   "onFocus", "onFocusLost", "onResize", "onEnterFrame", "step", "update", "draw",
                                   "switchState", "loadAndSwitchState", "prepareToSong", "freeGraphicsFromMemory",
                                   "clearStoredMemory", "clearUnusedMemory"};
constexpr const char* kSaveOwn[] = {"bind", "close", "erase", "flush", "mergeData", "mergeDataFrom"};

bool ofTheCourse(const graph::Act& act) {
    if (act.kind != graph::Act::Kind::Call) return false;
    const std::string& name = act.entry.name;
    const auto named = [&](const auto& names) {
        return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
    };
    const bool destroys = name.rfind("destroy", 0) == 0 || name.rfind("dispose", 0) == 0;
    return destroys || named(kCourse) || (act.holder.text() == "orb.OrbG.save" && named(kSaveOwn));
}

// The save's erase a script calls is its act: the file it leaves is not compared.
bool erasesSave(const graph::Act* act) {
    return act->kind == graph::Act::Kind::Call && act->entry.name == "erase" && act->holder.text() == "orb.OrbG.save";
}

class GameAfterScriptsTest : public MenusWork<GeneratedGame>, public ::testing::WithParamInterface<int> {
protected:
    // What a round found wrong: none when the game after the song is as after a song without a
    // script.
    struct Found {
        std::vector<std::string> wrong;
        bool ok() const { return wrong.empty(); }
    };

    // The game made again, as for a test of its own.
    void newGame() {
        TearDown();
        SetUp();
    }

    // The song, from its start, or, once its length is known, from shortly before its end.
    rt::Ref<PlayState> startSong(bool nearItsEnd = false) {
        Song::loadFromJson(kSong, kSong);
        PlayState::startOnTime = nearItsEnd && songMs_ > 0 ? std::max(0.0, songMs_ - kEndMs) : 0;
        const rt::Ref<PlayState> song = enter(rt::make<PlayState>());
        if (song->inst) songMs_ = song->inst->get_length();
        frames(kSongFrames);
        return song;
    }
    void leaveSong() { enter(rt::make<FreeplayState>()); }

    // The song, played by the game, goes on to its end and back to song selection, with no error
    // raised on the way (the state left for it, or the engine's parts mended after it).
    void playsToItsEnd(const rt::Ref<PlayState>& song, size_t tracedBefore, Found& found) {
        if (current<PlayState>() == song.get()) {
            song->cpuControlled = true;
            framesUntil([&] { return current<PlayState>() != song.get(); }, kEndFrames);
        }
        const auto* menu = current<FreeplayState>();
        if (menu && !menu->failureShown.empty()) found.wrong.push_back("the next song was stopped: " + menu->failureShown);
        else if (!menu || !song->endingSong) found.wrong.push_back("the next song did not play on to its end");
        for (size_t i = tracedBefore; i < traces.size(); ++i)
            if (traces[i].find(" by a script and is ") != std::string::npos) found.wrong.push_back("during the next song: " + traces[i]);
    }

    // A song with the script (none when empty), the next song, seen shortly before its end and
    // played on to it, then the menus and the save file.
    Found round(const std::string& script, Language language, std::map<std::string, std::string>* seen = nullptr,
                bool comparedGame = true, bool comparedFiles = true) {
        Found found;
        const std::string file = language == Language::HScript ? "mods/scripts/record.hx" : "mods/scripts/record.lua";
        if (!script.empty()) write(file, script);
        ActsProbe::told = -1;
        testing::TestPartResultArray failures;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS,
                                                                    &failures);
            try {
                startSong();
                if (onSong) onSong();
                leaveSong();
                std::filesystem::remove(file);
                const size_t tracedBefore = traces.size();
                const rt::Ref<PlayState> next = startSong(true);
                const std::map<std::string, std::string> now = graph::snapshot();
                if (seen) *seen = now;
                else if (comparedGame) compare(now, baselines_[static_cast<int>(language)], found);
                playsToItsEnd(next, tracedBefore, found);
                leaveSong();
                everyMenuWorks();
            } catch (const std::exception& e) {
                found.wrong.push_back(std::string("the game raised: ") + e.what());
            }
        }
        for (int i = 0; i < failures.size(); ++i) found.wrong.push_back(failures.GetTestPartResult(i).summary());
        if (!script.empty() && ActsProbe::told < 0) found.wrong.push_back("the script did not run");
        const std::map<std::string, std::string> files = filesUnder("userdata");
        if (seen) savedFiles_[static_cast<int>(language)] = files;
        else if (comparedFiles && files != savedFiles_[static_cast<int>(language)])
            found.wrong.push_back("the save files hold other bytes than after a song with no script");
        return found;
    }

    // Whether the place varies on its own: it did between the two games, or it is an entry of a
    // container whose entries did (a cache under keys counted as they are made), or scratch.
    bool varies(const std::string& place) const {
        if (volatile_.count(place)) return true;
        for (const char* left : kNotCompared)
            if (place.rfind(left, 0) == 0) return true;
        for (size_t at = place.find('['); at != std::string::npos; at = place.find('[', at + 1))
            if (volatileEntries_.count(place.substr(0, at))) return true;
        return false;
    }

    void compare(const std::map<std::string, std::string>& now, const std::map<std::string, std::string>& baseline, Found& found) const {
        size_t differences = 0;
        const auto differs = [&](const std::string& place, const std::string& was, const std::string& is) {
            if (varies(place) || ++differences > 8) return;
            found.wrong.push_back(place + " is " + is + ", after a song with no script " + was);
        };
        for (const auto& [place, form] : baseline) {
            const auto at = now.find(place);
            if (at == now.end()) differs(place, form, "not reached");
            else if (at->second != form) differs(place, form, at->second);
        }
        for (const auto& [place, form] : now)
            if (!baseline.count(place)) differs(place, "not reached", form);
    }

    // What a new game holds after a song without a script, in two new games: what differs between
    // the two varies on its own; and after a song with a Lua script that does nothing, which the
    // game's Lua functions are made for. The acts are found on a song before, with a Lua script
    // that does nothing, which also makes what the process makes once, at its first game and its
    // first Lua script.
    void takeBaseline() {
        std::map<std::string, std::string> second;
        onSong = [this] { acts_ = graph::acts(); };
        round(emptyScript(Language::Lua), Language::Lua, &second);
        onSong = nullptr;
        std::map<std::string, std::string>& baseline = baselines_[static_cast<int>(Language::HScript)];
        newGame();
        round(emptyScript(Language::HScript), Language::HScript, &baseline);
        newGame();
        round(emptyScript(Language::HScript), Language::HScript, &second);
        for (const auto& [place, form] : baseline)
            if (!second.count(place) || second.at(place) != form) volatile_.insert(place);
        for (const auto& [place, form] : second)
            if (!baseline.count(place)) volatile_.insert(place);
        for (const std::string& place : volatile_)
            if (place.find('[') != std::string::npos) volatileEntries_.insert(place.substr(0, place.rfind('[')));
        takeAgain(Language::Lua);
    }

    static std::string emptyScript(Language language) {
        return language == Language::HScript ? "function onDestroy() {}" : "function onDestroy() end";
    }

    // The game as a new one is after a song whose script does nothing: what an act that failed
    // left in the statics, which outlast a game, is the game as it now is for the acts after it.
    void takeAgain(Language language) {
        newGame();
        round(emptyScript(language), language, &baselines_[static_cast<int>(language)]);
    }

    bool passes(const std::vector<const graph::Act*>& acts, Language language, Found& found) {
        newGame();
        found = round(scriptOf(acts, language), language, nullptr, !ofTheCourse(*acts.front()),
                      std::none_of(acts.begin(), acts.end(), erasesSave));
        return found.ok();
    }

    // Makes the acts in a new game; when they fail, on the game as it now is too, finds which of
    // them fail, halving, each failure reported once.
    void check(const std::vector<const graph::Act*>& acts, Language language, int32_t& narrowing) {
        Found found;
        if (passes(acts, language, found)) return;
        takeAgain(language);
        if (passes(acts, language, found)) return;
        narrowDown(acts, language, found, narrowing);
    }

    void narrowDown(const std::vector<const graph::Act*>& acts, Language language, const Found& found, int32_t& narrowing) {
        if (acts.size() > 1 && narrowing > 0) {
            const auto half = acts.begin() + static_cast<std::ptrdiff_t>(acts.size() / 2);
            bool failed = false;
            for (const std::vector<const graph::Act*>& part : {std::vector<const graph::Act*>(acts.begin(), half),
                                                               std::vector<const graph::Act*>(half, acts.end())}) {
                Found partFound;
                --narrowing;
                if (passes(part, language, partFound)) continue;
                failed = true;
                narrowDown(part, language, partFound, narrowing);
            }
            if (failed) return;
        }
        std::string named;
        for (const graph::Act* act : acts) named += "\n  " + act->name();
        std::string wrong;
        for (const std::string& line : found.wrong) wrong += "\n  " + line;
        ADD_FAILURE() << (language == Language::HScript ? "HScript" : "Lua") << ", after" << named << "\nfound:" << wrong;
        takeAgain(language);
    }

    std::function<void()> onSong;
    // The song's length, known from its first start.
    double songMs_ = 0;
    std::vector<graph::Act> acts_;
    // After a song without a script, by language.
    std::map<std::string, std::string> baselines_[2];
    std::map<std::string, std::string> savedFiles_[2];
    std::set<std::string> volatile_;
    std::set<std::string> volatileEntries_;
};

TEST_P(GameAfterScriptsTest, WhatAScriptChangedIsGivenBack) {
    takeBaseline();
    ASSERT_FALSE(acts_.empty());
    int32_t narrowing = kMostNarrowing;
    size_t batches = 0;
    // The acts of the course come last: what they leave in the statics, which outlast a game (a
    // static's point put in its pool is scratch from then on), is not what a compared act left.
    for (const bool course : {false, true}) {
        for (const Language language : {Language::HScript, Language::Lua}) {
            std::vector<const graph::Act*> batch;
            const auto flush = [&] {
                if (!batch.empty() && batches++ % kShards == static_cast<size_t>(GetParam())) check(batch, language, narrowing);
                batch.clear();
            };
            for (const graph::Act& act : acts_) {
                if (!lineOf(act, language) || ofTheCourse(act) != course) continue;
                batch.push_back(&act);
                if (batch.size() == kBatch) flush();
            }
            flush();
        }
    }
    RecordProperty("acts", std::to_string(acts_.size()));
    RecordProperty("calls with arguments",
                   std::to_string(std::count_if(acts_.begin(), acts_.end(), [](const graph::Act& a) { return !a.args.empty(); })));
}

INSTANTIATE_TEST_SUITE_P(Shards, GameAfterScriptsTest, ::testing::Range(0, kShards));

}  // namespace
