// The game's calls of a script's function values go through one door: the script's error stays
// on its log, a call below the script's own call lets the script catch it, and a function of a
// script that has ended does nothing.
#include "InterpFixture.h"

#include "quorvex/rune/Rune.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/HandedFunction.h"

namespace hscript_test {
namespace {

using quorvex::rune::Rune;
using quorvex::rune::RuneConfig;

class ScriptDoor : public ::testing::Test {
protected:
    void SetUp() override { Rune::destroyAll(); }
    void TearDown() override { Rune::destroyAll(); }

    // A script run to its end, and a function value of its.
    static rt::Ref<Rune> script(const std::string& code) {
        return Rune::create(code, rt::Value(rt::make<RuneConfig>("door", rt::Value(true))));
    }
};

TEST_F(ScriptDoor, AFunctionTheGameCallsFailsOnItsScriptsLog) {
    LogCapture errors(Rune::error());
    struct Case {
        const char* code;
        const char* logged;
    };
    for (const Case& c : {Case{"function f() throw 'thrown';", "thrown @ door:-1"},
                          Case{"function f() return missing;", "Unknown variable: missing"},
                          Case{"function f() return f();", "Script nesting too deep"}}) {
        errors.lines.clear();
        const auto s = script(c.code);
        rt::Value result;
        EXPECT_NO_THROW(result = rt::callValue(s->get("f"))) << c.code;
        EXPECT_TRUE(result.isNull()) << c.code;
        ASSERT_EQ(errors.lines.size(), 1u) << c.code;
        EXPECT_NE(errors.lines[0].find(c.logged), std::string::npos) << errors.lines[0];
    }
}

TEST_F(ScriptDoor, WithinTheScriptsOwnCallItsCodeCatchesTheError) {
    LogCapture errors(Rune::error());
    const auto s = script(
        "function bad(a, b) throw 'compared';\n"
        "function sorted() { try { run(bad); } catch (e:Dynamic) { return 'caught ' + e; } return 'not caught'; }");
    s->set("run", rt::Value(rt::makeFunction("run", 1, [](std::span<const rt::Value> a) {
        return rt::callValue(a[0], rt::Value(1), rt::Value(2));
    })));
    const auto call = s->call("sorted");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(shown(call->returnValue), "String:caught compared");
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(ScriptDoor, AFunctionOfAnEndedScriptDoesNothing) {
    auto s = script("var calls = 0; function f() { calls++; throw 'ran'; }");
    const rt::Value f = s->get("f");
    const rt::Function* fn = f.asFunction();
    ASSERT_NE(fn, nullptr);
    EXPECT_FALSE(fn->ended());
    s->destroy();
    EXPECT_TRUE(fn->ended());
    LogCapture errors(Rune::error());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(rt::callValue(f).isNull());
    EXPECT_TRUE(errors.lines.empty());
}

// A function of the game's that a script takes as a value (a method read by name, a built-in
// method of a list, a native function among its names) is the script's own: the game's calls of
// it go through the door into the script, each counting a level of nesting, and once the script
// has ended it does nothing. The same method read twice is one function.
TEST_F(ScriptDoor, AFunctionOfTheGameAScriptTookIsItsOwn) {
    LogCapture errors(Rune::error());
    const auto s = Rune::create(
        "list = [];\n"
        "floor = Math.floor;\n"
        "push = list.push;\n"
        "failing = fail;\n"
        "again = callsItsArgument;\n"
        "function same() return Math.floor == floor;",
        rt::Value(rt::make<RuneConfig>("door", rt::Value(false))));
    s->set("fail", rt::Value(rt::makeFunction("fail", 0, [](std::span<const rt::Value>) -> rt::Value {
        throw rt::Error(rt::Value("the game's function failed"));
    })));
    s->set("callsItsArgument", rt::Value(rt::makeFunction("callsItsArgument", 1, [](std::span<const rt::Value> a) {
        return rt::callValue(a[0], a[0]);
    })));
    s->execute();
    const rt::Value floor = s->get("floor"), push = s->get("push"), failing = s->get("failing"), again = s->get("again");
    EXPECT_EQ(shown(rt::callValue(floor, rt::Value(2.5))), "Int:2");
    EXPECT_NO_THROW(rt::callValue(push, rt::Value(7)));
    EXPECT_EQ(shown(s->get("list")), "Array:[7]");
    EXPECT_TRUE(rt::callValue(failing).isNull());
    EXPECT_NO_THROW(rt::callValue(again, again)) << "a function that calls itself through the game is bounded";
    ASSERT_EQ(errors.lines.size(), 2u) << testing::PrintToString(errors.lines);
    EXPECT_NE(errors.lines[0].find("the game's function failed"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[1].find("Script nesting too deep"), std::string::npos) << errors.lines[1];
    const auto same = s->call("same");
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(shown(same->returnValue), "Bool:true");
    EXPECT_TRUE(rt::sameFunction(floor, s->get("floor")));
    EXPECT_FALSE(rt::sameFunction(floor, push));

    const rt::Value list = s->get("list");
    s->destroy();
    errors.lines.clear();
    for (const rt::Value& f : {floor, push, failing, again}) {
        EXPECT_TRUE(f.asFunction()->ended());
        EXPECT_TRUE(rt::callValue(f, f).isNull());
    }
    EXPECT_EQ(shown(list), "Array:[7]") << "the list's method does nothing once its script ended";
    EXPECT_TRUE(errors.lines.empty());
}

// A script made while another runs (by name, from its code) is the maker's: it ends with the
// maker, and so do the scripts it made in turn, unless the game took it as its own.
TEST_F(ScriptDoor, AScriptMadeByAnotherEndsWithIt) {
    LogCapture errors(Rune::error());
    const auto maker = script(
        "inner = new quorvex.rune.Rune(\"deeper = new quorvex.rune.Rune('function g() return 2;', null);\n"
        "function f() return 1;\", null);\n"
        "kept = new quorvex.rune.Rune('function h() return 3;', null);");
    const rt::Ref<Rune> inner(maker->get("inner").as<Rune>());
    const rt::Ref<Rune> kept(maker->get("kept").as<Rune>());
    ASSERT_TRUE(inner && kept) << testing::PrintToString(errors.lines);
    const rt::Ref<Rune> deeper(inner->get("deeper").as<Rune>());
    ASSERT_TRUE(deeper);
    kept->adoptedByGame();
    const rt::Value f = inner->get("f");
    maker->destroy();
    EXPECT_TRUE(inner->ended());
    EXPECT_TRUE(deeper->ended()) << "a script made by a made script ends with the first maker";
    EXPECT_TRUE(f.asFunction()->ended());
    EXPECT_EQ(inner->call("f"), nullptr);
    EXPECT_FALSE(kept->ended()) << "the game's own script lives on";
    const auto call = kept->call("h");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(shown(call->returnValue), "Int:3");
}

}  // namespace
}  // namespace hscript_test
