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
