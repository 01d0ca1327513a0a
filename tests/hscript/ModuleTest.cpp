/*
 * Parses module texts and checks the declarations that come back. Packages and imports are
 * compared as the printed form of the whole tree, rejected texts by their error message, and
 * classes and typedefs by walking from a declaration's enum value to its record and on to its
 * fields. Most tests go through a helper that makes a new parser for each text, so nothing one
 * text sets can reach the next; the last test keeps one parser on purpose.
 */
#include "ScriptFixture.h"

namespace hscript_test {
namespace {

rt::Ref<rt::Array> module(const std::string& text) { return rt::make<Parser>()->parseModule(text); }

// The reference points into a record that `decls` keeps alive, so callers hold the array in a
// local for as long as they read it. Nothing is checked here: `i` must be in range and the
// declaration's first argument must be a record, which a package's or import's path is not.
const rt::Record& declRecord(const rt::Array& decls, int32_t i) { return *decls.items[static_cast<size_t>(i)].asEnumValue()->args[0].asRecord(); }

TEST(Modules, PackageAndImports) {
    // An empty text is a module with no declarations. A star ends the path, so `a.*.b` gives the
    // same tree as `a.b.*`.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "[]"},
        {"package a.b;", "[DPackage([a,b])]"},
        {"import a.b.C;", "[DImport([a,b,C],false,)]"},
        {"import a.b.*;", "[DImport([a,b],true,)]"},
        {"import a.*.b;", "[DImport([a,b],true,)]"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(rt::Value(module(text)).toString(), expected) << text;
}

TEST(Modules, Rejections) {
    // The token in a message is where parsing stopped: `typedef P = Int` is complete before its
    // semicolon, while `var n : Int` still needs one when the brace comes.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"package;", "Unexpected token: \";\""},
        {"import a.b class", "Unexpected token: \"class\""},
        {"class A<T> {}", "Invalid operator: Unsupported class type parameters"},
        {"typedef P = Int;", "Unexpected token: \";\""},
        {"class A { function f() return 1; }", "Unexpected token: \";\""},
        {"class A { var n : Int }", "Unexpected token: \"}\""},
        {"class A { dynamic var x; }", "Unexpected token: \"dynamic\""},
        {"interface I {}", "Unexpected token: \"interface\""},
    };
    for (const auto& [text, message] : cases) {
        rt::Ref<Error> e = errorOf([&] { module(text); });
        // Stops the test here, since the next line hands the error to the printer.
        ASSERT_TRUE(e) << text;
        EXPECT_EQ(Printer::errorToString(e.get(), false), message) << text;
    }
}

TEST(Modules, ClassModifiersAndParents) {
    for (const char* text : {"private extern class A {}", "extern private class A {}"}) {
        rt::Ref<rt::Array> decls = module(text);
        const rt::Record& c = declRecord(*decls, 0);
        EXPECT_TRUE(c.get("isPrivate").toBool()) << text;
        EXPECT_TRUE(c.get("isExtern").toBool()) << text;
    }
    rt::Ref<rt::Array> decls = module("@:keep class A extends B implements C implements D {}");
    const rt::Record& c = declRecord(*decls, 0);
    EXPECT_EQ(c.get("name").toString(), "A");
    EXPECT_EQ(c.get("meta").toString(), "[{ name : :keep, params : null }]");
    EXPECT_EQ(rt::make<Printer>()->typeToString(EnumRef(c.get("extend").asEnumValue())), "B");
    EXPECT_EQ(c.get("implement").asArray()->length(), 2);
    EXPECT_EQ(c.get("params").toString(), "{}");
    // A second `extends` replaces the first, whereas `implements` adds to a list.
    rt::Ref<rt::Array> twiceDecls = module("class A extends B extends C {}");
    const rt::Record& twice = declRecord(*twiceDecls, 0);
    EXPECT_EQ(rt::make<Printer>()->typeToString(EnumRef(twice.get("extend").asEnumValue())), "C");
}

TEST(Modules, ClassFields) {
    // `s` and `g` go without a semicolon because their type or value ends in a brace.
    rt::Ref<rt::Array> decls = module(
        "class A {\n"
        "  public static inline function f(a : Int) : Int { return a; }\n"
        "  var x(get, never) : Int;\n"
        "  final y = 1;\n"
        "  var s : { a : Int }\n"
        "  var g = function() {}\n"
        "}");
    const rt::Record& c = declRecord(*decls, 0);
    const rt::Array& fields = *c.get("fields").asArray();
    ASSERT_EQ(fields.length(), 5);
    const rt::Record& f = *fields.items[0].asRecord();
    // Modifiers stay in written order, not sorted by number: public is 0, static 4, inline 2.
    EXPECT_EQ(f.get("access").toString(), "[0,4,2]");
    const rt::EnumValue& kind = *f.get("kind").asEnumValue();
    EXPECT_EQ(kind.constructorName(), "KFunction");
    EXPECT_EQ(kind.args[0].asRecord()->get("args").asArray()->length(), 1);
    EXPECT_EQ(rt::make<Printer>()->typeToString(EnumRef(kind.args[0].asRecord()->get("ret").asEnumValue())), "Int");
    const rt::Record& x = *fields.items[1].asRecord()->get("kind").asEnumValue()->args[0].asRecord();
    EXPECT_EQ(x.get("get").toString(), "get");
    EXPECT_EQ(x.get("set").toString(), "never");
    const rt::Record& y = *fields.items[2].asRecord()->get("kind").asEnumValue()->args[0].asRecord();
    EXPECT_EQ(fields.items[2].asRecord()->get("kind").asEnumValue()->constructorName(), "KVar");
    EXPECT_TRUE(y.get("get").isNull());
    EXPECT_EQ(Printer::toString(y.get("expr").as<Expr>()), "1");
}

TEST(Modules, TypedefAndOptionsStayOn) {
    auto p = rt::make<Parser>();
    rt::Ref<rt::Array> decls = p->parseModule("typedef P = { x : Int }");
    EXPECT_EQ(declRecord(*decls, 0).get("t").asEnumValue()->constructorName(), "CTAnon");
    EXPECT_TRUE(p->allowTypes);
    EXPECT_TRUE(p->allowMetadata);
    EXPECT_EQ(kindName(p->parseString("var x : Int = 1;").get()), "EVar");
}

}  // namespace
}  // namespace hscript_test
