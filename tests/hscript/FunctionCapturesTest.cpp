// A function value holds the records of the locals its literal names (its body, the literals in
// it, its parameters), in the order the locals have them, on the register machine and on the tree
// walk alike: made at the top level, in a call, after a call declared more names than it lists in
// place, as a named local function; every local when the body reads locals by name, through the
// interpreter under any name; and what a body rewritten by name names from then on.
#include <string>

#include "MachineHost.h"
#include "quorvex/hscript/InterpFunction.h"

namespace hscript_test {
namespace {

using quorvex::hscript::InterpFunction;

// The names a function value a script gives captured, in order, each with its record's value
// when that is a number.
std::string capturedOf(const rt::Value& v) {
    const auto* fn = dynamic_cast<const InterpFunction*>(v.rawObject());
    if (!fn) return "no function: " + shown(v);
    std::string out;
    for (const auto& s : fn->captured())
        out += s.name.str() + (s.var && s.var->r.isNumber() ? "=" + s.var->r.toString() : "") + " ";
    return out;
}

std::string capturedOn(Interp& in, const std::string& text) {
    in.setVar("self", rt::Value(&in));
    const std::string out = capturedOf(run(text, &in));
    in.resetVariables();
    return out;
}

TEST(FunctionCaptures, HoldTheLocalsTheirLiteralNames) {
    struct Case {
        const char* text;
        const char* captured;
    };
    const std::string twenty = [] {
        std::string s;
        for (int i = 1; i <= 20; ++i) s += "var v" + std::to_string(i) + " = " + std::to_string(i) + "; ";
        return s;
    }();
    const std::string manyInACall = "function mk() { " + twenty + "return function() return v20 + v3; } mk()";
    // (More names than a frame lists in place, named in another order than declared.)
    std::string sum, all;
    for (int i = 20; i >= 1; --i) sum += (i < 20 ? " + v" : "v") + std::to_string(i);
    for (int i = 1; i <= 20; ++i) all += "v" + std::to_string(i) + "=" + std::to_string(i) + " ";
    const std::string allInACall = "function mk() { " + twenty + "return function() return " + sum + "; } mk()";
    const Case cases[] = {
        {"var a = 1; var b = 2; var c = 3; function() return c + a", "a=1 c=3 "},
        {"var a = 1; var b = 2; function() return function() return b", "b=2 "},
        {"var a = 1; var b = 2; function(a) return 0", "a=1 "},
        {"var a = 1; var Point = 2; function() return new Point()", "Point=2 "},
        {"var a = 1; var b = 2; var o = {}; function() { o.x = [b]; return {k: a}; }", "a=1 b=2 o "},
        {"function mk(p, q) { var x = p; var y = q; { var z = 1; } return function() return y + p; } mk(1, 2)", "p=1 y=2 "},
        {"function mk(p) { var r = null; for (i in 0...3) { var k = i * p; r = function() return k + i; } return r; } mk(2)",
         "i=2 k=4 "},
        // (A named local function holds its own record only when its body, or a literal in it,
        // names it.)
        {"function mk(t) { function wave(x) return x + t; return wave; } mk(1)", "t=1 "},
        {"function mk(t) { function down(x) return x < 1 ? t : down(x - 1); return down; } mk(1)", "t=1 down "},
        {"function mk(t) { function up(x) { var g = function(y) return y > 3 ? t : up(y + 1); return g(x); } return up; } mk(1)",
         "t=1 up "},
        {"var g = 5; function mk() { var h = 1; return function() switch (g) { case 5: return h; default: return 0; }; } mk()",
         "g=5 h=1 "},
        // (One literal made on frames of one function literal's values that captured other
        // names, in turn: on the first, `c` is no local.)
        {"var fs = []; for (i in 0...2) { if (i == 1) var c = 10; fs.push(function() return function() return c); } "
         "fs[0](); fs[1]()",
         "c=10 "},
        {"var fs = []; for (i in 0...2) { if (i == 1) var c = 10; fs.push(function() return function() return c); } "
         "fs[0](); fs[1](); fs[0]()",
         ""},
        {"var fs = []; for (i in 0...2) { if (i == 1) var c = 10; fs.push(function() { var d = i; return function() return d + c; }); } "
         "fs[0](); fs[1](); fs[0]()",
         "d=0 "},
        {"var fs = []; for (i in 0...2) { if (i == 1) var c = 10; fs.push(function() { var d = i; return function() return d + c; }); } "
         "fs[0](); fs[1]()",
         "c=10 d=1 "},
        {manyInACall.c_str(), "v3=3 v20=20 "},
        {allInACall.c_str(), all.c_str()},
        // (Every local when the body, or a literal in it, reads locals by name.)
        {"var a = 1; var b = 2; function() return self.locals", "a=1 b=2 "},
        {"var a = 1; var me = self; function() return function() return me.resolve('a')", "a=1 me "},
        {"function mk(p) { var q = p; return function() return self.expr(null); } mk(3)", "p=3 q=3 "},
    };
    for (const Case& c : cases) {
        auto machine = rt::make<Interp>();
        auto walk = rt::make<TreeWalkOnly>();
        EXPECT_EQ(capturedOn(*machine, c.text), capturedOn(*walk, c.text)) << c.text;
        EXPECT_EQ(capturedOn(*machine, c.text), c.captured) << c.text;
    }
}

// The body of the literal that the first statement's function (`function mk(a) { var b = ...;
// return function() ...; }`) returns.
Expr* returnedLiteralsBody(const ExprRef& tree) {
    const Expr* mk = argArray(*tree->e, 0)->items[0].as<Expr>();
    const Expr* ret = argArray(*argExpr(*mk->e, 1)->e, 0)->items[1].as<Expr>();
    return argExpr(*argExpr(*ret->e, 0)->e, 1);
}

// A literal whose body was rewritten by name captures what the new body names from its next value
// on, and reads it.
TEST(FunctionCaptures, FollowARewrittenBody) {
    for (const bool onMachine : {true, false}) {
        rt::Ref<Interp> in = onMachine ? rt::make<Interp>() : rt::Ref<Interp>(rt::make<TreeWalkOnly>());
        const ExprRef tree = parse("function mk(a) { var b = a * 2; return function() return 0; } mk(1)");
        EXPECT_EQ(capturedOf(in->execute(tree.get())), "") << onMachine;
        // The literal's body, `0`, becomes `b + a`.
        rt::setProperty(rt::Value(returnedLiteralsBody(tree)), "e", rt::Value(parse("b + a")->e));
        const rt::Value f = run("mk(5)", in.get());
        EXPECT_EQ(capturedOf(f), "a=5 b=10 ") << onMachine;
        EXPECT_EQ(shown(rt::callValue(f)), "Int:15") << onMachine;
    }
}

// A body rewritten to name something by an object (whose text form could run a script's code)
// captures every local, its text never asked for.
TEST(FunctionCaptures, ANameGivenAsAnObjectCapturesEveryLocal) {
    for (const bool onMachine : {true, false}) {
        rt::Ref<Interp> in = onMachine ? rt::make<Interp>() : rt::Ref<Interp>(rt::make<TreeWalkOnly>());
        const ExprRef tree = parse("function mk(a) { var b = a * 2; return function() return 0; } mk(1)");
        in->execute(tree.get());
        const rt::Value named(quorvex::hscript::ExprDef::make(quorvex::hscript::ExprDef::EIdent, {rt::Value(rt::make<rt::Array>())}));
        rt::setProperty(rt::Value(returnedLiteralsBody(tree)), "e", named);
        EXPECT_EQ(capturedOf(run("mk(5)", in.get())), "a=5 b=10 ") << onMachine;
    }
}

}  // namespace
}  // namespace hscript_test
