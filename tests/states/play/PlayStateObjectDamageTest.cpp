// Every object a song's scripts reach by name, found through the reflection: each object-valued
// field of the play state, of its pause menu and game-over screen and of each built-in stage, and
// the members of each group among them, destroyed or set to null by an HScript or a Lua script
// at the song's start or in its middle. Each time the song then plays to its end, or is left for
// song selection with the error shown there: nothing reaches the crash handler.
//
// A row is a scope and a language, in one game. For each damage and moment it plays a short song
// once to find the scope's objects at that moment, then once more for each object.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayStateSong.h"
#include "orb/OrbSubState.h"
#include "orb/util/Intact.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "states/stages/StageRegistry.h"
#include "substates/GameOverSubstate.h"
#include "substates/PauseSubState.h"

namespace {

enum class Scope { Play, Pause, GameOver, Stage };
enum class Language { HScript, Lua };

struct Row {
    Scope scope;
    // The chart's stage: a built-in one in the stage rows.
    std::string stage;
    Language language;

    bool overSong() const { return scope == Scope::Pause || scope == Scope::GameOver; }
    std::string name() const {
        static const char* kScopes[] = {"PlayState", "PauseMenu", "GameOver", "Stage_"};
        return kScopes[static_cast<int>(scope)] + (scope == Scope::Stage ? stage : "") +
               (language == Language::HScript ? "_HScript" : "_Lua");
    }
    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name(); }
};

// What is done to each object, and when.
struct Case {
    bool destroyed;
    bool midSong;

    std::string name() const {
        return std::string(destroyed ? "destroyed" : "set to null") + (midSong ? " mid-song" : " at the song's start");
    }
};

// One object to damage: the field at a dotted path from the play state, or every member of the
// group there.
struct Target {
    std::string path;
    bool members;

    std::string name() const { return (path.empty() ? "(the play state)" : path) + (members ? ".members" : ""); }
};


bool isGroup(const rt::Value& value) { return OrbGroup::resolveGroup(value.as<OrbBasic>()) != nullptr; }

bool destroyable(const rt::Value& value) {
    const rt::ClassInfo* info = rt::classOf(value);
    return info && info->findInstance(rt::Name("destroy"));
}

// The statements of the script's `damage()`.
std::string damageCode(Language language, const Case& c, const Target& target) {
    const std::string& p = target.path;
    if (language == Language::HScript) {
        const std::string object = p.empty() ? "game" : "game." + p;
        if (!target.members) return c.destroyed ? object + ".destroy();" : object + " = null;";
        if (c.destroyed) return "for (m in " + object + ".members) if (m != null) m.destroy();";
        return "var list = " + object + ".members; for (i in 0...list.length) list[i] = null;";
    }
    if (!target.members) return c.destroyed ? "callMethod('" + p + ".destroy', {})" : "setProperty('" + p + "', nil)";
    const std::string members = p.empty() ? "members" : p + ".members";
    const std::string each = "for i = 0, (getProperty('" + members + ".length') or 0) - 1 do ";
    if (c.destroyed) return each + "callMethod('" + members + "[' .. i .. '].destroy', {}) end";
    return each + "setProperty('" + members + "[' .. i .. ']', nil) end";
}

// The script: `damage()`, which the song's hooks call in the play state and stage rows and the
// test calls once the sub-state is open in the others.
std::string scriptOf(const Row& row, const Case& c, const Target& target) {
    const bool hooked = !row.overSong();
    if (row.language == Language::HScript) {
        std::string text = "function damage() { " + damageCode(row.language, c, target) + " }\n";
        if (hooked && !c.midSong) text += "function onSongStart() { damage(); }\n";
        if (hooked && c.midSong) text += "function onBeatHit() { if (game.curBeat == 2) damage(); }\n";
        return text;
    }
    std::string text = "function damage() " + damageCode(row.language, c, target) + " end\n";
    if (hooked && !c.midSong) text += "function onSongStart() damage() end\n";
    if (hooked && c.midSong) text += "function onBeatHit() if curBeat == 2 then damage() end end\n";
    return text;
}

// Notes and held notes of both sides over two seconds at 120 BPM.
constexpr const char* kNotes =
    "[200,0,0],[250,4,0],[400,1,300],[450,5,300],[900,6,0],[1200,3,400],[1250,7,400],[1700,0,0]";
constexpr int32_t kSongMs = 2000;

