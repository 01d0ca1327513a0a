/*
 * Lets scripts start, stop, call and inform one another. A script name is turned into a path by
 * findScript, and that path is compared with the entries of the play state's luaArray and
 * hscriptArray. Functions that depend on which script is calling are registered as local callbacks
 * and hold that script by reference, so it must outlive them; the others are ordinary callbacks.
 * Values that scripts share by name are kept in the MusicBeatState variables map.
 */
#include "vorpalua/ScriptFunctions.h"

#include <array>

#include "backend/CoolUtil.h"
#include "backend/GameLog.h"
#include "backend/MusicBeatState.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/ModSettings.h"
#include "vorpalua/ReflectionFunctions.h"

namespace {

rt::Value game() { return rt::Value(static_cast<const rt::Object*>(PlayState::instance)); }

// Gives the play state's own list, not a copy, so a loop that may cause scripts to be removed has
// to copy the items first.
const rt::Array& scriptList(const char* field) { return rt::deref(rt::getField(game(), field).asArray()); }

// The identity field differs by kind: "scriptName" for Lua scripts and "origin" for HScript. Paths
// must match exactly, and null entries are skipped.
bool listsName(const rt::Array& scripts, const char* identity, const std::string& path) {
    for (const rt::Value& script : scripts.items)
        if (!script.isNull() && rt::getField(script, identity).toString() == path) return true;
    return false;
}

// The exclusion list of a call, with the caller's own name added once when asked.
rt::Ref<rt::Array> exclusions(const rt::Value& given, bool ignoreSelf, const std::string& self) {
    auto list = rt::make<rt::Array>();
    // The names are copied, so adding the caller does not alter the list the script passed. {"a"}
    // with self "b" gives {"a", "b"}; {"b"} stays as it is, and anything but a list starts out
    // empty.
    if (const rt::Array* names = given.asArray()) list->items = names->items;
    bool present = false;
    for (const rt::Value& name : list->items) present = present || name.toString() == self;
    if (ignoreSelf && !present) list->push(self);
    return list;
}

template <std::size_t N>
rt::Value callGame(const char* method, const std::array<rt::Value, N>& args) {
    return rt::callMethod(game(), method, std::span<const rt::Value>(args));
}

// setOnScripts, setOnLuas, setOnHScript: (varName, value, ignoreSelf = false, exclusions = {}).
GroobaLua::LuaFunction setOn(const char* method, GroobaLua& self) {
    return [method, &self](const LuaArgs& a) {
        // The caller's name is read at each call, not when the function is registered.
        callGame(method, std::array{a.any(0), a.any(1), rt::Value(exclusions(a.any(3), a.boolean(2), self.origin()))});
        return rt::Value();
    };
}

// callOnScripts, callOnLuas, callOnHScript: (funcName, args, ignoreStops = false, ignoreSelf =
// true, excludeScripts = {}, excludeValues).
GroobaLua::LuaFunction callOn(const char* method, GroobaLua& self) {
    return [method, &self](const LuaArgs& a) {
        // Leaving the caller out by default keeps a script that passes an event on from its own
        // handler from being called back into that handler.
        return callGame(method, std::array{a.any(0), a.any(1), rt::Value(a.boolean(2)),
                                           rt::Value(exclusions(a.any(4), a.boolean(3, true), self.origin())),
                                           a.any(5)});
    };
}

// Wraps a callback as a runtime function value, the form in which the local callbacks here are
// registered. The callback is moved into the closure, which then owns it.
rt::Value localFunction(GroobaLua::LuaFunction function) {
    return rt::Value(rt::makeFunction("local", -1, [function = std::move(function)](std::span<const rt::Value> args) {
        return function(LuaArgs(args));
    }));
}

}  // namespace

