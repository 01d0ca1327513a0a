/*
 * Takes scripts from creation to destruction and checks the registry of named scripts, access to
 * their variables and functions, and what is logged when a call fails. With autoRun on, a script
 * runs and is registered as it is created; otherwise both wait for execute. Once destroyed it has
 * no interpreter: get, set, exists and call log a message and give a fallback answer, while
 * execute raises. The registry is shared by all scripts, so the fixture empties it around each
 * test.
 */
#include "../BudgetClock.h"
#include "InterpFixture.h"

#include "quorvex/rune/Rune.h"
#include "runtime/Weak.h"

namespace hscript_test {
namespace {

using quorvex::rune::Rune;
using quorvex::rune::RuneConfig;

// Each test starts and ends with an empty registry.
class RuneScripts : public ::testing::Test {
protected:
    void SetUp() override { Rune::destroyAll(); }
    void TearDown() override { Rune::destroyAll(); }

    // With autoRun false, create leaves the script unrun, so a test can set variables that its
    // code needs before the first execute.
    static rt::Value config(const std::string& name, bool autoRun = true) {
        return rt::Value(rt::make<RuneConfig>(name, rt::Value(autoRun)));
    }
};

// A name is chosen at creation against the registry as it stands then. "N" is taken after the
// first script and "N_1" after the second, so both the waiting script and the one after it get
// "N_2".
TEST_F(RuneScripts, NamesAreMadeUniqueAmongScriptsThatRan) {
    auto a = Rune::create("1", config("N"));
    auto b = Rune::create("2", config("N"));
    auto waiting = Rune::create("3", config("N", false));
    auto c = Rune::create("4", config("N"));
    EXPECT_EQ(a->get_name(), "N");
    EXPECT_EQ(b->get_name(), "N_1");
    // Not run, so not registered: the next script takes the same name.
    EXPECT_EQ(waiting->get_name(), "N_2");
    EXPECT_EQ(c->get_name(), "N_2");
    EXPECT_EQ(Rune::instances()->size(), 3u);
    // Running registers the waiting script under the name it already holds, which replaces the
    // entry of the script that took "N_2" in the meantime.
    waiting->execute();
    EXPECT_EQ(Rune::instances()->get("N_2").rawObject(), waiting.get());
    // Destroying the script that lost its entry removes the entry of the one that took it.
    c->destroy();
    EXPECT_FALSE(Rune::instances()->exists("N_2"));
    Rune::destroyAll();
    EXPECT_EQ(Rune::instances()->size(), 0u);
    // The handle still keeps the script object itself alive, but destroyAll has taken its
    // interpreter.
    EXPECT_FALSE(a->interp);
}

// A script whose configuration a script took away or renamed after it ran is still unlisted, and
// so let go of, when destroyed.
TEST_F(RuneScripts, ADestroyedScriptIsUnlistedWhateverBecameOfItsConfiguration) {
    for (const bool takenAway : {true, false}) {
        // A weak handle does not keep the script alive, so it can show after the inner block
        // whether anything else still does.
        rt::Weak<Rune> gone;
        {
            const auto s = Rune::create("1", config("Gone"));
            gone = s.get();
            ASSERT_EQ(Rune::instances()->get("Gone").rawObject(), s.get());
            // Assigns null through the property name, as a script would, so destroy can no longer
            // learn the registered name from the configuration.
            if (takenAway) rt::setProperty(rt::Value(s), rt::Name("config"), rt::Value());
            else s->config->name = "Renamed";
            s->destroy();
        }
        EXPECT_FALSE(Rune::instances()->exists("Gone")) << (takenAway ? "taken away" : "renamed");
        EXPECT_FALSE(gone.get()) << (takenAway ? "taken away" : "renamed");
    }
}

TEST_F(RuneScripts, VariablesAreReadWrittenAndTested) {
    auto s = Rune::create("var kept = 1; function twice(x) return x * 2;", config("vars"));
    s->set("level", rt::Value(3));
    // A false third argument means an existing variable is left alone: "level" stays 3, while
    // "fresh" does not exist yet and becomes 5.
    s->set("level", rt::Value(4), false);
    s->set("fresh", rt::Value(5), false);
    EXPECT_EQ(shown(s->get("level")), "Int:3");
    EXPECT_EQ(shown(s->get("fresh")), "Int:5");
    EXPECT_EQ(shown(s->get("absent")), "null");
    EXPECT_TRUE(s->exists("twice"));
    EXPECT_FALSE(s->exists("kept"));  // a top-level var is a local of the run
    auto args = rt::make<rt::Array>();
    args->push(rt::Value(21));
    // Arguments travel as one script array, and the result comes back in a record; 21 doubled
    // gives 42.
    EXPECT_EQ(shown(s->call("twice", rt::Value(args))->returnValue), "Int:42");
    EXPECT_TRUE(s->exists("trace") && s->exists("Std") && s->exists("Math") && s->exists("StringTools"));
}

TEST_F(RuneScripts, FailingCallsAreReportedAndAnswerNull) {
    LogCapture errors(Rune::error());
    auto s = Rune::create(
        "var n = 3;"
        "function bad() return missing + 1;"
        "function throws() throw 'boom';"
        "function deep(i) return deep(i + 1);"
        "function noArgs() return 'ran';",
        config("hooks"));
    s->set("number", rt::Value(3));
    // The variable exists but holds an Int. No script code runs, so the message carries line -1.
    EXPECT_EQ(s->call("number"), nullptr);
    EXPECT_EQ(s->call("bad"), nullptr);
    EXPECT_EQ(s->call("throws"), nullptr);
    // The recursion has no end of its own; the nesting limit turns it into a script error that is
    // logged like the others.
    EXPECT_EQ(s->call("deep", rt::Value(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(0)}))), nullptr);
    ASSERT_EQ(errors.lines.size(), 4u);
    EXPECT_EQ(errors.lines[0], "Tried to call a non-function, for \"number\" @ hooks:-1");
    EXPECT_EQ(errors.lines[1], "Unknown variable: missing @ hooks:1");
    EXPECT_EQ(errors.lines[2], "boom @ hooks:1");
    EXPECT_EQ(errors.lines[3].rfind("Script nesting too deep", 0), 0u);
    // The script goes on working after its failures.
    EXPECT_EQ(shown(s->call("noArgs")->returnValue), "String:ran");
}

