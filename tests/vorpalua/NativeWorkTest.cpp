// Native work a Lua script asks of the game (searching, matching, replacing, splitting, through
// the bridge's functions and the classes it reaches by name) looks at the time budget and the
// memory bound as it goes: one call on a large input ends with the script's error, not only at
// the look after it returns. The test's clock moves a second a reading, so a call that looks only
// before and after its work stays inside the 5 s budget, and one that looks as it goes passes it.
#include <gtest/gtest.h>

#include "../BudgetClock.h"
#include "../MemoryLimit.h"
#include "LuaHost.h"
#include "backend/MusicBeatState.h"
#include "runtime/Maps.h"
#include "runtime/ScriptMemory.h"

namespace {

const char* const kInputs =
    "luaDebugMode = true\n"
    "text = string.rep('a', 2 * 1024 * 1024)\n"
    "needle = string.rep('a', 1000) .. 'b'\n";

struct NativeCall {
    const char* name;
    const char* code;
};

class NativeWorkTest : public LuaGame, public testing::WithParamInterface<NativeCall> {
protected:
    // The script log's lines of one call of a hook running `code`.
    std::vector<std::string> callLines(const std::string& code) {
        script = source(std::string(kInputs) + "function work()\n  " + code + "\nend");
        host->debugLines.clear();
        script->call("work");
        return logged();
    }
    rt::Ref<GroobaLua> script;
};

using LongCall = NativeWorkTest;

TEST_P(LongCall, EndsWithTheBudgetsErrorWithinTheCall) {
    const BudgetClock clock(1000);
    const std::vector<std::string> lines = callLines(GetParam().code);
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0], script->scriptName + " stopped: work ran out of time (more than 5 s)");
    EXPECT_EQ(lines[1].rfind("ERROR (work): ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("Script call took too long (more than 5 s)"), std::string::npos) << lines[1];
    EXPECT_TRUE(script->closed);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, LongCall,
    testing::Values(NativeCall{"StringToolsReplace", "callMethodFromClass('StringTools', 'replace', {text, needle, 'x'})"},
                    NativeCall{"StringToolsContains", "callMethodFromClass('StringTools', 'contains', {text, needle})"},
                    NativeCall{"StringSplit", "stringSplit(text, needle)"},
                    NativeCall{"ERegMatch", "createInstance('re', 'EReg', {'(a|aa)*(c|d)', ''})\n"
                                            "  callMethod('re.match', {string.rep('a', 64)})"},
                    NativeCall{"ERegReplace", "createInstance('re', 'EReg', {'(a|aa)*c|a', 'g'})\n"
                                              "  callMethod('re.replace', {string.rep('a', 30000), 'x'})"}),
    [](const testing::TestParamInfo<NativeCall>& info) { return std::string(info.param.name); });

using OutgrowingCall = NativeWorkTest;

TEST_P(OutgrowingCall, EndsWithTheBoundsError) {
    const MemoryLimit limit(32);
    // The budget's clock stands still: only the bound ends a call, however slow the machine.
    const BudgetClock clock(0);
    const std::vector<std::string> lines = callLines(GetParam().code);
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("ERROR (work): ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("Script ran out of memory (more than 32 MB)"), std::string::npos) << lines[0];
    // The script goes on.
    EXPECT_FALSE(script->closed);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, OutgrowingCall,
    testing::Values(NativeCall{"StringToolsReplace", "callMethodFromClass('StringTools', 'replace', {text, 'a', string.rep('a', 20)})"},
                    NativeCall{"ERegReplace", "createInstance('re', 'EReg', {'a+', ''})\n"
                                              "  callMethod('re.replace', {text, string.rep('$0', 20)})"},
                    NativeCall{"ERegSplit", "createInstance('re', 'EReg', {'', 'g'})\n"
                                            "  callMethod('re.split', {text})"},
                    NativeCall{"ColorGradient", "callMethodFromClass('orb.util._OrbColor.OrbColor_Impl_', 'gradient', "
                                                "{0, -1, 2147483647})"}),
    [](const testing::TestParamInfo<NativeCall>& info) { return std::string(info.param.name); });

// A table given to the game converts looking at the budget and the bound as it goes: the tables
// are made first, on a clock that stands still; each hook hands one to `setVar`, which keeps what
// it was given in the state's variables.
class TableGiven : public NativeWorkTest {
protected:
    void SetUp() override {
        NativeWorkTest::SetUp();
        const BudgetClock still(0);
        script = source(std::string(kInputs) +
                        "long = {} for i = 1, 400000 do long[i] = i end\n"
                        "texts = {} for i = 1, 400 do texts[i] = text end\n"
                        "itself = {1, 2} itself[3] = itself\n"
                        "function give(name) setVar('kept', _G[name]) end");
    }
    std::vector<std::string> give(const char* name) {
        host->debugLines.clear();
        script->call("give", rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(name)}));
        return logged();
    }
    static rt::Value kept() { return MusicBeatState::getVariables()->get("kept"); }
};

TEST_F(TableGiven, LongEndsWithTheBudgetsErrorWithinTheCall) {
    const BudgetClock clock(1000);
    const std::vector<std::string> lines = give("long");
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0], script->scriptName + " stopped: give ran out of time (more than 5 s)");
    EXPECT_NE(lines[1].find("Script call took too long (more than 5 s)"), std::string::npos) << lines[1];
    EXPECT_TRUE(kept().isNull());
}

TEST_F(TableGiven, ManyTextsEndWithTheBoundsErrorBeforeTheyAreMade) {
    const MemoryLimit limit(32);
    const BudgetClock clock(0);
    const std::vector<std::string> lines = give("texts");
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("Script ran out of memory (more than 32 MB)"), std::string::npos) << lines[0];
    EXPECT_TRUE(kept().isNull());
    EXPECT_LE(rt::ScriptMemory::held(), rt::ScriptMemory::limit.load());
    EXPECT_FALSE(script->closed);
}

TEST_F(TableGiven, HoldingItselfConvertsWithoutItself) {
    const BudgetClock clock(0);
    EXPECT_TRUE(give("itself").empty());
    const rt::Array* list = kept().asArray();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->length(), 3);
    EXPECT_EQ(list->get(1).toString(), "2");
    EXPECT_TRUE(list->get(2).isNull());
}

}  // namespace
