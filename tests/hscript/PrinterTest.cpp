/*
 * Compares the text Printer gives for trees and types with the exact text expected. Most trees are
 * put together by hand from small node helpers, which allows shapes such as null children or a
 * tree that holds itself; a few come from parsed scripts. The static toString serves single
 * checks, while a Printer object is used where its indent setting or its state before a first
 * print matters.
 */
#include "ScriptFixture.h"

#include "quorvex/hscript/ObjectDecl.h"
#include "quorvex/hscript/SwitchCase.h"

namespace hscript_test {
namespace {

using V = rt::Value;

// The arguments are positional and must follow the order of the constructor for that kind. The
// span and line are fixed values, since the tests here compare printed text.
ExprRef node(ExprDef::Index kind, std::vector<V> args = {}) { return rt::make<Expr>(ExprDef::make(kind, std::move(args)), 0, 0, "hscript", 1); }
ExprRef ident(const char* name) { return node(ExprDef::EIdent, {V(name)}); }
ExprRef str(const char* text) { return node(ExprDef::EConst, {V(Const::make(Const::CString, V(text)))}); }
rt::Ref<rt::Array> list(std::vector<V> items) { return rt::make<rt::Array>(std::move(items)); }

TEST(Printer, HandBuiltTrees) {
    const std::vector<std::pair<ExprRef, const char*>> cases = {
        {nullptr, "??NULL??"},
        {node(ExprDef::EBlock, {V(list({V(node(ExprDef::EIgnore, {V(false)}))}))}), "{\n  ;\n}"},
        {str("q\"\n\r\t\\n"), "\"q\\\"\\n\\r\\t\\n\""},
        {node(ExprDef::ECall, {V(node(ExprDef::EParent, {V(ident("f"))})), V(list({V(ident("x"))}))}), "((f))(x)"},
        {node(ExprDef::ECall, {V(node(ExprDef::EArray, {V(ident("a")), V(node(ExprDef::EConst, {V(Const::make(Const::CInt, V(0)))}))})),
                               V(list({V(ident("x"))}))}),
         "(a[0])(x)"},
        {node(ExprDef::ECall, {V(), V(list({}))}), "?\?NULL?\?()"},
        {node(ExprDef::EMeta, {V("m"), V(list({})), V(ident("x"))}), "@m x"},
        {node(ExprDef::ECheckType, {V(ident("x")), V()}), "(x)"},
        {node(ExprDef::EFunction, {V(list({})), V(ident("x")), V(""), V()}), "function () x"},
        {node(ExprDef::EEnum, {V("E"), V(list({}))}), "enum E {}"},
        {node(ExprDef::EDirectValue, {V(42)}), "<Internal Value 42>"},
        {node(ExprDef::EVar, {V("x"), V(), V(), V()}), "var x"},
        {node(ExprDef::ESwitch, {V(ident("x")), V(list({})), V()}), "switchx {}"},
        {node(ExprDef::EConst, {V(Const::make(Const::CFloat, V(2.5)))}), "2.5"},
    };
    for (const auto& [tree, text] : cases) EXPECT_EQ(Printer::toString(tree.get()), text);
}

TEST(Printer, IndentIsKeptBetweenCalls) {
    auto p = rt::make<Printer>();
    ExprRef tree = parse("{ if (a) { b; } }");
    EXPECT_EQ(p->exprToString(tree.get()), "{\n  if( a ) {\n    b;\n  };\n}");
    // The indent text is read anew by the next exprToString call, and the nesting depth is back at
    // zero by then: b now stands behind two tabs and the closing brace behind none.
    p->indent = "\t";
    EXPECT_EQ(p->exprToString(tree.get()), "{\n\tif( a ) {\n\t\tb;\n\t};\n}");
}

TEST(Printer, BlocksAndObjectsOfTheFullExample) {
    EXPECT_EQ(print("{ var x = 1; if (x > 0) { trace(x); } }"), "{\n  var x = 1;\n  if( x > 0 ) {\n    trace(x);\n  };\n}");
}

TEST(Printer, TypesOfEveryForm) {
    auto path = [](const char* name) {
        return V(rt::make<rt::Record>(rt::Record::Fields{{"pack", V(list({}))}, {"name", V(name)}}));
    };
    auto ctPath = [&](const char* name) { return V(CType::make(CType::CTPath, {path(name)})); };
    auto full = rt::make<rt::Record>(rt::Record::Fields{{"pack", V(list({V("a"), V("b")}))}, {"name", V("C")}, {"sub", V("D")},
                                                   {"params", V(list({ctPath("Int")}))}});
    // Unnamed arguments use the arrow form, with Void standing for an empty list. One named
    // argument switches the whole list to the parenthesised form, where an unnamed one is written
    // with _ as its name.
    const std::vector<std::pair<EnumRef, const char*>> cases = {
        {CType::make(CType::CTPath, {V(full)}), "a.b.C.D<Int>"},
        {CType::make(CType::CTFun, {V(list({ctPath("Int")})), ctPath("Void")}), "Int -> Void"},
        {CType::make(CType::CTFun, {V(list({})), ctPath("Void")}), "Void -> Void"},
        {CType::make(CType::CTFun, {V(list({V(CType::make(CType::CTNamed, {V("a"), V(CType::make(CType::CTOpt, {ctPath("Int")}))})),
                                            ctPath("B")})),
                                    ctPath("Void")}),
         "(a:?Int, _:B)->Void"},
        {CType::make(CType::CTExtend, {V(list({path("A"), path("B")})), V(list({}))}), "{ A, B}"},
    };
    for (const auto& [type, text] : cases) EXPECT_EQ(rt::make<Printer>()->typeToString(type), text);
}

// Both printers are new and have printed nothing. typeToString works on a new printer for a real
// type, as the test before this relies on, but raises an error for a null one.
TEST(Printer, BuildingBlocksNeedAnEntryCallFirst) {
    auto p = rt::make<Printer>();
    EXPECT_THROW(p->add(V(1)), rt::Error);
    EXPECT_THROW(rt::make<Printer>()->typeToString(nullptr), rt::Error);
}

TEST(Printer, SelfContainingTreeRaisesInsteadOfOverflowing) {
    auto args = rt::make<rt::Array>();
    ExprRef loop = node(ExprDef::EBlock, {V(args)});
    // The block refers to this same array, so pushing the block into it closes a cycle: walking
    // down from loop leads through args to loop again without end.
    args->push(V(loop));
    EXPECT_THROW(Printer::toString(loop.get()), rt::Error);
    EXPECT_NE(loop->toString().find("..."), std::string::npos);  // the record text stops too
    args->items.clear();  // break the cycle
}

}  // namespace
}  // namespace hscript_test
