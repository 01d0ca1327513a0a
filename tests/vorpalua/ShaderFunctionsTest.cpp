/*
 * Follows a shader from its file in a mod, through the script calls that give it to a sprite and
 * set its uniforms, to the pixel it draws. Scripts reach sprites by their tags in the state's
 * variables, and a loaded source pair stays in the script's runtimeShaders while each sprite gets
 * its own shader object. One test reads colours back from a rendered frame. The others compare
 * returned values, logged messages and the shader fields of the sprites.
 */
#include <gtest/gtest.h>

#include "../platform/GlFixture.h"
#include "LuaHost.h"
#include "backend/ClientPrefs.h"
#include "orb/OrbSprite.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "orb/addons/display/OrbRuntimeShader.h"

namespace {

// A mod shader whose colour comes from its uniforms, and script sprites "box" (drawn by the
// state, covering the game) and "other".
class ShaderFunctionsTest : public LuaGame {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the files, the state and its variables used
        // below belong to it.
        LuaGame::SetUp();
        write("mods/shaders/tint.frag",
              "#pragma header\n"
              "uniform float red;\n"
              "uniform bool blue;\n"
              "uniform int levels[3];\n"
              "uniform float weights[2];\n"
              "uniform bool flags[2];\n"
              "uniform sampler2D pattern;\n"
              "void main() { gl_FragColor = vec4(red, 0.0, blue ? 1.0 : 0.0, 1.0); }\n");
        box = sprite("box");
        box->makeGraphic(64, 48, 0xFFFFFFFF);
        // Only the box joins the state, so "other" never colours the pixel that drawn() reads.
        state->add(box.get());
        other = sprite("other");
    }
    rt::Ref<OrbSprite> sprite(const std::string& tag) {
        auto made = rt::make<OrbSprite>();
        state->variables->set(tag, rt::Value(made));
        return made;
    }
    // Runs one frame before reading, so a uniform set just before the call is in the picture. The
    // pixel is the middle of the 64 by 48 box.
    uint32_t drawn() {
        step();
        return app->readFrame()->getPixel32(32, 24);
    }
    rt::Ref<OrbSprite> box;
    rt::Ref<OrbSprite> other;
};

TEST_F(ShaderFunctionsTest, AModShaderDrawsWithTheUniformsScriptsSet) {
    // The set function picks the setter by the Lua type of the value, as booleans and floats have
    // separate script functions.
    const auto script = source("function give() return setSpriteShader('box', 'tint') end\n"
                               "function set(name, value) if type(value) == 'boolean' then\n"
                               "  return setShaderBool('box', name, value) end return setShaderFloat('box', name, value) end\n"
                               "function remove() return removeSpriteShader('box') end");
    EXPECT_TRUE(colorNear(drawn(), 0xFFFFFFFF));
    EXPECT_EQ(script->call("give"), rt::Value(true));
    // With no uniform set yet, red is 0 and blue is false, so the shader gives opaque black.
    // Setting red to 1 gives 0xFFFF0000, and blue then adds 0xFF to the lowest byte, which also
    // shows that red kept its value.
    EXPECT_TRUE(colorNear(drawn(), 0xFF000000));
    EXPECT_EQ(script->call("set", rt::make<rt::Array>(std::initializer_list<rt::Value>{"red", 1.0})), rt::Value(true));
    EXPECT_TRUE(colorNear(drawn(), 0xFFFF0000));
    script->call("set", rt::make<rt::Array>(std::initializer_list<rt::Value>{"blue", true}));
    EXPECT_TRUE(colorNear(drawn(), 0xFFFF00FF));
    EXPECT_EQ(script->call("remove"), rt::Value(true));
    // White is the box's own graphic again, so nothing of the shader is left on the sprite.
    EXPECT_TRUE(colorNear(drawn(), 0xFFFFFFFF));
}

