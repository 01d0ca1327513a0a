// Threads scripts start have a bound of their own: one more past it is refused with the script
// error, in either language, and a pool shut down gives its share back once what it had queued has
// run; what the game starts outside script calls counts nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "../AsScript.h"
#include "LuaHost.h"
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"
#include "runtime/FixedThreadPool.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptStarts.h"

namespace {

const std::string kThreads = "Scripts started too many threads (more than 64 at once)";

// What running `code` in `in` raised, "" when it ran to its end.
std::string hscriptErrorOf(quorvex::hscript::Interp& in, const std::string& code) {
    try {
        in.execute(rt::make<quorvex::hscript::Parser>()->parseString(code).get());
    } catch (const rt::Error& e) {
        return e.value().toString();
    }
    return "";
}

class ScriptStartsTest : public LuaGame {
protected:
    // The script log's lines of a call of `code` as a Lua hook.
    std::vector<std::string> luaLines(const std::string& code) {
        const auto script = source("luaDebugMode = true\nfunction go() " + code + " end");
        host->debugLines.clear();
        script->call("go");
        return logged();
    }
    // What an HScript run raised, "" when it ran to its end.
    static std::string hscriptError(const std::string& code) { return hscriptErrorOf(*rt::make<quorvex::hscript::Interp>(), code); }
    static bool endsWith(const std::vector<std::string>& lines, const std::string& error) {
        return !lines.empty() && lines.back().ends_with(error);
    }
};

TEST_F(ScriptStartsTest, ThreadPoolsPastTheBoundAreRefused) {
    EXPECT_EQ(hscriptError("var a = []; while (true) a.push(new sys.thread.FixedThreadPool(4));"), kThreads);
    EXPECT_EQ(rt::ScriptStarts::threads.live(), 0);
    // An idle pool shut down gives its threads back at once.
    EXPECT_EQ(hscriptError("var a = []; for (i in 0...100) { var p = new sys.thread.FixedThreadPool(8); p.shutdown(); a.push(p); }"), "");
    // The game's own pools are not the scripts'.
    const auto pool = rt::make<rt::FixedThreadPool>(8);
    EXPECT_EQ(rt::ScriptStarts::threads.live(), 0);
    const std::vector<std::string> lines =
        luaLines("for i = 1, 100 do createInstance('pool' .. i, 'sys.thread.FixedThreadPool', {4}) end");
    EXPECT_TRUE(endsWith(lines, kThreads)) << testing::PrintToString(lines);
    EXPECT_EQ(rt::ScriptStarts::threads.live(), 64);
}

// The game's pool shut down with scripts' work still to run keeps its threads working for them:
// they count until it is done, and the game's pools made during a script's call are refused past
// the bound, so that a script having the game start and shut down pools of long work cannot run
// without bound. What the game queues of its own counts nothing.
TEST_F(ScriptStartsTest, APoolShutDownCountsUntilItsWorkHasRun) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    AsScript script("queuer");
    const std::optional<rt::Error> refused = script.run([&] {
        for (int i = 0; i < 100; ++i) {
            const auto pool = rt::make<rt::FixedThreadPool>(8);
            pool->run([released] { released.wait(); });
            pool->run([] {});
            pool->shutdown();
        }
    });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->value().toString(), kThreads);
    EXPECT_EQ(rt::ScriptStarts::threads.live(), 64);
    EXPECT_EQ(hscriptError("var a = []; a.push(new sys.thread.FixedThreadPool(1));"), kThreads);
    {
        const auto pool = rt::make<rt::FixedThreadPool>(8);
        pool->run([released] { released.wait(); });
        pool->shutdown();
        EXPECT_EQ(rt::ScriptStarts::threads.live(), 64);
    }
    release.set_value();
    // The workers return at the machine's pace.
    for (int i = 0; i < 20000 && rt::ScriptStarts::threads.live() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(rt::ScriptStarts::threads.live(), 0);
}

// The threads of pools a call let go of end as the call returns, while the interpreter that made
// them lives on: in a list it dropped, in a list or an object that holds itself, or a list a
// variable kept from an earlier call that this one replaced by a list of a pool of its own.
TEST_F(ScriptStartsTest, ThePoolsACallLetGoOfEndAsItReturns) {
    const std::string pool = "new sys.thread.FixedThreadPool(4)";
    const struct {
        std::vector<std::string> calls;
        int32_t runningAfterLast;
    } cases[] = {
        {{"kept = [" + pool + ", " + pool + "]; kept = [];"}, 0},
        {{"kept = [" + pool + "]; kept.push(kept); kept = null;"}, 0},
        {{"kept = {pool: " + pool + "}; kept.self = kept; kept = null;"}, 0},
        {{"kept = [" + pool + "];", "kept = [" + pool + "];"}, 4},
    };
    for (const auto& c : cases) {
        const auto in = rt::make<quorvex::hscript::Interp>();
        for (const std::string& code : c.calls) in->execute(rt::make<quorvex::hscript::Parser>()->parseString(code).get());
        EXPECT_EQ(rt::ScriptStarts::threads.live(), c.runningAfterLast) << c.calls.back();
    }
    EXPECT_EQ(rt::ScriptStarts::threads.live(), 0);
}

}  // namespace

// A pool a call let go of in a cycle while starting nothing waits for a collection; a later start
// the bound would refuse because of it collects first, and goes ahead.
TEST(ScriptStartsDropped, APoolLetGoOfMakesRoomForTheNextStart) {
    const auto in = rt::make<quorvex::hscript::Interp>();
    const std::vector<std::string> calls = {"kept = [new sys.thread.FixedThreadPool(40)]; kept.push(kept);", "kept = null;",
                                            "other = new sys.thread.FixedThreadPool(40);"};
    for (const std::string& code : calls) EXPECT_EQ(hscriptErrorOf(*in, code), "") << code;
    EXPECT_EQ(rt::ScriptStarts::threads.live(), 40);
    EXPECT_EQ(hscriptErrorOf(*in, "more = new sys.thread.FixedThreadPool(40);"), kThreads);
}