// A call past the time budget ends with the budget's error and stops the script: the game
// calls none of its functions again, and the log says so once. Other scripts go on.
TEST_F(RuneScripts, ACallPastItsTimeBudgetEndsWithAnErrorAndStopsTheScript) {
    // "spin" loops directly, while "nested" reaches the same loop through the host function "run",
    // which hands the error on. Both must end alike.
    for (const char* hook : {"spin", "nested"}) {
        LogCapture errors(Rune::error());
        auto s = Rune::create(
            "function spin() {\n  var n = 0;\n  while (true) n++;\n}\n"
            "function nested() return run(spin);\n"
            "function ok(x) return x + 1;",
            config(std::string("hooks_") + hook));
        ASSERT_TRUE(s->interp);
        // The error passes through a host function between the call and the loop.
        s->set("run", rt::Value(rt::makeFunction("run", 1, [](std::span<const rt::Value> a) { return rt::callValue(a[0]); })));
        {
            // The clock lives just for this block, so the calls further down are made without it.
            const BudgetClock clock(1000);
            EXPECT_EQ(s->call(hook), nullptr);
        }
        const std::string name = std::string("hooks_") + hook;
        EXPECT_EQ(errors.lines, (std::vector<std::string>{name + " stopped: spin ran out of time (more than 5 s) @ " + name + ":-1",
                                                          "Script call took too long (more than 5 s) @ " + name + ":3"}));
        EXPECT_TRUE(s->ended());
        EXPECT_EQ(s->call("ok", rt::Value(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(1)}))), nullptr);
        // Still the two lines from before: a call to a stopped script answers null without logging
        // again.
        EXPECT_EQ(errors.lines.size(), 2u);
    }
    auto other = Rune::create("function ok(x) return x + 1;", config("other"));
    const auto ok = other->call("ok", rt::Value(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(1)})));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(shown(ok->returnValue), "Int:2");
}