void ScriptFunctions::implement(GroobaLua& script) {
    script.addCallback("getRunningScripts", [](const LuaArgs&) {
        auto names = rt::make<rt::Array>();
        for (const rt::Value& entry : scriptList("luaArray").items) names->push(rt::getField(entry, "scriptName"));
        return rt::Value(names);
    });
    script.addLocalCallback("setOnScripts", localFunction(setOn("setOnScripts", script)));
    script.addLocalCallback("setOnHScript", localFunction(setOn("setOnHScript", script)));
    script.addLocalCallback("setOnLuas", localFunction(setOn("setOnLuas", script)));
    script.addLocalCallback("callOnScripts", localFunction(callOn("callOnScripts", script)));
    script.addLocalCallback("callOnLuas", localFunction(callOn("callOnLuas", script)));
    script.addLocalCallback("callOnHScript", localFunction(callOn("callOnHScript", script)));

    script.addCallback("callScript", [](const LuaArgs& a) {
        const std::optional<std::string> path = GroobaLua::findScript(a.text(0, ""));
        if (!path) return rt::Value();
        // Left-out arguments become an empty list, so the called function gets a list in that case
        // too.
        const rt::Value args = a.has(2) ? a.any(2) : rt::Value(rt::make<rt::Array>());
        // Only the first entry with this path is called, even if the script runs more than once.
        // The loop returns straight from the call, so a list changed during it is not walked any
        // further.
        for (const rt::Value& entry : scriptList("luaArray").items)
            if (GroobaLua* other = entry.as<GroobaLua>(); other && other->scriptName == *path)
                return other->call(a.text(1, ""), args.asArray());
        return rt::Value();
    });
    script.addCallback("isRunning", [](const LuaArgs& a) {
        const std::string file = a.text(0, "");
        if (const auto lua = GroobaLua::findScript(file); lua && listsName(scriptList("luaArray"), "scriptName", *lua))
            return rt::Value(true);
        // Reached only when no running Lua script matches; the same name is then tried as an ".hx"
        // file.
        const auto hx = GroobaLua::findScript(file, ".hx");
        return rt::Value(hx && listsName(scriptList("hscriptArray"), "origin", *hx));
    });
    script.addCallback("setVar", [](const LuaArgs& a) {
        // Only a value that is itself a marker is resolved. Markers inside a table are stored as
        // they are, unlike in parseInstances.
        rt::deref(MusicBeatState::getVariables()).set(a.text(0, "null"), ReflectionFunctions::parseSingleInstance(a.any(1)));
        return a.any(1);
    });
    script.addCallback("getVar", [](const LuaArgs& a) {
        return rt::deref(MusicBeatState::getVariables()).get(a.text(0, "null"));
    });
    script.addCallback("addLuaScript", [](const LuaArgs& a) {
        // A true second argument skips the check for a running copy, so the same file can run
        // several times.
        const std::optional<std::string> path = GroobaLua::findScript(a.text(0, ""));
        if (!path) {
            GroobaLua::luaTrace("addLuaScript: Script doesn't exist!", false, false, GroobaLua::kRed);
        } else if (!a.boolean(1) && listsName(scriptList("luaArray"), "scriptName", *path)) {
            GroobaLua::luaTrace("addLuaScript: The script \"" + *path + "\" is already running!");
        } else {
            rt::make<GroobaLua>(*path, false, true);
        }
        return rt::Value();
    });
    script.addCallback("addHScript", [](const LuaArgs& a) {
        const std::optional<std::string> path = GroobaLua::findScript(a.text(0, ""), ".hx");
        if (!path) {
            GroobaLua::luaTrace("addHScript: Script doesn't exist!", false, false, GroobaLua::kRed);
        } else if (!a.boolean(1) && listsName(scriptList("hscriptArray"), "origin", *path)) {
            GroobaLua::luaTrace("addHScript: The script \"" + *path + "\" is already running!");
        } else {
            // Starting the HScript is left to the play state, which is given only the path.
            callGame("initHScript", std::array{rt::Value(*path)});
        }
        return rt::Value();
    });
    script.addCallback("removeLuaScript", [](const LuaArgs& a) {
        const std::string file = a.text(0, "null");
        bool found = false;
        if (const std::optional<std::string> path = GroobaLua::findScript(file)) {
            // Loops over a copy because stopping a script may change luaArray. Every entry with
            // this path is stopped, not just the first.
            const std::vector<rt::Value> scripts = scriptList("luaArray").items;
            for (const rt::Value& entry : scripts)
                if (GroobaLua* other = entry.as<GroobaLua>(); other && other->scriptName == *path) {
                    GameLog::trace("Closing lua script " + *path);
                    other->stop();
                    found = true;
                }
        }
        if (!found) GroobaLua::luaTrace("removeLuaScript: Script " + file + " isn't running!", false, false, GroobaLua::kRed);
        return rt::Value(found);
    });
    script.addCallback("removeHScript", [](const LuaArgs& a) {
        const std::string file = a.text(0, "null");
        bool found = false;
        if (const std::optional<std::string> path = GroobaLua::findScript(file, ".hx")) {
            // Copied for the same reason as in removeLuaScript, since "destroy" may take the entry
            // out of the list.
            const std::vector<rt::Value> scripts = scriptList("hscriptArray").items;
            for (const rt::Value& entry : scripts)
                if (!entry.isNull() && rt::getField(entry, "origin").toString() == *path) {
                    GameLog::trace("Closing hscript " + *path);
                    rt::callMethod(entry, "destroy", {});
                    found = true;
                }
        }
        if (!found) GroobaLua::luaTrace("removeHScript: Script " + file + " isn't running!", false, false, GroobaLua::kRed);
        return rt::Value(found);
    });
    script.addLocalCallback("getModSetting", localFunction([&script](const LuaArgs& a) {
        // A mod named by the script comes first, then the folder the script belongs to. With
        // neither there is nowhere to look, and the call logs that and returns null.
        const std::optional<std::string> mod = a.has(1) ? a.text(1) : script.modFolder;
        if (!mod) {
            GroobaLua::luaTrace("getModSetting: Argument #2 is null and script is not inside a packed Mod folder!",
                                false, false, GroobaLua::kRed);
            return rt::Value();
        }
        return ModSettings::getModSetting(a.text(0, "null"), *mod);
    }));
    script.addCallback("debugPrint", [](const LuaArgs& a) {
        const rt::Value& text = a.any(0);
        // A null value prints as empty text, not as the word null.
        callGame("addTextToDebug", std::array{rt::Value(text.isNull() ? std::string() : text.toString()),
                                               rt::Value(CoolUtil::colorFromString(a.text(1, "WHITE")))});
        return rt::Value();
    });
    script.addLocalCallback("close", localFunction([&script](const LuaArgs&) {
        // Only marks the script as closed, since it is still in the middle of this very call;
        // nothing is torn down here.
        script.closed = true;
        GameLog::trace("Closing script " + script.origin());
        return rt::Value(true);
    }));
}
