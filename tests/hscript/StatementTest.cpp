/*
 * Parses short scripts and checks the trees that come out, mostly through the text the Printer
 * makes of them. The two tables feed the parameterized suite PrintsBack, where a PrintCase pairs a
 * source with its expected print. What the print leaves out, such as positions and the guard of a
 * case, is read from the nodes instead. Tests about options or the package name hold one Parser
 * and run several sources through it, so a later source also shows what an earlier one left
 * behind.
 */
#include "ScriptFixture.h"

#include "quorvex/hscript/SwitchCase.h"

namespace hscript_test {
namespace {

// The print is a normal form, not the source: two statements in a row come back inside one braced
// block, and so does a case body of more than one statement. The guard of `case 3 if (y)` has no
// place in the print, so a change to guards will not show up in this table.
INSTANTIATE_TEST_SUITE_P(
    ControlFlow, PrintsBack,
    testing::Values(
        PrintCase{"if (a) b; else c;", "if( a ) b else c"},
        PrintCase{"if (a) b; c;", "{\n  if( a ) b;\n  c;\n}"},
        PrintCase{"if (a) {} x = 1;", "{\n  if( a ) {};\n  x = 1;\n}"},
        PrintCase{"while (x) {}", "while( (x) ) {}"},
        PrintCase{"while x < 3 x++", "while( x < 3 ) x++"},
        PrintCase{"do x++ while (x < 3);", "do x++ while ( (x < 3) )"},
        PrintCase{"for (i in 0...3) trace(i);", "for( i in 0 ... 3 ) trace(i)"},
        PrintCase{"break;", "break"}, PrintCase{"continue;", "continue"},
        PrintCase{"return;", "return"}, PrintCase{"return x", "return x"},
        PrintCase{"throw \"bad\"", "throw \"bad\""},
        PrintCase{"try f() catch (e:Dynamic) g();", "try f() catch( e : Dynamic) g()"},
        PrintCase{"switch (x) { case 1, 2: a; case 3 if (y): b; c; default: d; }",
                  "switch(x) {\n  case 1, 2: a;\n  case 3: {\n    b;\n    c;\n  };\n  default: d;\n}"},
        PrintCase{"switch (x) { default: d; }", "switch(x) {\n  default: d;}"},
        PrintCase{"switch x { case _: 0; }", "switchx {\n  case _: 0;\n  default: 0;\n}"},
        PrintCase{"switch (x) { case 1: }", "switch(x) {\n  case 1: {};\n}"}));

// Some declarations leave little or nothing in the tree: after `typedef F = Int -> Void x;` just x
// remains, and a structure typedef on its own prints as the empty block {}. One `var` with two
// names becomes two statements. Default values of arguments and `inline` are not printed.
INSTANTIATE_TEST_SUITE_P(
    Declarations, PrintsBack,
    testing::Values(
        PrintCase{"var a = 1, b = 2;", "{\n  var a = 1;\n  var b = 2;\n}"},
        PrintCase{"final a = 1, b = 2;", "{\n  final a = 1;\n  var b = 2;\n}"},
        PrintCase{"var x:Int = 5;", "var x : Int = 5"},
        PrintCase{"function f() {} f();", "{\n  function f() {};\n  f();\n}"},
        PrintCase{"var g = function() {} g();", "{\n  var g = function() {};\n  g();\n}"},
        PrintCase{"inline function f(a:Int = 1, ?b):Void {}", "function f(a : Int, ?b) : Void {}"},
        PrintCase{"function(x) return x", "function(x) return x"},
        PrintCase{"import a.b.Thing;", "import a.b.Thing"}, PrintCase{"import a.b.*;", "import a.b"},
        PrintCase{"import a.b as Cool;", "import a.b as Cool"}, PrintCase{"import a.b as _x;", "import a.b as _x"},
        PrintCase{"using StringTools;", "using StringTools"},
        PrintCase{"enum Color { Red; Green; Blue; }", "enum Color {\n  Red;\n  Green;\n  Blue;\n}"},
        PrintCase{"enum Color { Red, Green, Blue }", "enum Color {\n  Red;\n  Green;\n}"},
        PrintCase{"enum E { ; A; ; }", "enum E {\n  A;\n}"},
        PrintCase{"enum Opt { None; Some(v:Int, ?w); }", "enum Opt {\n  None;\n  Some(v : Int, ?w);\n}"},
        PrintCase{"enum E { A(); } x;", "{\n  enum E {\n    A;\n  };\n  x;\n}"},
        PrintCase{"typedef F = Int -> Void x;", "x"}, PrintCase{"typedef P = {x:Int}", "{}"},
        PrintCase{"typedef T = pkg.sub.Missing;", "var T = pkg.sub.Missing"},
        PrintCase{"package; x;", "x"}));

// A word is a keyword on a full match alone. Comparing length and first letter would take "whilx"
// for `while`, and comparing a prefix would take "variable" for `var`. The literals true, null and
// this are plain identifiers at this stage too.
TEST(Statements, IdentifiersThatAreNotKeywordsStayIdentifiers) {
    // Among them names of a keyword's length and first letter, and keywords cut short or run on.
    for (const char* word : {"value", "trace", "true", "null", "this", "If", "it", "dx", "vat", "fun", "nek", "tru", "elsa", "enus",
                             "finer", "whilx", "brake", "throb", "usinG", "inlina", "impart", "retire", "switcH", "typedex",
                             "packagE", "continuE", "functioN", "functions", "e", "el", "elseif", "i", "variable", "x"})
        EXPECT_EQ(kindName(parse(word).get()), "EIdent") << word;
}

TEST(Statements, SwitchCaseFields) {
    // The guard stands after the first value, yet 4 still joins the same case: one SwitchCase with
    // two values and one guard.
    ExprRef e = parse("switch (x) { case 3 if (y), 4: b; case 5: }");
    // The second argument of the switch node is its list of cases. The references below point into
    // the tree, so `e` has to stay alive while they are used.
    const rt::Array& cases = *e->e->args[1].asArray();
    const auto& guarded = *cases.items[0].as<SwitchCase>();
    EXPECT_EQ(guarded.values->length(), 2);
    EXPECT_EQ(Printer::toString(guarded.ifExpr.get()), "(y)");
    // A case without a body gets an empty block rather than a null expression. Having no text of
    // its own, the block starts and ends at one offset: the 5 is at 39 and its colon at 40.
    const auto& empty = *cases.items[1].as<SwitchCase>();
    EXPECT_EQ(kindName(empty.expr.get()), "EBlock");
    EXPECT_EQ(empty.expr->pmin, 40);  // at the ':' ending the head
    EXPECT_EQ(empty.expr->pmax, 40);
}

// A plain Parser has types switched off and refuses `x:Int`. The type of a catch variable is still
// read in that mode but dropped, hence `catch( e)` in the print. The second parse also shows that
// a failed one does not spoil the parser.
TEST(Statements, TypesNeedTheirOption) {
    auto p = rt::make<Parser>();
    EXPECT_TRUE(errorOf([&] { p->parseString("var x:Int = 5;"); }));
    EXPECT_EQ(Printer::toString(p->parseString("try f() catch (e:Dynamic) g();").get()), "try f() catch( e) g()");
}

// The name stays on the parser after the parse. A bare `package;` overwrites the earlier "a.b"
// with an empty name instead of leaving it, and a path without its semicolon is an error.
TEST(Statements, PackageSetsPackageName) {
    auto p = scriptParser();
    p->parseString("package a.b; x;");
    EXPECT_EQ(p->packageName.toString(), "a.b");
    p->parseString("package;");
    EXPECT_EQ(p->packageName.toString(), "");
    EXPECT_TRUE(errorOf([&] { p->parseString("package a.b x;"); }));
}

// A typedef of a path becomes a variable declaration whose third argument is the value. A name the
// runtime knows gives the class itself as a direct value; an unknown one stays a path expression,
// as `pkg.sub.Missing` does in the table above.
TEST(Statements, TypedefResolvesRegisteredClasses) {
    ExprRef e = parse("typedef A = quorvex.hscript.Printer;");
    ASSERT_EQ(kindName(e.get()), "EVar");
    const Expr* value = argExpr(*e->e, 2);
    ASSERT_EQ(kindName(value), "EDirectValue");
    EXPECT_EQ(value->e->args[0].asClass(), Printer::staticClass());
    // One type parameter is accepted and dropped; an enum resolves too.
    EXPECT_EQ(kindName(argExpr(*parse("typedef D = quorvex.hscript.ExprDef<Int>;")->e, 2)), "EDirectValue");
    rt::Ref<Error> err = parseError("typedef X = (Int);");
    ASSERT_TRUE(err);
    // rfind with start 0 finds a match at the very beginning or not at all, so this is a prefix
    // test; how the message describes the type is left open.
    EXPECT_EQ(Printer::errorToString(err.get(), false).rfind("Typedef, unknown type ", 0), 0u);
}

}  // namespace
}  // namespace hscript_test
