#include "../runtime/ErrorOf.h"
#include "InterpFixture.h"

namespace hscript_test {
namespace {

TEST(InterpState, PredefinedNamesAndReset) {
    auto in = rt::make<Interp>();
    EXPECT_EQ(shown(run("[null, true, false]", in.get())), "Array:[null,true,false]");
    EXPECT_EQ(rt::Value(in->variables).toString().find("trace") != std::string::npos, true);
    EXPECT_EQ(failure("print", false, in.get()), "Unknown variable: print");

    run("g = 1; function f() return 2;", in.get());
    EXPECT_EQ(shown(run("g + f()", in.get())), "Int:3");  // globals outlive a run
    in->resetVariables();
    EXPECT_EQ(failure("g", false, in.get()), "Unknown variable: g");
    EXPECT_EQ(shown(run("1 + 1", in.get())), "Int:2");  // the operator table stays
}

// The tables the interpreter reads wherever it runs cannot be taken away by name; a map put in
// their place serves.
TEST(InterpState, ItsGlobalsAndImportsCannotBeNull) {
    auto in = rt::make<Interp>();
    const rt::Value self(in);
    for (const char* table : {"variables", "imports"}) {
        EXPECT_NE(rt::test::errorOf([&] { rt::setField(self, table, rt::Value()); }), "") << table;
        EXPECT_EQ(shown(run("1 + 1", in.get())), "Int:2") << table;
    }
    rt::setField(self, "imports", rt::Value(rt::make<rt::StringMap>()));
    EXPECT_EQ(shown(run("[null, true]", in.get())), "Array:[null,true]");
}

TEST(InterpState, TopLevelReturnAndItsValue) {
    auto in = rt::make<Interp>();
    EXPECT_EQ(shown(run("return 5; 6", in.get())), "Int:5");
    EXPECT_EQ(shown(in->returnValue), "null");
    EXPECT_EQ(shown(run("if (true) { return 'inner'; } 'after'", in.get())), "String:inner");
    EXPECT_EQ(shown(in->returnValue), "null");
}

TEST(InterpState, TracePassesTextPositionAndExtraArguments) {
    LogCapture traced(rt::Log::trace());
    auto in = rt::make<Interp>();
    in->execute(scriptParser()->parseString("\n\ntrace('a', 1, 2);\ntrace('b');\ntrace();", "mod.hx").get());
    EXPECT_EQ(traced.lines, (std::vector<std::string>{"a @ mod.hx:3 [1,2]", "b @ mod.hx:4", "null @ mod.hx:5"}));
}

TEST(InterpState, PositionsOfAFreshInterpreterAndOfTheLastExpression) {
    auto in = rt::make<Interp>();
    EXPECT_EQ(rt::Value(in->posInfos()).toString(), "{ fileName : hscript, lineNumber : 0 }");
    in->execute(scriptParser()->parseString("1;\n2;", "x.hx").get());
    EXPECT_EQ(rt::Value(in->posInfos()).toString(), "{ fileName : x.hx, lineNumber : 2 }");
}

TEST(InterpState, ErrorsAreFormattedWithTheirOriginAndLine) {
    auto in = rt::make<Interp>();
    const auto tree = scriptParser()->parseString("var a = 1;\n\nvar b = a + missing;", "level.hx");
    try {
        in->execute(tree.get());
        FAIL() << "nothing raised";
    } catch (const rt::Error& e) {
        const Error* err = e.value().as<Error>();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(Printer::errorToString(err), "level.hx:3: Unknown variable: missing");
        EXPECT_EQ(err->pmin, 24);
        EXPECT_EQ(err->pmax, 30);
    }
}

TEST(InterpState, WarningsGoToTheFrontEndLogAndEvaluationGoesOn) {
    LogCapture warned(quorvex::rune::Rune::warn());
    auto in = rt::make<Interp>();
    EXPECT_EQ(shown(run("final k = 1; k = 2; k += 1; k", in.get())), "Int:1");
    EXPECT_EQ(warned.lines, (std::vector<std::string>{
                                "hscript:1: Cannot reassign final, for constant expression -> k @ hscript:1",
                                "hscript:1: Cannot reassign final, for constant expression -> k @ hscript:1"}));
    in->showPosOnLog = false;
    run("final k = 1; k = 2;", in.get());
    EXPECT_EQ(warned.lines.back(), "Cannot reassign final, for constant expression -> k @ hscript:1");
}

TEST(InterpState, RunawayRecursionIsAScriptErrorNotACrash) {
    auto in = rt::make<Interp>();
    EXPECT_EQ(failure("function f(n) return f(n + 1); f(0)", false, in.get()), "Script nesting too deep (stack overflow)");
    // The interpreter stays usable, and a try catches the failure like any other.
    EXPECT_EQ(shown(run("function f(n) return f(n + 1); try f(0) catch (e:Dynamic) 'caught'", in.get())), "String:caught");
    EXPECT_EQ(shown(run("function d(n) return n == 0 ? 0 : 1 + d(n - 1); d(200)", in.get())), "Int:200");
}

// Sets a flag when freed.
class Probe : public rt::Object {
public:
    explicit Probe(bool& freed) : freed_(freed) {}
    ~Probe() override { freed_ = true; }

private:
    bool& freed_;
};

// A local function holds the locals it captured, its own among them: the loop is broken when
// the interpreter goes, and what the function captured is freed.
TEST(InterpState, LocalFunctionsAreFreedWithTheirInterpreter) {
    bool freed = false;
    {
        auto in = rt::make<Interp>();
        in->setVar("probe", rt::Value(rt::make<Probe>(freed)));
        run("function outer() { var p = probe; function inner() { inner; return p; } return inner; }\n"
            "var kept = outer(); probe = null; kept();",
            in.get());
    }
    EXPECT_TRUE(freed);
}

// Containers that hold themselves, directly or through each other, are freed with the
// interpreter that made them, wherever the script left them.
TEST(InterpState, CyclesOfTheScriptsContainersAreFreedWithItsInterpreter) {
    const char* scripts[] = {
        "var a = []; a.push(a);",
        "var m = ['me' => null]; m['me'] = m;",
        "var m = [1 => null]; m[1] = m;",
        "var k = {}; var m = [k => null]; m[k] = m; k.m = m;",
        "var o = {}; var l = [o]; o.list = l;",
        "{ var a = [0]; a[0] = a; } var b = 1;",
        "function f() { var a = [[], {}]; a[0].push(a); a[1].up = a; } f(); f();",
        "var a = []; a.push(function() return a);",
        "g = {}; g.self = g;",
        "var a = []; a.push(a); throw 'gone';",
    };
    for (const char* text : scripts) {
        const int64_t before = rt::Object::liveCount();
        {
            auto in = rt::make<Interp>();
            try {
                run(text, in.get());
            } catch (const rt::Error&) {
            }
        }
        EXPECT_EQ(rt::Object::liveCount(), before) << text;
    }
}

// Cycles are freed as a running script keeps making them, not only at its end: cycles alone, and
// held by containers that nothing else holds (freed first, as no part of a cycle).
TEST(InterpState, CyclesAreFreedWhileTheScriptRuns) {
    for (const char* text : {"for (i in 0...50000) { var a = [{}]; a[0].back = a; }",
                             "for (i in 0...50000) { var a = [{}]; a[0].back = a; var held = [[a], {a: a}]; }"}) {
        auto in = rt::make<Interp>();
        const int64_t before = rt::Object::liveCount();
        run(text, in.get());
        EXPECT_LT(rt::Object::liveCount() - before, 20000) << text;
    }
}

// A container held outside the script (by the game, another interpreter, or as the value the
// script gave back) outlives the script with all it holds, cycles included.
TEST(InterpState, ContainersHeldOutsideOutliveTheScript) {
    auto given = rt::make<rt::Array>();
    auto other = rt::make<Interp>();
    rt::Value result;
    {
        auto in = rt::make<Interp>();
        in->setVar("given", rt::Value(given));
        in->setVar("other", rt::Value(other->variables));
        result = run("var a = [{}]; a[0].back = a; given.push(a);\n"
                     "var m = ['x' => null]; m['x'] = m; other['kept'] = m;\n"
                     "var r = []; r.push(r); r",
                     in.get());
    }
    const rt::Array* a = given->get(0).asArray();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(rt::getField(a->get(0), "back").asArray(), a);
    EXPECT_EQ(shown(run("var m = kept; m['x'] == m", other.get())), "Bool:true");
    EXPECT_EQ(result.asArray()->get(0).asArray(), result.asArray());
    // Held outside, the cycles are the holder's to break.
    given->items[0].asArray()->items.clear();
    other->variables->get("kept").asStringMap()->clear();
    result.asArray()->items.clear();
}

// A function value the script gave back outlives its interpreter as an ended function: calling it
// does nothing, and letting go of it, or of others of its interpreter, touches nothing of it. Those
// that a cycle kept are freed with the interpreter.
TEST(InterpState, ItsFunctionsOutliveItAsEnded) {
    const char* const scripts[] = {
        "function() return 1",
        "var k = 2; var f = function(d) { k += d; return k; }; f(1); f",
        "function mk(a) { function down(x) return x < 1 ? a : down(x - 1); return down; } var keep = [for (i in 0...3) mk(i)]; keep[1]",
        "function mk(a) { function one() return a; return one; } var others = [for (i in 0...3) mk(i)]; mk(7)",
    };
    for (const char* script : scripts) {
        const int64_t before = rt::Object::liveCount();
        rt::Value f;
        {
            auto in = rt::make<Interp>();
            f = run(script, in.get());
        }
        ASSERT_NE(f.asFunction(), nullptr) << script;
        EXPECT_TRUE(f.asFunction()->ended()) << script;
        EXPECT_TRUE(rt::callValue(f, rt::Value(1)).isNull()) << script;
        f = rt::Value();
        EXPECT_EQ(rt::Object::liveCount(), before) << script;
    }
}

TEST(InterpState, ReachableByName) {
    auto in = rt::make<Interp>();
    const rt::Value v(in);
    EXPECT_EQ(rt::fieldNames(v), (std::vector<std::string>{"variables", "imports", "locals", "binops", "depth", "inTry",
                                                           "declared", "returnValue", "curExpr", "showPosOnLog",
                                                           "usings"}));
    EXPECT_EQ(shown(rt::callMethod(v, "execute", {{rt::Value(parse("1 + 2"))}})), "Int:3");
    EXPECT_EQ(shown(rt::callMethod(v, "resolve", {{rt::Value("true")}})), "Bool:true");
    rt::callMethod(v, "setVar", {{rt::Value("answer"), rt::Value(42)}});
    EXPECT_EQ(shown(run("answer", in.get())), "Int:42");
    EXPECT_EQ(shown(rt::getField(v, "nothing")), "null");

    // A script holding the interpreter reaches its fields and operations.
    in->setVar("self", v);
    EXPECT_EQ(shown(run("self.depth", in.get())), "Int:0");
    EXPECT_EQ(shown(run("function f() return self.depth; f()", in.get())), "Int:1");
    EXPECT_EQ(shown(run("self.isMap(['a' => 1]) && !self.isMap([])", in.get())), "Bool:true");
    EXPECT_EQ(shown(run("var x = 4; self.locals['x'].r", in.get())), "Int:4");
    EXPECT_EQ(shown(run("var p = self.posInfos(); p.lineNumber", in.get())), "Int:1");
    // A signal with no loop around it leaves an operation called by name as an error value.
    try {
        rt::callMethod(v, "expr", {{rt::Value(parse("break"))}});
        ADD_FAILURE() << "nothing raised";
    } catch (const rt::Error& e) {
        EXPECT_EQ(shown(e.value()), "EnumValue:SBreak");
    }
    // A script's try lets such a signal through to the loop around it.
    in->setVar("brk", rt::Value(parse("break")));
    EXPECT_EQ(shown(run("var n = 0; while (true) { n++; try self.expr(brk) catch (e:Dynamic) n = 99; } n", in.get())),
              "Int:1");
    in->resetVariables();  // the interpreter held itself as "self"
}

TEST(InterpState, LocalRecordsAndTheUndoLogByName) {
    auto var = rt::make<LocalVar>(rt::Value(1), true);
    EXPECT_EQ(rt::fieldNames(rt::Value(var)), (std::vector<std::string>{"r", "const"}));
    EXPECT_EQ(shown(rt::getField(rt::Value(var), "const")), "Bool:true");
    auto entry = rt::make<DeclaredVar>("x", var);
    EXPECT_EQ(rt::fieldNames(rt::Value(entry)), (std::vector<std::string>{"n", "old"}));
    EXPECT_EQ(shown(rt::Value(Stop::info()->value(Stop::SReturn))), "EnumValue:SReturn");
    EXPECT_NE(rt::EnumInfo::byName("quorvex.hscript._Interp.Stop"), nullptr);
}

}  // namespace
}  // namespace hscript_test
