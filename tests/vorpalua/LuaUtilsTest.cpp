/*
 * Calls the bridge's static helpers straight from C++, with no script running, and compares their
 * answers with fixed values. The lookup case first fills the state's variables map and then reads
 * and writes the same entries through several helpers, so its later lines depend on the earlier
 * writes. The marker case writes a static of the class by name and must put it back.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "../orb/ErrorText.h"
#include "orb/OrbSprite.h"
#include "orb/tweens/OrbEase.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "vorpalua/LuaUtils.h"

using LuaUtilsTest = LuaGame;

TEST_F(LuaUtilsTest, MarkersAreComparedByTextAsTheyStandNow) {
    const std::string* markers[] = {&LuaUtils::Function_Stop, &LuaUtils::Function_Continue, &LuaUtils::Function_StopLua,
                                    &LuaUtils::Function_StopHScript, &LuaUtils::Function_StopAll};
    // In the order of `markers`. The lengths pin the texts: `##VORPALUA_FUNCTIONSTOP` is 2 + 8 + 1
    // + 12 = 23 characters.
    const size_t lengths[] = {23, 27, 26, 30, 26};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(markers[i]->size(), lengths[i]) << *markers[i];
    EXPECT_TRUE(LuaUtils::isMarker(rt::Value("##VORPALUA_FUNCTIONSTOP"), LuaUtils::Function_Stop));
    EXPECT_FALSE(LuaUtils::isMarker(rt::Value("##vorpalua_functionstop"), LuaUtils::Function_Stop));
    EXPECT_FALSE(LuaUtils::isMarker(rt::Value(), LuaUtils::Function_Stop));

    const rt::Value utils(LuaUtils::staticClass());
    const std::string saved = LuaUtils::Function_Stop;
    // The write by name reaches the same static that C++ reads. The number is kept as text, so
    // 12.0 then matches it as "12".
    rt::setProperty(utils, "Function_Stop", rt::Value(12));
    EXPECT_TRUE(LuaUtils::isMarker(rt::Value(12.0), LuaUtils::Function_Stop));
    // The static outlives this test, and later hook calls compare answers against it.
    LuaUtils::Function_Stop = saved;
    EXPECT_NE(errorOf([&] { rt::setProperty(utils, "getBuildTarget", rt::Value(1)); }), "");
}

TEST_F(LuaUtilsTest, LookupsGoThroughTheVariablesMapAndTheState) {
    auto sprite = rt::make<OrbSprite>(3, 4);
    state->variables->set("hero", rt::Value(sprite));
    state->variables->set("lists", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{
                                       rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{1, 2, 3}))})));
    state->variables->set("blank", rt::Value());
    // A variable of this name must not hide the play state: `instance` still gives the host below,
    // not 7.
    state->variables->set("instance", rt::Value(7));

    EXPECT_EQ(LuaUtils::getObjectDirectly("hero").as<OrbSprite>(), sprite.get());
    EXPECT_EQ(LuaUtils::getObjectDirectly("instance").as<LuaHost>(), host.get());
    EXPECT_EQ(LuaUtils::getPropertyLoop({"hero", "x"}, false), rt::Value(3.0));
    // The sprite has no `lists` field, so the name is found in the state's variables. `lists` is
    // [[1,2,3]], and [0] then [2] gives 3.
    EXPECT_EQ(LuaUtils::getVarInArray(rt::Value(sprite), "lists[0][2]"), rt::Value(3));
    // An index that is no number reads as 0, which gives 1.
    EXPECT_EQ(LuaUtils::getVarInArray(rt::Value(sprite), "lists[0][x]"), rt::Value(1));
    // With the closing bracket left out, the last character is lost in its place: `12` becomes 1,
    // and element 1 is 2.
    EXPECT_EQ(LuaUtils::getVarInArray(rt::Value(sprite), "lists[0][12"), rt::Value(2));
    EXPECT_EQ(LuaUtils::getVarInArray(rt::Value(state), "blank"), rt::Value());
    // A null variable can be read by its plain name, but indexing into it raises an error.
    EXPECT_EQ(errorOf([&] { LuaUtils::getVarInArray(rt::Value(sprite), "blank[0]"); }), "Null Object Reference");

    // A key that holds null still counts as present, so the write lands in the map.
    LuaUtils::setVarInArray(rt::Value(state), "blank", rt::Value(5));
    EXPECT_EQ(state->variables->get("blank"), rt::Value(5));
    LuaUtils::setVarInArray(rt::Value(sprite), "lists[0][1]", rt::Value("two"));
    EXPECT_EQ(LuaUtils::getVarInArray(rt::Value(sprite), "lists[0][1]"), rt::Value("two"));
    LuaUtils::setGroupStuff(rt::Value(sprite), "scale.x", rt::Value(2.0));
    EXPECT_EQ(LuaUtils::getGroupStuff(rt::Value(sprite), "scale.x"), rt::Value(2.0));
    // A name that is neither a variable nor a field raises an error instead of making a new
    // variable.
    EXPECT_EQ(errorOf([&] { LuaUtils::setVarInArray(rt::Value(sprite), "nothing", rt::Value(1)); }),
              "Invalid field:nothing");
    EXPECT_EQ(LuaUtils::getTargetInstance().as<LuaHost>(), host.get());
}

TEST_F(LuaUtilsTest, NamesBecomeEngineValues) {
    EXPECT_EQ(LuaUtils::formatVariable(" my tween.1 "), "my_tween1");
    const auto at = [](const rt::Value& ease) { return rt::callValue(ease, rt::Value(0.3)).toFloat(); };
    EXPECT_EQ(at(LuaUtils::getTweenEaseByString(" BackInOut ")), OrbEase::backInOut(0.3));
    EXPECT_EQ(at(LuaUtils::getTweenEaseByString("smootherstepout")), OrbEase::smootherStepOut(0.3));
    // Outer spaces and case are forgiven, inner spaces are not: an unknown ease runs linear, so
    // 0.3 stays 0.3.
    EXPECT_EQ(at(LuaUtils::getTweenEaseByString("back in out")), 0.3);
    const std::pair<const char*, int32_t> types[] = {{"backward", 16}, {"LOOPING", 2}, {"persist", 1}, {"pingpong", 4}, {"", 8}};
    for (const auto& [name, type] : types) EXPECT_EQ(LuaUtils::getTweenTypeByString(name), type) << name;
    EXPECT_EQ(LuaUtils::blendModeFromString(" Multiply "), platform::BlendMode::MULTIPLY);
    EXPECT_EQ(LuaUtils::blendModeFromString("nope"), platform::BlendMode::NORMAL);
    const std::pair<int32_t, const char*> kinds[] = {{-1, "nil"}, {0, "nil"}, {1, "boolean"}, {2, "unknown"}, {3, "number"},
                                                     {4, "string"}, {5, "table"}, {6, "function"}, {7, "unknown"}};
    for (const auto& [code, name] : kinds) EXPECT_EQ(LuaUtils::typeToString(code), name) << code;
    EXPECT_TRUE(LuaUtils::isLuaSupported(rt::Value(rt::make<rt::Record>())));
    EXPECT_FALSE(LuaUtils::isLuaSupported(rt::Value(rt::make<OrbSprite>())));
}
