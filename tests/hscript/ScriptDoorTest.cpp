// The game's calls of a script's function values go through one door: the script's error stays
// on its log, a call below the script's own call lets the script catch it, and a function of a
// script that has ended does nothing.
#include "InterpFixture.h"

#include "quorvex/rune/Rune.h"
#include "runtime/Function.h"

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
