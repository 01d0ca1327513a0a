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

}  // namespace
}  // namespace hscript_test
