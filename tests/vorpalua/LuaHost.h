#pragma once

// A play state host for the Lua bridge: the script lists, the hook and variable calls over the
// Lua scripts and the script log, each reached by name as the bridge reaches them; and a game
// whose current state is a plain beat-aware state with this host as the running play state.

#include <string>
#include <utility>
#include <vector>

#include "../backend/BeatGame.h"
#include "runtime/Array.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"

class LuaHost : public PlayState {
    RT_CLASS(LuaHost);

public:
    rt::Ref<rt::Array> luaArray = rt::make<rt::Array>();
    rt::Ref<rt::Array> hscriptArray = rt::make<rt::Array>();
    // Gameplay values as scripts reach them; the rating only counts its recalculations.
    int32_t songScore = 0;
    double health = 1;
    std::string ratingName;
    int32_t recalculations = 0;
    double set_health(double value) { return health = value; }
    void RecalculateRating() { ++recalculations; }
    // The lines of the script log: text and colour.
    std::vector<std::pair<std::string, uint32_t>> debugLines;

    // The hook over the Lua scripts: the last answer that is neither empty nor excluded; a stop
    // marker ends the loop unless stops are ignored; closed scripts leave the list afterwards.
    rt::Value callOnLuas(const std::string& funcName, const rt::Ref<rt::Array>& args, bool ignoreStops,
                         const rt::Ref<rt::Array>& exclusions, const rt::Ref<rt::Array>& excludeValues);
    void setOnLuas(const std::string& varName, const rt::Value& value, const rt::Ref<rt::Array>& exclusions);
    void addTextToDebug(const std::string& text, uint32_t color) { debugLines.emplace_back(text, color); }
    // Every script stopped, as the play state does when it ends.
    void stopScripts();
};

class LuaGame : public BeatGame {
protected:
    void SetUp() override;
    void TearDown() override;

    // A script started from Lua text.
    rt::Ref<GroobaLua> source(const std::string& text) { return rt::make<GroobaLua>(text, true); }
    // Writes a script file and starts it.
    rt::Ref<GroobaLua> file(const std::string& path, const std::string& text) {
        write(path, text);
        return rt::make<GroobaLua>(path);
    }
    // The script log's texts.
    std::vector<std::string> logged() const;

    rt::Ref<MusicBeatState> state;
    rt::Ref<LuaHost> host;
};