TEST_F(ShaderFunctionsTest, UniformsAreReadAndWrittenPerShaderInstance) {
    png("mods/images/dots.png", 0xFF00FF00, 4);
    const auto script = source(
        "function go()\n"
        "  local given = {setSpriteShader('box', 'tint'), setSpriteShader('other', 'tint')}\n"
        "  setShaderFloat('box', 'red', 0.5) setShaderInt('box', 'levels', 3)\n"
        "  setShaderIntArray('box', 'levels', {1, 2, 3}) setShaderFloatArray('box', 'weights', {0.25, '2.5'})\n"
        "  setShaderBoolArray('box', 'flags', {true, 0})\n"
        "  return {given, getShaderFloat('box', 'red'), getShaderFloat('other', 'red'), getShaderIntArray('box', 'levels'),\n"
        "    getShaderFloatArray('box', 'weights'), getShaderBoolArray('box', 'flags'), getShaderIntArray('other', 'levels'),\n"
        "    setShaderFloat('box', 'undeclared', 1), getShaderFloat('box', 'undeclared'),\n"
        "    setShaderSampler2D('box', 'pattern', 'dots'), setShaderSampler2D('box', 'pattern', 'nowhere')}\n"
        "end\n"
        "function clear() setShaderIntArray('box', 'levels', 7) return getShaderIntArray('box', 'levels') == nil end");
    // The text '2.5' is read as a number, and 0 becomes false although Lua itself treats 0 as
    // true. The other sprite's red is still 0 and its levels null, so the box's values did not
    // spread. Writing an undeclared uniform answers true, yet reading it gives null. The single
    // int written to 'levels' is replaced by the list after it.
    EXPECT_EQ(script->call("go").toString(), "[[true,true],0.5,0,[1,2,3],[0.25,2.5],[true,false],null,true,null,true,false]");
    const auto* shader = rt::Value(box->shader).as<OrbRuntimeShader>();
    // The pointer is dereferenced further down, so a wrong shader type has to end the test here.
    ASSERT_NE(shader, nullptr);
    EXPECT_NE(rt::Value(other->shader).as<OrbRuntimeShader>(), shader);
    // The width 4 is that of dots.png, so the failed call for 'nowhere' left the earlier picture
    // in place.
    EXPECT_EQ(const_cast<OrbRuntimeShader*>(shader)->getSampler2D("pattern")->width(), 4);
    // A bare number where a list is expected clears the array: 'levels' held {1, 2, 3} and reads
    // as nil after the 7.
    EXPECT_EQ(script->call("clear"), rt::Value(true));
}

TEST_F(ShaderFunctionsTest, MissingSpritesShadersAndOtherShadersAnswerWithTheirMessages) {
    // A shader of another class makes the uniform calls fail on its type and not on a missing
    // sprite.
    other->shader = rt::make<OrbGraphicsShader>();
    const auto script = source(
        "luaDebugMode = true\n"
        "function go()\n"
        "  return {setSpriteShader('nobody', 'tint'), setSpriteShader('box', 'none'), getShaderFloat('nobody', 'red'),\n"
        "    getShaderInt('other', 'levels'), setShaderInt('other', 'levels', 1), removeSpriteShader('box'),\n"
        "    getShaderBool('box', 'blue'), removeSpriteShader('nobody')}\n"
        "end");
    // Removing the box's shader answers true although it never had one; only the missing sprite
    // gives false. The nils inside the table show as null because a later entry follows them.
    EXPECT_EQ(script->call("go").toString(), "[false,false,null,null,false,true,null,false]");
    // The shader of a tag that holds no sprite is loaded all the same.
    EXPECT_FALSE(script->runtimeShaders->get("tint").isNull());
    // Some calls log twice: a missing shader is reported by the loading and by setSpriteShader, a
    // missing object by the lookup and by getShaderFloat. Giving a shader to 'nobody' and removing
    // one from it log nothing.
    EXPECT_EQ(logged(), (std::vector<std::string>{"Missing shader none .frag AND .vert files!",
                                                  "setSpriteShader: Shader none is missing!",
                                                  "Error on getting shader: Object nobody not found",
                                                  "getShaderFloat: Shader is not OrbRuntimeShader!",
                                                  "getShaderInt: Shader is not OrbRuntimeShader!",
                                                  "setShaderInt: Shader is not OrbRuntimeShader!",
                                                  "getShaderBool: Shader is not OrbRuntimeShader!"}));
}

TEST_F(ShaderFunctionsTest, WithShadersOffNothingIsLoadedOrGiven) {
    ClientPrefs::data->shaders = false;
    const auto script = source("luaDebugMode = true\n"
                               "function go() return {initLuaShader('tint'), setSpriteShader('box', 'tint'),\n"
                               "  getShaderFloat('box', 'red')} end");
    // Three values are returned but two are seen, since a nil at the end of a Lua table leaves no
    // entry.
    EXPECT_EQ(script->call("go").toString(), "[false,false]");
    EXPECT_TRUE(script->runtimeShaders->get("tint").isNull());
    EXPECT_EQ(box->shader, nullptr);
    EXPECT_EQ(logged(), (std::vector<std::string>{"getShaderFloat: Shader is not OrbRuntimeShader!"}));
}

}  // namespace
