/*
 * Opens, fills and closes a script-made overlay on a running song, following it through its Lua
 * hooks and the static instance and name of CustomSubstate. The fixture's start() writes the
 * scripts before entering the play state, since they have to exist when it loads them. Opening and
 * closing are requests that take full effect on the next step, so the tests step between a call
 * and most of its checks.
 */
#include <gtest/gtest.h>

#include "../states/play/PlayStateSong.h"
#include "orb/sound/OrbSound.h"
#include "vorpalua/CustomSubstate.h"
#include "vorpalua/GroobaLua.h"

namespace {

// A song whose Lua script counts the custom sub-state's hooks and the play state's own, with
// the music started at once.
class CustomSubstateTest : public PlayStateSong {
protected:
    rt::Ref<PlayState> start() {
        // The updatePost hook counts only calls with a positive elapsed time, so its matching
        // count also proves that the time is passed on. The open function tries to close and
        // insert straight away, before the overlay exists.
        write("mods/scripts/menu.lua",
              "heard = {} counts = {update = 0, updatePost = 0, play = 0, resume = 0}\n"
              "function onCustomSubstateCreate(n) table.insert(heard, 'create ' .. n) end\n"
              "function onCustomSubstateCreatePost(n) table.insert(heard, 'createPost ' .. n) end\n"
              "function onCustomSubstateUpdate(n, e) counts.update = counts.update + 1 end\n"
              "function onCustomSubstateUpdatePost(n, e) if e > 0 then counts.updatePost = counts.updatePost + 1 end end\n"
              "function onCustomSubstateDestroy(n) table.insert(heard, 'destroy ' .. n) end\n"
              "function onUpdate() counts.play = counts.play + 1 end\n"
              "function onResume() counts.resume = counts.resume + 1 end\n"
              "function open(pause) openCustomSubstate('menu', pause) return {closeCustomSubstate(), insertToCustomSubstate('a')} end\n"
              "function fill()\n"
              "  makeLuaSprite('a') makeLuaSprite('b') setVar('number', 5)\n"
              "  local ok, err = pcall(insertToCustomSubstate, 'number')\n"
              "  return {insertToCustomSubstate('a'), insertToCustomSubstate('b', 0.7), insertToCustomSubstate('ghost'), ok,\n"
              "    string.find(err, 'Invalid Cast', 1, true) ~= nil}\n"
              "end\n"
              "function close() return closeCustomSubstate() end\n"
              "function get(name) return counts[name] end\n"
              "function log() return table.concat(heard, ', ') end\n");
        // HScript scripts see the overlay and its name while it is open.
        write("mods/scripts/menu.hx",
              "function onCustomSubstateCreatePost(n) { setVar('hxOpen', customSubstateName + ' ' + (customSubstate != null)); }\n");
        chart({""}, 8000);
        auto game = rt::make<PlayState>();
        game->skipCountdown = true;
        enter(game);
        // This is a plain pointer into the game's script list, so it is good only while the game
        // returned by start() lives.
        script = game->luaArray->get(0).as<GroobaLua>();
        return game;
    }
    rt::Value call(const char* function, std::initializer_list<rt::Value> args = {}) {
        return script->call(function, rt::make<rt::Array>(args));
    }
    int32_t count(const char* name) { return call("get", {name}).toInt(); }
    GroobaLua* script = nullptr;
};

TEST_F(CustomSubstateTest, AnOverlayOpensFillsRunsItsHooksAndCloses) {
    const auto game = start();
    ASSERT_NE(script, nullptr);
    // Both calls fail because the overlay is not created until the next step, yet the static name
    // is already set.
    EXPECT_EQ(call("open", {false}).toString(), "[false,false]");
    EXPECT_EQ(CustomSubstate::name, "menu");
    step();
    ASSERT_TRUE(CustomSubstate::instance);
    EXPECT_EQ(game->subState, rt::Ref<OrbSubState>(CustomSubstate::instance));
    // In order: two sprites go in, an unknown tag gives false, and a variable that is no sprite
    // raises an error, so pcall gives false and the message holds the cast text.
    EXPECT_EQ(call("fill").toString(), "[true,true,false,false,true]");
    const auto& members = CustomSubstate::instance->members->items;
    ASSERT_EQ(members.size(), 2u);
    // The position 0.7 is cut to 0, which puts "b" in front of "a" although it was inserted later.
    EXPECT_EQ(members[0], game->variables->get("b"));
    EXPECT_EQ(members[1], game->variables->get("a"));

    // Not paused, and not updating below the overlay: the music plays on while the play state
    // itself stands still.
    game->persistentUpdate = false;
    const int32_t playUpdates = count("play");
    const int32_t updates = count("update");
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(count("update"), updates + 5);
    EXPECT_EQ(count("updatePost"), updates + 5);
    EXPECT_EQ(count("play"), playUpdates);
    EXPECT_FALSE(game->paused);
    EXPECT_TRUE(OrbG::sound->music->get_playing());

    // The call reports success at once, but the instance, the name and the destroy hook are
    // checked only after a step.
    EXPECT_EQ(call("close"), rt::Value(true));
    step();
    EXPECT_FALSE(CustomSubstate::instance);
    EXPECT_EQ(CustomSubstate::name, "unnamed");
    EXPECT_EQ(call("log").toString(), "create menu, createPost menu, destroy menu");
    EXPECT_EQ(game->variables->get("hxOpen").toString(), "menu true");
    // The game was never paused, so closing has nothing to resume and the hook stays silent.
    EXPECT_EQ(count("resume"), 0);
    EXPECT_EQ(call("close"), rt::Value(false));
    step();
    // The play state updates again even though persistentUpdate is still false, as that flag
    // matters only under an open sub-state.
    EXPECT_GT(count("play"), playUpdates);
}

TEST_F(CustomSubstateTest, PausingTheGameHoldsTheSongUntilTheOverlayCloses) {
    const auto game = start();
    ASSERT_TRUE(OrbG::sound->music);
    call("open", {true});
    step();
    EXPECT_TRUE(game->paused);
    EXPECT_FALSE(game->persistentUpdate);
    EXPECT_EQ(OrbG::camera->followLerp, 0);
    EXPECT_FALSE(OrbG::sound->music->get_playing());
    EXPECT_FALSE(game->vocals->get_playing());
    call("close");
    // The pause flag and the music come back within the close call itself, before any step; the
    // resume hook and the dropped instance are checked after one.
    EXPECT_FALSE(game->paused);
    EXPECT_TRUE(OrbG::sound->music->get_playing());
    step();
    EXPECT_EQ(count("resume"), 1);
    EXPECT_FALSE(CustomSubstate::instance);
}

}  // namespace
