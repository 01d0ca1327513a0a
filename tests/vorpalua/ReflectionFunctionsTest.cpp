/*
 * Drives the reflection functions from Lua: reading and writing properties, statics and group
 * entries, calling methods, creating objects and passing game objects as arguments. Each case
 * places its objects in the state's variables or in fields of the play state, runs a script, and
 * compares the returned table, the objects and often the script log. Instance arguments travel as
 * marker text and are swapped for the real object when a bridge function takes them, which the
 * later cases follow into nested tables. Failed lookups give nil, and nils at the end of a
 * returned table vanish from its printed form, so the expected lists can be shorter than the Lua
 * ones.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "vorpalua/CustomOrbColor.h"

using ReflectionFunctionsTest = LuaGame;

TEST_F(ReflectionFunctionsTest, PropertyPathsReadAndWriteTheGame) {
    state->variables->set("hero", rt::Value(rt::make<OrbSprite>(3, 4)));
    host->playbackRate = 1.5;
    // The order of the calls matters. `before` reads the host's field, 1.5, as no variable of that
    // name exists yet; after `setVar`, both the write of 10 and the reads by plain name and
    // through `game.` reach the variable.
    const auto script = source(
        "function go()\n"
        "  setProperty('hero.x', 40)\n"
        "  setProperty('hero.scale.y', 2)\n"
        "  local before = getProperty('playbackRate')\n"
        "  setVar('playbackRate', 9)\n"
        "  setProperty('playbackRate', 10)\n"
        "  return {getProperty('hero.x'), getProperty('hero.scale.y'), before, getProperty('game.playbackRate'),\n"
        "          getProperty('instance'), getProperty('nothing.at.all'), getProperty('playbackRate')}\n"
        "end");
    // A script variable hides the field of that name on every beat-aware state.
    EXPECT_EQ(script->call("go").toString(), "[40,2,1.5,10,null,null,10]");
    // The write of 10 went to the variable, so the field behind it is untouched.
    EXPECT_EQ(host->playbackRate, 1.5);
}

TEST_F(ReflectionFunctionsTest, ClassStaticsAreReachedByNameExceptTheShellsOwn) {
    const auto script = source(
        "luaDebugMode = true\n"
        "function go() setPropertyFromClass('vorpalua.CustomOrbColor', 'PINK', 5)\n"
        "  return {getPropertyFromClass('vorpalua.CustomOrbColor', 'LIME'), getPropertyFromClass('Main', 'game'),\n"
        "          getPropertyFromClass('no.Such', 'x'), setPropertyFromClass('no.Such', 'x', 1)} end");
    // -16711936 is 0xFF00FF00, opaque green. The three failed calls return nil and drop off the
    // end.
    EXPECT_EQ(script->call("go").toString(), "[-16711936]");
    EXPECT_EQ(CustomOrbColor::PINK, 5);
    // The script wrote the C++ static itself, which outlives the test, so a colour is put back for
    // later ones.
    CustomOrbColor::PINK = int32_t(0xFFFFC0CB);
    // `Main` is reported just like a class that does not exist, so a script cannot tell the two
    // apart.
    EXPECT_EQ(logged(), (std::vector<std::string>{"getPropertyFromClass: Class Main not found",
                                                  "getPropertyFromClass: Class no.Such not found",
                                                  "setPropertyFromClass: Class no.Such not found"}));
}

TEST_F(ReflectionFunctionsTest, GroupsAndListsAreIndexedFromZero) {
    // The two rows differ on purpose: row 0 is a list, whose entries are reached by number, and
    // row 1 an object, reached by field name.
    auto rows = rt::make<rt::Array>(std::initializer_list<rt::Value>{
        rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{10, 20})),
        rt::Value(rt::make<OrbSprite>(7, 8))});
    host->unspawnNotes = rows;
    const auto script = source(
        "luaDebugMode = true\n"
        "function go() setPropertyFromGroup('unspawnNotes', 1, 'y', 80) setPropertyFromGroup('unspawnNotes', 0, 1, 21)\n"
        "  return {getPropertyFromGroup('unspawnNotes', 0, 1), getPropertyFromGroup('unspawnNotes', 1, 'y'),\n"
        "          getPropertyFromGroup('unspawnNotes', 5, 'y'), getPropertyFromGroup('missing', 0, 'y')} end");
    // Entry 1 of row 0 went from 20 to 21 and the sprite's y from 8 to 80. Index 5 is past the two
    // rows and, like the unknown group, gives nil and its own log line.
    EXPECT_EQ(script->call("go").toString(), "[21,80]");
    EXPECT_EQ(logged(), (std::vector<std::string>{"getPropertyFromGroup: Object #5 from group: unspawnNotes doesn't exist!",
                                                  "getPropertyFromGroup: Group/Array missing doesn't exist!"}));
}

TEST_F(ReflectionFunctionsTest, TheColourClassConvertsByName) {
    const rt::Value colors(CustomOrbColor::staticClass());
    const auto call = [&](const char* name, std::initializer_list<rt::Value> args) {
        // The span only views the initializer list, whose storage lasts until the call has
        // returned.
        return rt::callMethod(colors, name, std::span<const rt::Value>(args.begin(), args.size()));
    };
    EXPECT_EQ(call("fromHSB", {120, 1, 1}), rt::Value(-16711936));
    // Channels are clamped to 0 to 255: 300 becomes FF, -5 becomes 00, and 128 is 80 in hex.
    EXPECT_EQ(call("fromRGB", {300, -5, 128}), rt::Value(int32_t(0xFFFF0080)));
    EXPECT_EQ(call("fromString", {"nothing"}), rt::Value(0));
    const auto script = source("function go() return {OrbColor('#FF0000'), getColorFromName('red'), getColorFromHex('FF0000'),\n"
                               "  getColorFromHex('#FF0000'), OrbColor(' 0x80FF0000 '), OrbColor('TRANSPARENT')} end");
    // `getColorFromHex` wants the digits without `#` and gives null otherwise. `OrbColor` trims
    // spaces and keeps the alpha of an eight-digit value: 0x80FF0000 is -2130771968 as a signed
    // number.
    EXPECT_EQ(script->call("go").toString(), "[-65536,-65536,-65536,null,-2130771968,0]");
}

TEST_F(ReflectionFunctionsTest, MethodsInstancesAndInstanceArguments) {
    auto hero = rt::make<OrbSprite>(0, 0);
    state->variables->set("hero", rt::Value(hero));
    host->songName = "tutorial";
    // `setVar` turns an instance argument into what it names, either a variable (`hero`) or a
    // field of the play state (`songName`). The `lookalike` text has the `::` but not the marker
    // in front, so it must stay plain text.
    const auto script = source(
        "luaDebugMode = true\n"
        "function go()\n"
        "  callMethod('hero.setPosition', {5, 6})\n"
        "  setVar('copy', instanceArg('hero'))\n"
        "  setVar('song', instanceArg('songName'))\n"
        "  setVar('lookalike', 'not a marker at all::songName')\n"
        "  return {callMethodFromClass('vorpalua.CustomOrbColor', 'fromHSB', {120, 1, 1}), getProperty('copy.x'),\n"
        "          getVar('song'), getVar('lookalike'), createInstance('made', 'orb.OrbSprite', {3, 4}),\n"
        "          getProperty('made.y'), createInstance('made', 'orb.OrbSprite'), createInstance('x', 'Main'),\n"
        "          instanceArg('a', 'b')}\n"
        "end");
    // `copy.x` is 5 because `callMethod` moved the hero first. The second `made` is refused as the
    // name is taken, and `Main` cannot be created. The last entry shows the raw marker text, as a
    // value returned from a hook is not resolved.
    EXPECT_EQ(script->call("go").toString(),
              "[-16711936,5,tutorial,not a marker at all::songName,true,4,false,false,##VORPALUA_STRINGTOOBJ::a::b]");
    EXPECT_EQ(hero->y, 6);
    // The variable holds the hero itself, not a copy of it.
    EXPECT_EQ(state->variables->get("copy").as<OrbSprite>(), hero.get());
    EXPECT_EQ(logged(), (std::vector<std::string>{"createInstance: Variable made is already being used and cannot be replaced!",
                                                  "createInstance: Class Main not found"}));
}

TEST_F(ReflectionFunctionsTest, CreatedInstancesGoBehindTheCharactersOrOnTop) {
    PlayState::SONG = rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"stage", "none"}}));
    host->gfGroup = rt::make<OrbTypedSpriteGroup>();
    host->dadGroup = rt::make<OrbTypedSpriteGroup>();
    host->boyfriendGroup = rt::make<OrbTypedSpriteGroup>();
    auto backdrop = rt::make<OrbSprite>();
    // The members become backdrop 0, opponent's group 1, `gfGroup` 2 and `boyfriendGroup` 3, so
    // the lowest character group is not the first member.
    for (const rt::Value& member : {rt::Value(backdrop), rt::Value(host->dadGroup), rt::Value(host->gfGroup),
                                    rt::Value(host->boyfriendGroup)})
        host->add(member.as<OrbBasic>());
    const auto script = source(
        "luaDebugMode = true\n"
        "function go() createInstance('behind', 'orb.OrbSprite') createInstance('top', 'orb.OrbSprite')\n"
        "  addInstance('behind') addInstance('top', true) addInstance('ghost') end");
    script->call("go");
    // Gives the position of the object held under the name. If it is not a member the result is
    // the member count, 6 after the script, which matches neither expected index.
    const auto index = [&](const char* name) {
        const auto& items = host->members->items;
        return std::find(items.begin(), items.end(), state->variables->get(name)) - items.begin();
    };
    // The opponent's group stands first, so the new object goes just before it.
    EXPECT_EQ(index("behind"), 1);
    // Four members and `behind` fill 0 to 4, so the one put on top is appended at 5.
    EXPECT_EQ(index("top"), 5);
    EXPECT_EQ(logged(), (std::vector<std::string>{"addInstance: Can't add what doesn't exist~ (ghost)"}));
}

// Sprites go into and out of a group or list field of the play state, by tag or by index.
TEST_F(ReflectionFunctionsTest, SpritesJoinAndLeaveGroupsAndLists) {
    auto a = rt::make<OrbSprite>(1, 1);
    auto b = rt::make<OrbSprite>(2, 2);
    state->variables->set("a", rt::Value(a));
    state->variables->set("b", rt::Value(b));
    host->boyfriendGroup = rt::make<OrbTypedSpriteGroup>();
    host->unspawnNotes = rt::make<rt::Array>();
    // In both containers `a` is appended and `b` is then inserted at 0, which leaves [b, a].
    // `take` then removes `b` by index and, from the group, `a` by tag with index -1.
    const auto script = source(
        "luaDebugMode = true\n"
        "function add() addToGroup('boyfriendGroup', 'a') addToGroup('boyfriendGroup', 'b', 0)\n"
        "  addToGroup('unspawnNotes', 'a') addToGroup('unspawnNotes', 'b', 0)\n"
        "  addToGroup('nothing', 'a') addToGroup('boyfriendGroup', 'nobody') end\n"
        "function take() removeFromGroup('unspawnNotes', 0, nil, false) removeFromGroup('boyfriendGroup', 0, nil, false)\n"
        "  removeFromGroup('boyfriendGroup', -1, 'a') removeFromGroup('nothing', 0) end");
    script->call("add");
    ASSERT_EQ(host->boyfriendGroup->get_members()->length(), 2);
    EXPECT_EQ(host->boyfriendGroup->get_members()->get(0).as<OrbSprite>(), b.get());
    EXPECT_EQ(host->unspawnNotes->get(0).as<OrbSprite>(), b.get());
    EXPECT_EQ(host->unspawnNotes->get(1).as<OrbSprite>(), a.get());
    EXPECT_EQ(logged(), (std::vector<std::string>{"addToGroup: Group/Array nothing is not valid!",
                                                  "addToGroup: Object nobody is not valid!"}));
    // Clearing the log leaves only the lines of `take` for the last check.
    host->debugLines.clear();
    script->call("take");
    // Only `b` was taken from the list, so `a` is still in it, although removing it from the group
    // destroys it.
    EXPECT_EQ(host->unspawnNotes->length(), 1);
    EXPECT_EQ(host->boyfriendGroup->get_members()->length(), 0) << "a group's slot is cut out";
    EXPECT_TRUE(b->exists) << "not destroyed when asked not to";
    EXPECT_FALSE(a->exists) << "destroyed by default";
    EXPECT_EQ(logged(), (std::vector<std::string>{"removeFromGroup: Group/Array nothing is not valid!"}));
}

// A table of options holding instance arguments, at any depth, hands the game what they name: a
// tween's completion named by where the game holds it runs as the tween ends while its script
// lives, and does nothing once the script has stopped, as a function read by name does.
TEST_F(ReflectionFunctionsTest, InstanceArgumentsResolveInsideTablesOfOptions) {
    auto hero = rt::make<OrbSprite>(3, 4);
    int32_t completions = 0;
    state->variables->set("hero", rt::Value(hero));
    // The name must exist before the script writes to it: `setProperty` then replaces this
    // variable instead of looking for a field called `stash`.
    state->variables->set("stash", rt::Value(0));
    // Stands for a function the game owns and counts its runs, so a completion that wrongly fires
    // after the stop shows up as 2.
    state->variables->set("fn", rt::Value(rt::makeFunction("gamesOwn", -1, [&](std::span<const rt::Value>) {
        ++completions;
        return rt::Value();
    })));
    const auto script = source(
        "luaDebugMode = true\n"
        "function keep() setProperty('stash', {opts = {target = instanceArg('hero'), n = 1}, list = {instanceArg('hero'), 3}}, false, true) end\n"
        "function tween() callMethodFromClass('orb.tweens.OrbTween', 'num', {0, 1, 1, {onComplete = instanceArg('fn')}}) end");
    script->call("keep");
    const rt::Value stash = state->variables->get("stash");
    EXPECT_EQ(rt::getProperty(rt::getProperty(stash, "opts"), "target").as<OrbSprite>(), hero.get());
    // Plain values beside an instance argument pass through unchanged.
    EXPECT_EQ(rt::getProperty(rt::getProperty(stash, "opts"), "n"), rt::Value(1));
    EXPECT_EQ(rt::deref(rt::getProperty(stash, "list").asArray()).get(0).as<OrbSprite>(), hero.get());
    script->call("tween");
    // The tween lasts 1 second, so a single step of 1.5 ends it and runs its completion.
    OrbTween::globalManager->update(1.5);
    EXPECT_EQ(completions, 1) << "the tween's completion ran while its script lives";
    // The second tween starts while the script still lives and ends after the stop, so the check
    // has to happen when the completion runs, not when the tween is made.
    script->call("tween");
    script->stop();
    OrbTween::globalManager->update(1.5);
    EXPECT_EQ(completions, 1) << "the tween's completion ran after its script stopped";
}

// A table made of one table many times over resolves each table once: sixty levels of two
// references to the level below finish at once, the sharing kept.
TEST_F(ReflectionFunctionsTest, ASharedTableOfInstanceArgumentsResolvesOnce) {
    auto hero = rt::make<OrbSprite>(3, 4);
    state->variables->set("hero", rt::Value(hero));
    state->variables->set("deep", rt::Value(0));
    // Each round wraps the table in a new one that holds it twice. Resolving every reference
    // separately would take about 2^60 visits and never finish, so a table already resolved has to
    // be reused.
    const auto script = source(
        "function go() local t = {instanceArg('hero')} for i = 1, 60 do t = {t, t} end setProperty('deep', t, false, true) end");
    script->call("go");
    rt::Value level = state->variables->get("deep");
    for (int32_t i = 0; i < 60; ++i) {
        const rt::Array* list = level.asArray();
        ASSERT_TRUE(list && list->length() == 2) << "level " << i;
        // Both slots must hold the very same object; two equal copies would mean the sharing was
        // lost. That also makes it enough to follow slot 0 downwards.
        ASSERT_EQ(list->get(0).rawObject(), list->get(1).rawObject()) << "level " << i;
        level = list->get(0);
    }
    // Sixty steps down lies the innermost table, whose one entry is now the hero instead of the
    // marker text.
    ASSERT_TRUE(level.asArray());
    EXPECT_EQ(level.asArray()->get(0).as<OrbSprite>(), hero.get());
}
