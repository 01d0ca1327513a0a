// A call into a script that runs past its time budget ends with a script error, whatever keeps it
// going (a loop of any kind, calls, a try that catches the error), on the register machine and on
// the tree walk alike; the next call starts a budget of its own. The clock is the test's: each
// reading moves it on by a second, so the budget is spent after a few checks of the step count.
#include "../BudgetClock.h"
#include "InterpFixture.h"

namespace hscript_test {
namespace {

class TreeWalkOnly final : public Interp {};

// Native work of a class's static and of an instance's method: it calls what it is given.
class LongWork final : public rt::Object {
    RT_CLASS(LongWork);
};

}  // namespace

RT_REFLECT(LongWork, "test.budget.LongWork", rt::Object) {
    r.construct([](rt::Args) { return rt::make<LongWork>(); });
    r.staticMethod("run", [](rt::Value work) { return rt::callValue(work); });
    r.method("run", [](LongWork*, rt::Value work) { return rt::callValue(work); });
}

namespace {

const char* const kEndless[] = {
    "while (true) {}",
    "var n = 0; while (n >= 0) n = n * 1;",
    "do {} while (true);",
    "var i = 0; do { i++; continue; } while (true);",
    "while (true) { if (false) break; continue; }",
    "var s = 0; for (i in 0...2147483647) s += i;",
    "for (i in 0...2147483647) {}",
    "for (i in 0...2147483647) { var t = i; }",
    "var a = [1]; for (x in a) { var t = x; a.push(t); }",
    "var i = 0; while (i >= 0) { var t = i; i = t * 1; }",
    "var a = [1]; for (x in a) a.push(x);",
    "var it = {hasNext: function() return true, next: function() return 1}; for (x in it) {}",
    "function f() {} while (true) f();",
    "function f(n) { if (n > 0) { f(n - 1); f(n - 1); } } f(60);",
    "function f(n) { var a = [n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n]; if (n > 0) { f(n - 1); f(n - 1); } } f(60);",
    "while (true) try { while (true) {} } catch (e:Dynamic) {}",
    "function g(n) { try { while (true) {} } catch (e:Dynamic) { g(n); } } g(0);",
    "function f() { var i = 0; while (true) i++; } while (true) try { f(); } catch (e:Dynamic) {}",
    "function f(n) { try { return f(n + 1); } catch (e:Dynamic) { return f(n); } } f(0);",
};

class EndlessScript : public testing::TestWithParam<const char*> {};

TEST_P(EndlessScript, EndsWithTheBudgetsErrorAndTheNextRunWorks) {
    for (const rt::Ref<Interp>& in : {rt::make<Interp>(), rt::Ref<Interp>(rt::make<TreeWalkOnly>())}) {
        const BudgetClock clock(1000);
        EXPECT_EQ(failure(GetParam(), false, in.get()), "Script call took too long (more than 5 s)") << GetParam();
        EXPECT_EQ(shown(run("var s = 0; for (i in 0...10) s += i; s", in.get())), "Int:45");
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, EndlessScript, testing::ValuesIn(kEndless));

// A loop of few steps around a native call (a built-in method, a host function, a registered
// class made or called) looks at the budget after each call, not only every thousand steps: with
// a millisecond a look, the run ends within a few thousand passes.
TEST(CallBudget, EveryNativeCallLooksAtTheBudget) {
    const char* const calls[] = {"'ab'.charAt(0)", "[1, 2].join(',')", "native(1)", "new quorvex.hscript.Parser()",
                                 "parser.parseString('1')", "Math.floor(1.5)", "Std.int(n * 0.5)"};
    const BudgetClock clock(1);
    for (const char* call : calls) {
        auto in = rt::make<Interp>();
        in->variables->set("n", rt::Value(0));
        in->variables->set("native", rt::Value(rt::makeFunction("native", 1, [](std::span<const rt::Value> a) { return a[0]; })));
        in->variables->set("parser", rt::Value(rt::make<Parser>()));
        in->variables->set("Math", rt::Value(rt::ClassInfo::byName("Math")));
        in->variables->set("Std", rt::Value(rt::ClassInfo::byName("Std")));
        EXPECT_EQ(failure(std::string("while (true) { n++; ") + call + "; }", false, in.get()),
                  "Script call took too long (more than 5 s)")
            << call;
        EXPECT_LE(in->variables->get("n").toFloat(), 10000) << call;
    }
}

// A native call that runs past the budget by itself ends the run as it returns, whatever it is
// (a host function, a class's static, an instance's method), however few calls came before it.
TEST(CallBudget, ALongNativeCallEndsTheRunAsItReturns) {
    BudgetClock clock(1);
    const rt::Value slow(rt::makeFunction("slow", 0, [&clock](std::span<const rt::Value>) {
        clock.advance(6000);
        return rt::Value();
    }));
    const char* const calls[] = {"slow()", "LongWork.run(slow)", "work.run(slow)"};
    for (const char* call : calls) {
        auto in = rt::make<Interp>();
        in->variables->set("n", rt::Value(0));
        in->variables->set("slow", slow);
        in->variables->set("LongWork", rt::Value(rt::ClassInfo::byName("test.budget.LongWork")));
        in->variables->set("work", rt::Value(rt::make<LongWork>()));
        EXPECT_EQ(failure(std::string("while (true) { n++; ") + call + "; }", false, in.get()),
                  "Script call took too long (more than 5 s)")
            << call;
        EXPECT_EQ(shown(in->variables->get("n")), "Int:1") << call;
    }
}

// Quick native work on the machine's clock reads it only now and then; a call begun after it
// still reads the clock at its first native call, so a clock set in between (here one whose each
// reading moves six seconds on) ends the run there, on both interpreters.
TEST(CallBudget, ACallBegunAfterQuickWorkReadsTheClockAtItsFirstNativeCall) {
    const char* const calls[] = {"Math.floor(1.5)", "Std.int(1.5)", "'ab'.charAt(0)", "native(1)"};
    for (const char* call : calls) {
        for (const rt::Ref<Interp>& in : {rt::make<Interp>(), rt::Ref<Interp>(rt::make<TreeWalkOnly>())}) {
            in->variables->set("native", rt::Value(rt::makeFunction("native", 1, [](std::span<const rt::Value> a) { return a[0]; })));
            in->variables->set("Math", rt::Value(rt::ClassInfo::byName("Math")));
            in->variables->set("Std", rt::Value(rt::ClassInfo::byName("Std")));
            const std::string script = std::string("var k = 0; for (i in 0...3) k += i; ") + call + "; n = 1;";
            EXPECT_EQ(shown(run(script + " n", in.get())), "Int:1") << call;
            const BudgetClock clock(6000);
            in->variables->set("n", rt::Value(0));
            EXPECT_EQ(failure(script, false, in.get()), "Script call took too long (more than 5 s)") << call;
            EXPECT_EQ(shown(in->variables->get("n")), "Int:0") << call;
        }
    }
}

TEST(CallBudget, IsSettableAndOffWhenNotPositive) {
    auto in = rt::make<Interp>();
    const BudgetClock clock(1000);
    struct Restore {
        ~Restore() { rt::ScriptBudget::seconds = 5; }
    } restore;
    rt::ScriptBudget::seconds = 0.5;
    EXPECT_EQ(failure("while (true) {}", false, in.get()), "Script call took too long (more than 0.5 s)");
    // Without a budget a long run goes to its end, however far the clock moves.
    rt::ScriptBudget::seconds = 0;
    EXPECT_EQ(shown(run("var s = 0; for (i in 0...100000) s += 1; s", in.get())), "Float:100000");
    // A run shorter than the budget ends as it would without one.
    rt::ScriptBudget::seconds = 1e6;
    EXPECT_EQ(shown(run("var n = 0; while (n < 100000) n++; n", in.get())), "Float:100000");
}

}  // namespace
}  // namespace hscript_test
