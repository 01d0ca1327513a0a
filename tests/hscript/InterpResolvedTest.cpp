// The interpreter runs a resolved form of each tree, made once and kept; these are the rules it
// must keep from evaluating the tree itself.
#include <string>

#include "InterpFixture.h"

namespace hscript_test {
namespace {

// A tree run again after the operator table or the tree itself changed sees the change.
TEST(ResolvedForm, ARunTreeFollowsLaterChangesToTheTableAndTheTree) {
    auto in = rt::make<Interp>();
    const ExprRef sum = parse("var a = 2; a + 3");
    EXPECT_EQ(shown(in->execute(sum.get())), "Int:5");
    in->binops->set("+", rt::Value(rt::makeFunction("plus", 2, [](std::span<const rt::Value>) { return rt::Value("own"); })));
    EXPECT_EQ(shown(in->execute(sum.get())), "String:own");
    in->binops->remove("+");
    try {
        in->execute(sum.get());
        ADD_FAILURE() << "nothing raised";
    } catch (const rt::Error& e) {
        EXPECT_EQ(Printer::errorToString(e.value().as<Error>(), false), "Invalid operator: +");
    }
    // The same entry moved to another place of the table, and under another text.
    in->initOps();
    in->binops->set("-", in->binops->get("+"));
    in->binops->remove("*");
    EXPECT_EQ(shown(in->execute(sum.get())), "Int:5");
    EXPECT_EQ(shown(run("7 - 2", in.get())), "Int:9");

    // A node rewritten by name after it ran.
    const ExprRef tree = parse("[1, 2]");
    EXPECT_EQ(shown(in->execute(tree.get())), "Array:[1,2]");
    const Expr* first = rt::deref(argArray(*tree->e, 0)).items[0].as<Expr>();
    rt::setProperty(rt::Value(first), "e", rt::Value(parse("'x'")->e));
    EXPECT_EQ(shown(in->execute(tree.get())), "Array:[x,2]");
    rt::setProperty(rt::Value(tree), "e", rt::Value(parse("40 + 2")->e));
    EXPECT_EQ(shown(in->execute(tree.get())), "Int:42");
}

class Evaluations : public testing::TestWithParam<EvalCase> {};

TEST_P(Evaluations, OfTheResolvedForm) { EXPECT_EQ(shown(run(GetParam().text)), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(ControlFlowThroughStatements, Evaluations, testing::Values(
    EvalCase{"function f(n) { for (i in 0...10) { while (true) { if (i == n) return i * 2; break; } } return -1; }; [f(3), f(20)]",
             "Array:[6,-1]"},
    EvalCase{"function f(x) { switch (x) { case 1: return 'one'; default: { if (x > 5) return 'big'; } } return 'other'; };"
             " [f(1), f(9), f(2)]",
             "Array:[one,big,other]"},
    EvalCase{"var n = 0; for (i in 0...5) { try { if (i == 3) break; n += i; } catch (e:Dynamic) n = -100; } n", "Int:3"},
    EvalCase{"var n = 0; do { n++; if (n < 3) continue; break; } while (true); n", "Int:3"},
    // A return inside an operand still leaves the function.
    EvalCase{"function f() { var a = 1 + (if (true) return 5 else 2); return a; } f()", "Int:5"},
    EvalCase{"var n = 0; while (n < 10) { n = n + (if (n >= 4) break else 1); } n", "Int:4"},
    // A block left by continue keeps its declarations until the loop ends, as when it throws.
    EvalCase{"var r = null; for (i in 0...2) { if (i == 1) r = y; var y = i + 5; continue; } r", "Int:5"},
    EvalCase{"function f() { for (i in 0...2) { var y = i; continue; } return y; } try f() catch (e:Dynamic) 'gone'",
             "String:gone"}));

INSTANTIATE_TEST_SUITE_P(LocalRecords, Evaluations, testing::Values(
    // Each pass of a loop has its own record, which a function value made in it keeps.
    EvalCase{"var fs = []; for (i in 0...3) fs.push(function() return i); [fs[0](), fs[1](), fs[2]()]",
             "Array:[0,1,2]"},
    EvalCase{"function mk(v) return function() return v; var a = mk(1); var b = mk(2); [a(), b()]", "Array:[1,2]"},
    // Calls reuse the slots of earlier calls, never a record a function value still holds.
    EvalCase{"function f(n) { if (n == 0) return []; var r = f(n - 1); r.push(function() return n); return r; }"
             " var fs = f(3); f(2); [fs[0](), fs[1](), fs[2]()]",
             "Array:[1,2,3]"},
    EvalCase{"function two(a, b) return a - b; function one(a) return a; function none() return 0;"
             " [two(5, 1), one(7), none(), two(3, 2), one(9)]",
             "Array:[4,7,0,1,9]"},
    EvalCase{"function f(a, a) return a; f(1, 2)", "Int:2"},
    // Compound assignments on names: numbers, text, globals and constants alike.
    EvalCase{"var s = 0; var k = 2; for (i in 0...4) { s += i; s *= k; } s", "Int:22"},
    EvalCase{"var s = 'a'; var n = 1; s += n; s += 2; s", "String:a12"},
    EvalCase{"g = 5; var x = 1; x += g; x -= 0.5; x", "Float:5.5"},
    EvalCase{"var x = null; x += 1; x", "String:null1"},
    EvalCase{"var x = 254; x += 1; var y = 255; y += 1; [x, y]", "Array:[255,256]"}));

// A record the script holds through the interpreter is never reused for another variable.
TEST(ResolvedForm, RecordsHeldByAScriptAreNotReused) {
    auto in = rt::make<Interp>();
    in->setVar("self", rt::Value(in));
    EXPECT_EQ(shown(run("var kept = null; for (i in 0...3) { if (i == 0) kept = self.locals['i']; } "
                        "var other = 7; kept.r",
                        in.get())),
              "Int:0");
    EXPECT_EQ(shown(run("function f(x) return self.locals['x']; var a = f(1); var b = f(2); [a.r, b.r]", in.get())),
              "Array:[1,2]");
    in->resetVariables();
}

// A function value of another interpreter called from a script runs on its own interpreter.
TEST(ResolvedForm, AFunctionOfAnotherInterpreterRunsThere) {
    auto mine = rt::make<Interp>();
    auto other = rt::make<Interp>();
    run("function twice(x) { calls = calls + 1; return x * 2; }", other.get());
    other->setVar("calls", rt::Value(0));
    mine->setVar("twice", other->variables->get("twice"));
    EXPECT_EQ(shown(run("twice(21)", mine.get())), "Int:42");
    EXPECT_EQ(shown(other->variables->get("calls")), "Int:1");
    EXPECT_FALSE(mine->variables->exists("calls"));
}

// Errors raised inside resolved code carry the position of the node entered last.
TEST(ResolvedForm, ErrorsArePositionedAtTheLastNodeEntered) {
    auto in = rt::make<Interp>();
    const auto tree = scriptParser()->parseString("var a = 1;\nfor (i in 0...3) {\n  a += missing;\n}", "p.hx");
    try {
        in->execute(tree.get());
        ADD_FAILURE() << "nothing raised";
    } catch (const rt::Error& e) {
        const Error* err = e.value().as<Error>();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(Printer::errorToString(err), "p.hx:3: Unknown variable: missing");
        EXPECT_EQ(err->pmin, 37);
    }
    LogCapture warned(quorvex::rune::Rune::warn());
    run("final k = 1;\nvar j = 2;\nk += j;", in.get());
    EXPECT_EQ(warned.lines, (std::vector<std::string>{"hscript:3: Cannot reassign final, for constant expression -> k @ hscript:3"}));
}

// Trees nested deeper than the resolver goes at once still run, and the nesting limit holds.
TEST(ResolvedForm, DeepTreesRunAndKeepTheNestingLimit) {
    auto nested = [](int depth, const std::string& inner) {
        return std::string(static_cast<size_t>(depth), '(') + inner + std::string(static_cast<size_t>(depth), ')');
    };
    EXPECT_EQ(shown(run(nested(600, "1 + 2"))), "Int:3");
    EXPECT_EQ(shown(run("var n = 0; while (true) { n++; " + nested(600, "if (n == 3) break") + "; } n")), "Int:3");
    EXPECT_EQ(shown(run("var x = 1; " + nested(600, "x += 4") + "; x")), "Int:5");
    EXPECT_EQ(failure("function f(n) return n == 0 ? 0 : 1 + f(n - 1); " + nested(400, "f(2000)")),
              "Script nesting too deep (stack overflow)");
}

// An interpreter that answers names itself is asked for every name, also in compound steps.
class MagicInterp : public Interp {
public:
    rt::Value resolve(rt::Name id) override { return id.str() == "magic" ? rt::Value(40) : Interp::resolve(id); }
};

TEST(ResolvedForm, AReplacedResolveIsAskedForEveryName) {
    auto in = rt::make<MagicInterp>();
    EXPECT_EQ(shown(run("var x = 1; for (i in 0...2) x += magic; x + magic", in.get())), "Int:121");
}

}  // namespace
}  // namespace hscript_test
