// The parts of what the play state holds, found through the reflection: every object one or two
// stored fields below an object the play state holds (a character's frames, the graphic under
// them, a bar's sprites, a camera's canvas), destroyed by a song's script as the song begins
// (`game.boyfriend.frames.parent.destroy()` in HScript; in Lua by the Lua functions' call by path,
// and by the HScript a Lua script runs). The game's own update and draw go on using the object
// that holds the part: the part draws nothing, what the script's call raised is the script's, and
// the song plays on to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "PlayStateSong.h"
#include "orb/util/Intact.h"
#include "runtime/ClassInfo.h"

namespace {

constexpr int32_t kShards = 8;
constexpr int32_t kSongMs = 1500;

// How the song's script destroys the part, and says it did once the call returned.
enum class Route { HScript, Lua, HScriptFromLua };

const char* const kRouteNames[] = {"", "Lua", "HScriptFromLua"};
void PrintTo(Route route, std::ostream* out) { *out << (route == Route::HScript ? "HScript" : kRouteNames[static_cast<int>(route)]); }

struct Destroyer {
    Route route;
    const char* file;
    std::string (*script)(const std::string& path);
};

const Destroyer kDestroyers[] = {
    {Route::HScript, "mods/scripts/destroy.hx",
     [](const std::string& path) {
         return "function onCreatePost() { game." + path + ".destroy(); game.variables.set('destroyed', true); }\n";
     }},
    {Route::Lua, "mods/scripts/destroy.lua",
     [](const std::string& path) {
         return "function onCreatePost() callMethod('" + path + ".destroy', {}) setVar('destroyed', true) end\n";
     }},
    {Route::HScriptFromLua, "mods/scripts/destroy.lua",
     [](const std::string& path) {
         return "function onCreatePost() runZuboCode(\"game." + path + ".destroy(); game.variables.set('destroyed', true);\") end\n";
     }},
};

bool destroyable(const rt::Value& value) {
    const rt::ClassInfo* info = rt::classOf(value);
    return info && info->findInstance(rt::Name("destroy"));
}

class DestroyedParts : public PlayStateSong, public testing::WithParamInterface<std::tuple<int32_t, Route>> {
protected:
    // The song, started without a countdown, played by the game.
    rt::Ref<PlayState> start() {
        // What one song's script destroyed of the cached pictures is not the next song's.
        clearCaches();
        resetGameProgress();
        Song::loadFromJson("test");
        auto state = rt::make<PlayState>();
        state->skipCountdown = true;
        enter(state);
        stepUntil([&] { return OrbG::get_state() == state; }, 120);
        state->cpuControlled = true;
        return state;
    }

    // The dotted paths, from the play state, of the objects one and two stored fields below each
    // object the play state holds, each object once (by the first path found to it).
    std::vector<std::string> parts() {
        for (const Destroyer& d : kDestroyers) std::filesystem::remove(d.file);
        const auto state = start();
        std::vector<std::string> paths;
        std::set<const rt::Object*> seen{state.get()};
        std::vector<std::pair<rt::Value, std::string>> level{{rt::Value(state), ""}};
        for (int32_t depth = 0; depth < 3; ++depth) {
            std::vector<std::pair<rt::Value, std::string>> next;
            for (const auto& [object, path] : level) {
                const rt::ClassInfo* info = rt::classOf(object);
                for (const rt::Member* field : info ? info->instanceFields() : std::vector<const rt::Member*>()) {
                    if (!field->hasStorage() || field->objectField == rt::Member::ObjectField::None) continue;
                    const rt::Value value = rt::getField(object, field->name);
                    if (!value.rawObject() || !rt::classOf(value) || !seen.insert(value.rawObject()).second) continue;
                    const std::string at = (path.empty() ? "" : path + ".") + field->name.str();
                    if (depth > 0 && destroyable(value)) paths.push_back(at);
                    next.emplace_back(value, at);
                }
            }
            level = std::move(next);
        }
        enter(rt::make<FreeplayState>());
        return paths;
    }

    // Plays the song with the part destroyed at its start; what went wrong, empty when nothing did.
    std::string playWithout(const Destroyer& destroyer, const std::string& path) {
        write(destroyer.file, destroyer.script(path));
        rt::Ref<PlayState> state;
        bool destroyed = false;
        try {
            state = start();
            destroyed = state->variables->get("destroyed") == rt::Value(true);
            stepUntil([] { return !dynamic_cast<PlayState*>(OrbG::get_state().get()); }, kSongMs * 60 / 1000 + 240);
        } catch (const rt::Error& error) {
            return std::string("the error reached the crash handler: ") + error.what();
        }
        const auto* menu = dynamic_cast<FreeplayState*>(OrbG::get_state().get());
        if (!menu) return "the song did not end";
        if (!menu->failureShown.empty()) return "the song was left for the error: " + menu->failureShown;
        if (!state->endingSong) return "the song was left before its end";
        if (!destroyed) return "the script did not destroy the part";
        return "";
    }
};

TEST_P(DestroyedParts, TheSongPlaysOnToItsEnd) {
    chart({"[200,0,0],[250,4,0],[400,1,300],[900,6,0]"}, kSongMs);
    const std::vector<std::string> paths = parts();
    ASSERT_FALSE(paths.empty()) << "the reflection lists no part";
    const auto [shard, route] = GetParam();
    const Destroyer& destroyer = *std::find_if(std::begin(kDestroyers), std::end(kDestroyers),
                                               [route = route](const Destroyer& d) { return d.route == route; });
    std::vector<std::string> failures;
    for (size_t i = static_cast<size_t>(shard); i < paths.size(); i += kShards)
        if (const std::string failure = playWithout(destroyer, paths[i]); !failure.empty()) failures.push_back(paths[i] + ": " + failure);
    EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
}

// A case is named by its shard, after its route when that is Lua.
std::string caseName(const testing::TestParamInfo<std::tuple<int32_t, Route>>& info) {
    return kRouteNames[static_cast<int>(std::get<1>(info.param))] + std::to_string(std::get<0>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Shards, DestroyedParts,
                         testing::Combine(testing::Range(0, kShards), testing::Values(Route::HScript, Route::Lua, Route::HScriptFromLua)),
                         caseName);

}  // namespace
