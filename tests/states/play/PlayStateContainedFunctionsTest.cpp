// A function of the game's that a song's script reaches other than by name: found in a record, a
// map or an array the game holds, given by an iterator over them, read out of an interpreter's
// variables or given back by a call. The script hands each to the game as every kind of callback
// there is: written into each callback field (rt::Member::holdsFunction) of the objects the play
// state and OrbG's parts hold, found through the reflection, added to each of the engine's
// signals, and as a timer's, a tween's and a sound's completion. Whatever each does while the
// script lives is the script's; after the song none of them runs, and every menu works. In
// HScript, and in Lua, whose script names the function by where the game holds it (`instanceArg`:
// the state's variables, a record's field, a list's entry), as the Lua functions let it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MenusAfterTheSong.h"
#include "orb/system/GlobalPlaces.h"
#include "platform/events/Event.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Record.h"

namespace {

// The ways the script takes the game's function, each an HScript expression of it.
const char* const kRoutes[] = {
    "game.variables.get('record').f",
    "game.variables.get('map').get('f')",
    "game.variables['map']['f']",
    "game.variables.get('array')[0]",
    "game.variables.get('array').copy().pop()",
    "[for (f in game.variables.get('array')) f][0]",
    "(function() { var found = null; for (v in game.variables.get('map')) found = v; return found; })()",
    "game.variables.get('map').keyValueIterator().next().value",
    "game.variables.get('map').iterator().next()",
    "(function() { var made = new quorvex.hscript.Interp(); made.variables = game.variables.get('map'); "
    "return made.variables.get('f'); })()",
    "(function() { var made = new quorvex.hscript.Interp(); made.variables = game.variables.get('map'); "
    "return made.execute(new quorvex.hscript.Parser().parseString('f')); })()",
    "game.variables.get('giver')()",
};

// The same in Lua: where `instanceArg` finds the function, from the play state.
const char* const kLuaRoutes[] = {"fn", "record.f", "array[0]"};

class PlayStateContainedFunctions : public MenusAfterTheSong, public testing::WithParamInterface<const char*> {
protected:
    using Script = std::function<std::string(const std::vector<std::string>& fields)>;

    // The script's callback places: every callback field with a setter or storage of each object
    // one or two stored fields below the play state and OrbG's parts, as paths from `game` or
    // `OrbG`.
    static std::vector<std::string> callbackFields(const rt::Ref<PlayState>& state) {
        std::vector<std::pair<rt::Value, std::string>> roots{{rt::Value(state), "game"}};
        std::set<std::string> parts;
        for (const FieldPlace& place : globalPlaces()) {
            if (place.ofClass) continue;
            const std::string part = place.name.substr(0, place.name.rfind('.'));
            if (parts.insert(part).second) roots.emplace_back(place.holder, part.substr(part.find('.') + 1));
        }
        std::vector<std::string> paths;
        std::set<const rt::Object*> seen;
        std::vector<std::pair<rt::Value, std::string>> level = roots;
        for (int32_t depth = 0; depth < 2; ++depth) {
            std::vector<std::pair<rt::Value, std::string>> next;
            for (const auto& [object, path] : level) {
                if (!seen.insert(object.rawObject()).second) continue;
                const rt::ClassInfo* info = rt::classOf(object);
                for (const rt::Member* field : info ? info->instanceFields() : std::vector<const rt::Member*>()) {
                    const std::string at = path + "." + field->name.str();
                    if (field->holdsFunction && (field->plainWrite || field->propertyWrite)) paths.push_back(at);
                    if (field->hasStorage() && field->objectField != rt::Member::ObjectField::None)
                        if (const rt::Value held = rt::getField(object, field->name); rt::classOf(held)) next.emplace_back(held, at);
                }
            }
            level = std::move(next);
        }
        return paths;
    }

    // The engine's signals, as HScript reads them, or as Lua names them from OrbG.
    static std::string signals(bool lua = false) {
        std::string list;
        for (const rt::Member* field : SignalFrontEnd::staticClass()->instanceFields())
            list += std::string(list.empty() ? "" : ", ") + (lua ? "'signals." + field->name.str() + "'" : "OrbG.signals." + field->name.str());
        return list;
    }

    // The script handing the function of the route over every way.
    static std::string script(const std::vector<std::string>& fields, const char* route) {
        std::string text = "function hand(f) {\n"
                           "  for (signal in [" + signals() + "]) try { signal.add(f); } catch (e:Dynamic) {}\n"
                           "  try { new OrbTimer().start(0.01, f, 0); } catch (e:Dynamic) {}\n"
                           "  try { OrbTween.num(0, 1, 0.01, {onComplete: f, type: OrbTween.LOOPING}); } catch (e:Dynamic) {}\n"
                           "  try { OrbG.sound.play(Paths.inst('test'), 0).onComplete = f; } catch (e:Dynamic) {}\n"
                           "  try { OrbG.stage.addEventListener('enterFrame', f); } catch (e:Dynamic) {}\n";
        for (const std::string& field : fields) text += "  try { " + field + " = f; } catch (e:Dynamic) {}\n";
        return text + "}\nfunction onCreatePost() { hand(" + route + "); }\n";
    }