TEST_F(RuneScripts, ADestroyedScriptAnswersWithFailureMessages) {
    LogCapture fatal(Rune::fatal());
    LogCapture traced(rt::Log::trace());
    auto s = Rune::create("function f() return 1;", config("gone"));
    s->destroy();
    // The fallback of get is false, not null, so it differs from the answer for an absent variable
    // in a live script. Messages from get and set go to the fatal channel, those from exists and
    // call to trace.
    EXPECT_EQ(shown(s->get("f")), "Bool:false");
    s->set("f", rt::Value(1));
    EXPECT_FALSE(s->exists("f"));
    EXPECT_EQ(s->call("f"), nullptr);
    EXPECT_EQ(fatal.lines, (std::vector<std::string>{
        "[Rune:get()]: Careful, the interpreter hasn't been initialized, when trying to get variable \"f\", returning false... @ quorvex/rune/Rune:316",
        "[Rune:set()]: Careful, the interpreter hasn't been initialized, when trying to set variable \"f\" so variables cannot be set. @ quorvex/rune/Rune:330"}));
    EXPECT_EQ(traced.lines, (std::vector<std::string>{
        "[Rune:exists()]: Careful, the interpreter hasn't been initialized, returning false... @ quorvex/rune/Rune:388",
        "[Rune:call()]: Careful, the interpreter hasn't been initialized, so functions cannot be called. @ quorvex/rune/Rune:347"}));
    try {
        s->execute();
        FAIL() << "a destroyed script ran";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.value().toString(), "Attempt to run script failed, script is probably destroyed.");
    }
}

// A destroyed script's own interpreter lets go of what the script kept in it, which may hold the
// interpreter or the script itself: both are freed once let go.
TEST_F(RuneScripts, ADestroyedScriptsInterpreterLetsGoOfWhatItKept) {
    for (const bool holdsTheScript : {false, true}) {
        SCOPED_TRACE(holdsTheScript ? "the script" : "its interpreter");
        auto s = Rune::create("1", config("kept"));
        const rt::Weak<rt::Object> script(s.get()), interp(s->interp.get());
        // This closes a ring: the script holds its interpreter, whose variables hold the
        // interpreter or the script. With counted references neither would be freed unless destroy
        // empties those variables.
        s->set("kept", holdsTheScript ? rt::Value(s) : rt::Value(s->interp));
        s->destroy();
        // Drops the test's own reference; the weak handles taken earlier then show whether the
        // ring was broken.
        s = nullptr;
        EXPECT_FALSE(script.get());
        EXPECT_FALSE(interp.get());
    }
}

TEST_F(RuneScripts, ExecuteRunsTheHeldTreeAgainUntilReparsed) {
    auto s = Rune::create("count = count + 1; count", config("again", false));
    s->set("count", rt::Value(0));
    s->execute();
    // New text alone changes nothing, because execute runs the tree it already holds: count goes
    // from 1 to 2. After parse(true) the new text is used, and 2 plus 10 gives 12.
    s->scriptCode = "count = count + 10; count";
    EXPECT_EQ(shown(s->execute()), "Int:2");
    s->parse(true);
    EXPECT_EQ(shown(s->execute()), "Int:12");
    auto pkg = Rune::create("package a.b; 1", config("pkg"));
    EXPECT_EQ(shown(pkg->config->packageName), "String:a.b");
}

TEST_F(RuneScripts, ScriptsReachTheClassByName) {
    auto s = Rune::create(
        "import quorvex.rune.Rune; var inner = new Rune('function f() return 7;', {name: 'inner'});"
        "[inner.name, inner.call('f').returnValue, Rune.instances.exists('inner')]",
        config("outer"));
    // The outer script runs twice, once at creation and once here. The first run's script still
    // holds "inner" in the registry, so the second is named "inner_1" and the lookup of "inner"
    // finds the first.
    EXPECT_EQ(shown(s->execute()), "Array:[inner_1,7,true]");
}

TEST_F(RuneScripts, TraceSendsItsExtraArgumentsAsCustomParams) {
    LogCapture printed(Rune::print());
    Rune::create("trace('a', 'b', 3); trace('alone');", config("tr"));
    // The first argument of trace is the message and the rest follow it in brackets; with a single
    // argument no brackets appear.
    EXPECT_EQ(printed.lines, (std::vector<std::string>{"a @ tr:1 [b,3]", "alone @ tr:1"}));
}

}  // namespace
}  // namespace hscript_test