// The song's characters share one small sheet; the stage rows draw the generated content's
// scenery.
class ObjectDamage : public PlayStateSong, public testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        PlayStateSong::SetUp();
        // Enter resumes from the pause menu, backspace leaves the game-over screen.
        for (const auto& [action, code] : {std::pair{"accept", 13}, std::pair{"back", 8}})
            Controls::instance->keyboardBinds->set(action, rt::make<rt::Array>(std::initializer_list<rt::Value>{code}));
        previousExclusions = rt::make<rt::Array>(Paths::dumpExclusions->items);
        if (row().scope != Scope::Stage) return;
        std::filesystem::create_directory_symlink(std::filesystem::path(BUILD_OUTPUT_DIR) / "assets", "assets");
        platform::Assets::registerLibrary(
            "default", platform::AssetLibrary::fromManifest(std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json"));
    }
    void TearDown() override {
        Paths::dumpExclusions = previousExclusions;
        PlayStateSong::TearDown();
    }

    const Row& row() const { return GetParam(); }
    rt::Ref<rt::Array> previousExclusions;

    // The pictures loaded so far stay loaded for the row's later songs, as the game keeps those
    // it excludes from being let go of, so that no song decodes them again.
    static void keepPictures() {
        for (const auto& [key, graphic] : Paths::currentTrackedAssets->entries()) Paths::excludeAsset(key);
    }

    template <class F>
    void framesUntil(F done, int32_t limit) {
        for (int32_t i = 0; i < limit && !done(); ++i) step();
    }
    static FreeplayState* songSelection() { return dynamic_cast<FreeplayState*>(OrbG::get_state().get()); }

    // The song, started without a countdown, the player's side played by the game.
    rt::Ref<PlayState> start() {
        resetGameProgress();
        Song::loadFromJson("test");
        rt::setField(PlayState::SONG, "stage", row().stage);
        auto state = rt::make<PlayState>();
        state->skipCountdown = true;
        enter(state);
        // From song selection the switch waits for its outro.
        framesUntil([&] { return OrbG::get_state() == state; }, 120);
        state->cpuControlled = true;
        return state;
    }

    // Frames until the moment: the song started, or its third beat.
    void reachMoment(const rt::Ref<PlayState>& state, const Case& c) {
        framesUntil([&] { return c.midSong ? state->curBeat >= 2 : !state->startingSong; }, 600);
    }

    // Opens the row's sub-state over the song; false when it did not open.
    bool openSubState(const rt::Ref<PlayState>& state) {
        const bool pause = row().scope == Scope::Pause;
        if (pause) state->openPauseMenu();
        else state->set_health(0);
        framesUntil([&] { return state->subState != nullptr; }, 3);
        return pause ? dynamic_cast<PauseSubState*>(state->subState.get()) != nullptr
                     : dynamic_cast<GameOverSubstate*>(state->subState.get()) != nullptr;
    }

    // The object whose fields the row damages, and the path scripts reach it by.
    std::pair<rt::Value, std::string> scopeOf(const rt::Ref<PlayState>& state) const {
        switch (row().scope) {
            case Scope::Play: return {rt::Value(state), ""};
            case Scope::Stage: return {state->stages->get(0), "stages[0]"};
            default: return {rt::Value(state->subState), "subState"};
        }
    }

    // Every object-valued stored field of the scope's object at the moment (those with a
    // `destroy` to destroy), and the members of each group there, the object itself included
    // when it is one.
    std::vector<Target> survey(const Case& c) {
        // Surveyed undamaged: the script of the case before is gone.
        for (const char* script : {"mods/scripts/damage.hx", "mods/scripts/damage.lua"}) std::filesystem::remove(script);
        const auto state = start();
        reachMoment(state, c);
        std::vector<Target> targets;
        if (row().overSong() && !openSubState(state)) return targets;
        const auto [object, prefix] = scopeOf(state);
        const auto at = [&](const rt::Member& field) {
            return prefix.empty() ? field.name.str() : prefix + "." + field.name.str();
        };
        if (isGroup(object)) targets.push_back({prefix, true});
        const rt::ClassInfo* info = rt::classOf(object);
        for (const rt::Member* field : info ? info->instanceFields() : std::vector<const rt::Member*>()) {
            if (!field->hasStorage()) continue;
            const rt::Value value = rt::getField(object, field->name);
            if (!heldObject(value)) continue;
            if (!c.destroyed || destroyable(value)) targets.push_back({at(*field), false});
            if (isGroup(value)) targets.push_back({at(*field), true});
        }
        return targets;
    }

    // Plays the song with the target damaged; what went wrong, empty when nothing did.
    std::string playDamaged(const Case& c, const Target& target) {
        write(row().language == Language::HScript ? "mods/scripts/damage.hx" : "mods/scripts/damage.lua",
              scriptOf(row(), c, target));
        rt::Ref<PlayState> state;
        try {
            state = start();
            if (row().overSong()) {
                reachMoment(state, c);
                if (!openSubState(state)) return "the sub-state did not open";
                state->callOnScripts("damage");
                // A few frames of the damaged sub-state, then the key that leaves it: resume, or
                // back to song selection.
                framesUntil([] { return false; }, 10);
                const int32_t key = row().scope == Scope::Pause ? 13 : 8;
                keyDown(key);
                step();
                keyUp(key);
            }
            framesUntil([] { return songSelection() != nullptr; }, 20 * 60);
        } catch (const rt::Error& error) {
            const std::string at = error.stack().empty() ? ""
                                                         : " (thrown in " + error.stack().back().function + " at " +
                                                               error.stack().back().file + ":" +
                                                               std::to_string(error.stack().back().line) + ")";
            return std::string("the error reached the crash handler: ") + error.what() + at;
        }
        const FreeplayState* menu = songSelection();
        if (!menu) return "the song neither ended nor was left";
        if (menu->failureShown.empty() && !state->endingSong && row().scope != Scope::GameOver)
            return "song selection came before the song's end, with no error shown";
        return "";
    }
};

TEST_P(ObjectDamage, TheSongEndsOrIsLeftWithTheError) {
    chart({kNotes}, kSongMs);
    std::vector<std::string> failures;
    bool anyObject = false;
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        const std::vector<Target> targets = survey(c);
        anyObject = anyObject || !targets.empty();
        for (const Target& target : targets) {
            keepPictures();
            if (const std::string failure = playDamaged(c, target); !failure.empty())
                failures.push_back(target.name() + " " + c.name() + ": " + failure);
        }
    }
    if (!anyObject && row().scope == Scope::Stage) GTEST_SKIP() << "the stage holds no object";
    EXPECT_TRUE(anyObject) << "the reflection lists no object";
    EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
}

std::vector<Row> allRows() {
    std::vector<Row> rows;
    for (Language language : {Language::HScript, Language::Lua}) {
        for (Scope scope : {Scope::Play, Scope::Pause, Scope::GameOver}) rows.push_back({scope, "none", language});
        for (const std::string& stage : StageRegistry::names()) rows.push_back({Scope::Stage, stage, language});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryObject, ObjectDamage, testing::ValuesIn(allRows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name(); });

}  // namespace