    // The song with the script `scriptOf` writes for the callback fields into `file`, the game's
    // function in the containers of the play state's variables: it ran during the song, not after.
    void handedOverInTheSong(const std::string& file, const Script& scriptOf) {
        // The game's function: counts its calls during the song and once it is left.
        int32_t callsInTheSong = 0, callsAfterTheSong = 0;
        const rt::Value function(rt::makeFunction("gamesOwn", -1, [&](std::span<const rt::Value>) {
            ++(dynamic_cast<PlayState*>(OrbG::get_state().get()) ? callsInTheSong : callsAfterTheSong);
            return rt::Value();
        }));
        // The play state's paths, found on one made as the song makes it.
        chart({"[500,0,0]"}, 1500);
        const std::vector<std::string> fields = callbackFields(play());
        enter(rt::make<FreeplayState>());

        // The route's containers, which the game holds among the play state's variables.
        auto record = rt::make<rt::Record>();
        record->set("f", function);
        auto map = rt::make<rt::StringMap>();
        map->set("f", function);
        write(file, scriptOf(fields));
        const auto state = rt::make<PlayState>();
        rt::StringMap& variables = *state->variables;
        variables.set("record", rt::Value(record));
        variables.set("map", rt::Value(map));
        variables.set("array", rt::Value(rt::make<rt::Array>(std::vector<rt::Value>{function})));
        variables.set("fn", function);
        variables.set("giver", rt::Value(rt::makeFunction("giver", 0, [function](std::span<const rt::Value>) { return function; })));
        EXPECT_NO_THROW({
            enter(state);
            state->cpuControlled = true;
            stepUntil(songLeft, 60);
        });
        if (!songLeft()) EXPECT_NO_THROW(enter(rt::make<FreeplayState>()));
        ASSERT_TRUE(songLeft());
        EXPECT_GT(callsInTheSong, 0) << "the script handed the function over";
        // Frames of the application after the song: the stage's frame event, which the test's steps
        // do not send, reaches its listeners.
        for (int32_t frame = 0; frame < 3; ++frame)
            EXPECT_NO_THROW(app->stage().broadcastEvent(rt::make<platform::Event>(platform::Event::ENTER_FRAME)));
        everyMenuWorks();
        EXPECT_EQ(callsAfterTheSong, 0) << "the game's function, handed over by the song's script, ran after the song";
    }
};

TEST_P(PlayStateContainedFunctions, NoneRunsAfterTheSongAndEveryMenuWorks) {
    handedOverInTheSong("mods/scripts/a.hx", [](const std::vector<std::string>& fields) { return script(fields, GetParam()); });
}

INSTANTIATE_TEST_SUITE_P(Routes, PlayStateContainedFunctions, testing::ValuesIn(kRoutes),
                         [](const testing::TestParamInfo<const char*>& info) { return "Route" + std::to_string(info.index); });

class PlayStateContainedFunctionsInLua : public PlayStateContainedFunctions {
protected:
    // The Lua script handing the function the route names over every way the Lua functions can:
    // to each signal, a timer, a tween's completion in its table of options, the stage's frame
    // event, the music's end and each callback field.
    static std::string luaScript(const std::vector<std::string>& fields, const char* route) {
        std::string text = "function hand(f)\n"
                           "  for _, signal in ipairs({" + signals(true) + "}) do\n"
                           "    pcall(callMethodFromClass, 'orb.OrbG', signal .. '.add', {f})\n"
                           "  end\n"
                           "  pcall(function() createInstance('handsTimer', 'orb.util.OrbTimer', {}) callMethod('handsTimer.start', {0.01, f, 0}) end)\n"
                           "  pcall(callMethodFromClass, 'orb.tweens.OrbTween', 'num',\n"
                           "        {0, 1, 0.01, {onComplete = f, type = getPropertyFromClass('orb.tweens.OrbTween', 'LOOPING')}})\n"
                           "  pcall(callMethodFromClass, 'orb.OrbG', 'stage.addEventListener', {'enterFrame', f})\n"
                           "  pcall(setPropertyFromClass, 'orb.OrbG', 'sound.music.onComplete', f, false, true)\n";
        for (const std::string& field : fields) {
            if (field.rfind("game.", 0) == 0) text += "  pcall(setProperty, '" + field.substr(5) + "', f, false, true)\n";
            else text += "  pcall(setPropertyFromClass, 'orb.OrbG', '" + field.substr(5) + "', f, false, true)\n";
        }
        return text + "end\nfunction onCreatePost() hand(instanceArg('" + route + "')) end\n";
    }
};

TEST_P(PlayStateContainedFunctionsInLua, NoneRunsAfterTheSongAndEveryMenuWorks) {
    handedOverInTheSong("mods/scripts/a.lua", [](const std::vector<std::string>& fields) { return luaScript(fields, GetParam()); });
}

INSTANTIATE_TEST_SUITE_P(Routes, PlayStateContainedFunctionsInLua, testing::ValuesIn(kLuaRoutes),
                         [](const testing::TestParamInfo<const char*>& info) { return "Route" + std::to_string(info.index); });

}  // namespace
