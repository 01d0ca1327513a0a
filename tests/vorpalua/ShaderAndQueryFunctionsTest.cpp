/*
 * Checks how shader sources are found and kept in the script's runtimeShaders, and which kind of
 * object a tag is tested for. Files are written into a mod folder and the shared assets, or
 * objects are put straight into the state's variables, before a script asks about them.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "backend/ClientPrefs.h"
#include "orb/sound/OrbSound.h"
#include "orb/text/OrbText.h"

using ShaderAndQueryFunctionsTest = LuaGame;

TEST_F(ShaderAndQueryFunctionsTest, ShaderSourcesComeFromTheFirstFolderHoldingEither) {
    Mods::currentModDirectory = "mine";
    write("mods/mine/shaders/wave.vert", "vertex");
    write("assets/shared/shaders/wave.frag", "fragment");
    write("assets/shared/shaders/glow.frag", "glow");
    const auto script = source("luaDebugMode = true\n"
                               "function go() return {initLuaShader('wave'), initLuaShader('glow'), initLuaShader('glow'),\n"
                               "  initLuaShader('none'), initLuaShader('../wave')} end");
    EXPECT_EQ(script->call("go").toString(), "[true,true,true,false,false]");
    // The pair is fragment, then vertex. The mod folder holds only wave.vert and still ends the
    // search, so the shared wave.frag is not joined to it.
    EXPECT_EQ(script->runtimeShaders->get("wave").toString(), "[null,vertex]");
    EXPECT_EQ(script->runtimeShaders->get("glow").toString(), "[glow,null]");
    EXPECT_EQ(logged(), (std::vector<std::string>{"Shader glow was already initialized!",
                                                  "Missing shader none .frag AND .vert files!",
                                                  "Missing shader ../wave .frag AND .vert files!"}));
    // The preference is tested before the store: "glow" is already loaded, yet the answer is now
    // false.
    ClientPrefs::data->shaders = false;
    EXPECT_EQ(script->initLuaShader("glow"), false);
}

TEST_F(ShaderAndQueryFunctionsTest, TagsAreTestedForWhatTheyHold) {
    state->variables->set("label", rt::Value(rt::make<OrbText>()));
    state->variables->set("sound_a_b", rt::Value(rt::make<OrbSound>()));
    const auto script = source("function go() return {luaTextExists('label'), luaSpriteExists('label'),\n"
                               "  luaSoundExists('a_b'), luaSoundExists('a b')} end");
    // A text does not count as a sprite. The sound tag gets its "sound_" prefix but is otherwise
    // taken as it stands, so 'a b' does not reach "sound_a_b".
    EXPECT_EQ(script->call("go").toString(), "[true,false,true,false]");
}
