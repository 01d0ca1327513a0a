// What the engine makes and keeps for itself while a script reads it is the engine's: for every
// property and field a script can read by name, and every property's getter called as a method
// (GameGraph: from every static of every class and every part of OrbG to a depth of three), read
// from a song's first hook in HScript and in Lua, nothing the game's graph reaches
// after the script's call is counted as the script's own that was not after a script that read
// nothing. A part counted so would be out of the record of what scripts change: what the script
// did to it would stay after the song (a bitmap set on the white pixel's graphic, disposed with it
// by the game's clearing).
//
// The reads form one table, found at run time on a song of the generated content, made in
// batches, a song each in a new game; a batch that fails is halved down to the read that fails.
// In shards that run side by side.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../states/GeneratedGame.h"
#include "GameGraph.h"
#include "backend/Song.h"
#include "states/FreeplayState.h"
#include "states/PlayState.h"

namespace {

constexpr int kShards = 8;
constexpr size_t kBatch = 400;
constexpr int32_t kMostNarrowing = 40;
constexpr const char* kSong = "nocturnal-protocol";
constexpr int32_t kSongFrames = 10;

enum class Language { HScript, Lua };

// One read: a member read, or a property's getter called, on the holder at `holder`.
struct Read {
    graph::Path holder;
    std::string member;
    bool call = false;

    std::string name() const { return holder.text() + "." + member + (call ? "()" : ""); }
};

// Every read a script can make of what it reaches, in a stable order.
std::vector<Read> reads() {
    std::vector<Read> found;
    graph::Walk walk;
    walk.member = [&](const graph::Path& path, const rt::Member* m, const rt::Value&) {
        const bool method = m->kind == rt::Member::Kind::Method;
        if (method && (m->arity != 0 || m->name.str().rfind("get_", 0) != 0)) return;
        found.push_back({path, m->name.str(), method});
    };
    walk.run();
    return found;
}

std::string inQuotes(const std::string& text) { return "'" + text + "'"; }

std::optional<std::string> lineOf(const Read& read, Language language) {
    if (language == Language::HScript) {
        std::string out = "Type.resolveClass(" + inQuotes(read.holder.className) + ")";
        for (const graph::Step& s : read.holder.steps) {
            if (s.kind == graph::Step::Kind::Member) out += "." + s.name;
            else if (s.kind == graph::Step::Kind::Index || s.intKey) out += "[" + std::to_string(s.index) + "]";
            else out += "[" + inQuotes(s.name) + "]";
        }
        return read.call ? out + "." + read.member + "();" : "var v = " + out + "." + read.member + ";";
    }
    std::string path;
    for (const graph::Step& s : read.holder.steps) {
        if (s.kind == graph::Step::Kind::Key) return std::nullopt;
        if (s.kind == graph::Step::Kind::Index) {
            if (path.empty()) return std::nullopt;
            path += "[" + std::to_string(s.index) + "]";
        } else {
            path += (path.empty() ? "" : ".") + s.name;
        }
    }
    path += (path.empty() ? "" : ".") + read.member;
    const std::string cls = inQuotes(read.holder.className);
    return read.call ? "callMethodFromClass(" + cls + ", " + inQuotes(path) + ", {})" : "getPropertyFromClass(" + cls + ", " + inQuotes(path) + ", true)";
}

// A script whose first hook makes the reads, each on its own (an error ends that one only).
std::string scriptOf(const std::vector<const Read*>& batch, Language language) {
    std::string text = language == Language::HScript ? "function onCreate() {\n" : "function onCreate()\n";
    for (const Read* read : batch)
        if (const auto line = lineOf(*read, language))
            text += language == Language::HScript ? "  try { " + *line + " } catch (e:Dynamic) {}\n" : "  pcall(function() " + *line + " end)\n";
    return text + (language == Language::HScript ? "}\n" : "end\n");
}

class WhatReadsMakeTest : public GeneratedGame, public ::testing::WithParamInterface<int> {
protected:
    void newGame() {
        TearDown();
        SetUp();
    }

    // The paths of what the game's graph reaches that is counted as a script's own, as a song
    // with the script (none when empty) has it just after its first frames.
    std::set<std::string> scriptsOwnAfter(const std::string& script, Language language) {
        const std::string file = language == Language::HScript ? "mods/scripts/reads.hx" : "mods/scripts/reads.lua";
        write(file, script);
        std::set<std::string> own;
        Song::loadFromJson(kSong, kSong);
        PlayState::startOnTime = 0;
        enter(rt::make<PlayState>());
        frames(kSongFrames);
        graph::Walk walk;
        walk.scriptsOwn = true;
        walk.object = [&](const graph::Path& path, const rt::Value& value) {
            if (value.rawObject()->madeByScriptWork()) own.insert(path.text());
        };
        walk.run();
        enter(rt::make<FreeplayState>());
        std::filesystem::remove(file);
        return own;
    }

    // What the batch's reads left counted as the script's that a script reading nothing did not.
    std::vector<std::string> madeOwn(const std::vector<const Read*>& batch, Language language) {
        newGame();
        std::vector<std::string> wrong;
        for (const std::string& path : scriptsOwnAfter(scriptOf(batch, language), language))
            if (!baselines_[static_cast<int>(language)].count(path)) wrong.push_back(path);
        return wrong;
    }

    void check(const std::vector<const Read*>& batch, Language language, int32_t& narrowing) {
        const std::vector<std::string> wrong = madeOwn(batch, language);
        if (wrong.empty()) return;
        if (batch.size() > 1 && narrowing > 0) {
            --narrowing;
            const auto half = batch.begin() + static_cast<std::ptrdiff_t>(batch.size() / 2);
            check({batch.begin(), half}, language, narrowing);
            check({half, batch.end()}, language, narrowing);
            return;
        }
        std::string named, found;
        for (const Read* read : batch) named += "\n  " + read->name();
        for (const std::string& path : wrong) found += "\n  " + path;
        ADD_FAILURE() << (language == Language::HScript ? "HScript" : "Lua") << ", after" << named
                      << "\nthe game holds, counted as the script's own:" << found;
    }

    std::set<std::string> baselines_[2];
};

TEST_P(WhatReadsMakeTest, WhatTheEngineKeepsOfAReadIsTheEngines) {
    std::vector<Read> all;
    for (const Language language : {Language::Lua, Language::HScript}) {
        newGame();
        const bool first = all.empty();
        if (first) {
            write("mods/scripts/reads.lua", "function onCreate() end");
            Song::loadFromJson(kSong, kSong);
            enter(rt::make<PlayState>());
            frames(kSongFrames);
            all = reads();
            enter(rt::make<FreeplayState>());
            newGame();
        }
        baselines_[static_cast<int>(language)] =
            scriptsOwnAfter(language == Language::HScript ? "function onCreate() {}" : "function onCreate() end", language);
    }
    ASSERT_FALSE(all.empty());
    int32_t narrowing = kMostNarrowing;
    size_t batches = 0;
    for (const Language language : {Language::HScript, Language::Lua}) {
        std::vector<const Read*> batch;
        const auto flush = [&] {
            if (!batch.empty() && batches++ % kShards == static_cast<size_t>(GetParam())) check(batch, language, narrowing);
            batch.clear();
        };
        for (const Read& read : all) {
            if (!lineOf(read, language)) continue;
            batch.push_back(&read);
            if (batch.size() == kBatch) flush();
        }
        flush();
    }
    RecordProperty("reads", std::to_string(all.size()));
}

INSTANTIATE_TEST_SUITE_P(Shards, WhatReadsMakeTest, ::testing::Range(0, kShards));

}  // namespace
