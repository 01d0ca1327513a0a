/*
 * Checks how type annotations are read, by calling the Parser's inner steps directly instead of
 * parsing whole scripts. The order is the same throughout: initParser, then the input text, then
 * the step under test, such as parseType, parseParams or parseMetaArgs. Results are compared by
 * enum constructor, by printed text or by the fields of the records inside. Refused texts are
 * compared by their error message.
 */
#include "ScriptFixture.h"

namespace hscript_test {
namespace {

// Reads one type from the front of the text and does not check that the text ends there. With
// `types` false the parser keeps its type option off. The result holds its own reference and
// outlives the local parser.
EnumRef parseTypeText(const std::string& text, bool types = true) {
    auto p = rt::make<Parser>();
    p->allowTypes = types;
    p->initParser("hscript");
    p->input = rt::String::make(text);
    return p->parseType();
}

// One row of the table: the source, the text the Printer makes of the type, and the name of the
// enum constructor expected at its top.
struct TypeCase {
    const char* text;
    const char* printed;
    const char* form;
};

class Types : public testing::TestWithParam<TypeCase> {};

TEST_P(Types, ParseToTheirFormAndPrint) {
    const TypeCase& c = GetParam();
    EnumRef t = parseTypeText(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->constructorName(), c.form) << c.text;
    EXPECT_EQ(rt::make<Printer>()->typeToString(t), c.printed) << c.text;
}

// Different sources can share a print: `(A, B) -> C` and `A -> B -> C` come out alike, and an
// empty argument list is printed as Void. `(A) -> C` keeps its parentheses. With named arguments
// the question mark moves from the name to the type, so `?y : String` prints as `y:?String`.
INSTANTIATE_TEST_SUITE_P(
    Forms, Types,
    testing::Values(TypeCase{"Int", "Int", "CTPath"}, TypeCase{"a.b.C", "a.b.C", "CTPath"},
                    TypeCase{"Map<String, Array<Int>>", "Map<String, Array<Int>>", "CTPath"},
                    TypeCase{"A -> B -> C", "A -> B -> C", "CTFun"}, TypeCase{"(A, B) -> C", "A -> B -> C", "CTFun"},
                    TypeCase{"(A) -> C", "(A) -> C", "CTFun"}, TypeCase{"() -> C", "Void -> C", "CTFun"},
                    TypeCase{"(x : Int, ?y : String) -> Void", "(x:Int, y:?String)->Void", "CTFun"},
                    TypeCase{"A & B", "A & B", "CTIntersection"}, TypeCase{"A & B -> C", "A -> B -> C", "CTFun"},
                    TypeCase{"{}", "{}", "CTAnon"}, TypeCase{"{ x : Int, y : String }", "{ x : Int, y : String }", "CTAnon"},
                    TypeCase{"{ var x : Int; y : Bool }", "{ x : Int, y : Bool }", "CTAnon"},
                    TypeCase{"{ > A }", "{ A}", "CTExtend"}, TypeCase{"{ > A, x : Int }", "{ A x : Int }", "CTExtend"},
                    TypeCase{"{ > A, > B }", "{ A, B}", "CTExtend"}, TypeCase{"(Int)", "(Int)", "CTParent"}));

// `A & B & C` is read as A & (B & C): two parts, the second an intersection itself. Arrows do not
// nest this way: `A -> B -> C` is one function type with the two arguments A and B and the result
// C.
TEST(Types, IntersectionsAndArrowsBindRight) {
    EnumRef t = parseTypeText("A & B & C");
    const rt::Array& parts = *t->args[0].asArray();
    ASSERT_EQ(parts.length(), 2);
    EXPECT_EQ(parts.items[1].asEnumValue()->constructorName(), "CTIntersection");
    EnumRef f = parseTypeText("A -> B -> C");
    EXPECT_EQ(f->args[0].asArray()->length(), 2);
}

// The last segment is the name and those before it form the package. Without type parameters
// `params` is null rather than an empty list.
TEST(Types, PathRecordFields) {
    EnumRef t = parseTypeText("a.b.C");
    const rt::Record& ref = *t->args[0].asRecord();
    EXPECT_EQ(ref.get("pack").toString(), "[a,b]");
    EXPECT_EQ(ref.get("name").toString(), "C");
    EXPECT_TRUE(ref.get("params").isNull());
    EXPECT_TRUE(ref.get("sub").isNull());
}

TEST(Types, SplitClosingOperatorIsReadNext) {
    auto p = rt::make<Parser>();
    p->initParser("hscript");
    // The lexer takes `>=` as one operator, but the type needs just the `>` to close. The rest has
    // to come back as the next token, or `var a:Array<Int>=[]` would lose its assignment.
    p->input = rt::String::make("Array<Int>=[]");
    p->parseType();
    EXPECT_EQ(rt::Value(p->token()).toString(), "TOp(=)");
    EXPECT_EQ(rt::Value(p->token()).toString(), "TBkOpen");
}

// The list of metadata must start anew for each field; otherwise z would inherit @b. A field
// without metadata has null, not an empty list, and `params` is null because @a has no
// parentheses.
TEST(Types, StructureFieldMetadataBelongsToOneField) {
    EnumRef t = parseTypeText("{ @a x : Int, @b y : Int, z : Int }");
    const rt::Array& fields = *t->args[0].asArray();
    EXPECT_EQ(fields.items[0].asRecord()->get("meta").toString(), "[{ name : a, params : null }]");
    EXPECT_EQ(fields.items[1].asRecord()->get("meta").toString(), "[{ name : b, params : null }]");
    EXPECT_TRUE(fields.items[2].asRecord()->get("meta").isNull());
}

// The message names the token at which reading stopped. The two structures with one field differ
// by `var`: a `var` field needs its semicolon and fails at the closing brace, while a plain field
// does not take one and fails at the semicolon.
TEST(Types, Rejections) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"A<>", "Unexpected token: \">\""},           {"(?x : Int) -> Void", "Unexpected token: \"?\""},
        {"{ > A -> B }", "Unexpected token: \">\""}, {"{ var x : Int }", "Unexpected token: \"}\""},
        {"{ x : Int; }", "Unexpected token: \";\""},
    };
    for (const auto& [text, message] : cases) {
        rt::Ref<Error> e = errorOf([&] { parseTypeText(text); });
        ASSERT_TRUE(e) << text;
        EXPECT_EQ(Printer::errorToString(e.get(), false), message) << text;
    }
    // The same kind of text parses in the table above; with types off, reading stops at the colon
    // after the argument name.
    rt::Ref<Error> noTypes = errorOf([] { parseTypeText("(x : Int) -> Void", false); });
    ASSERT_TRUE(noTypes);
    EXPECT_EQ(Printer::errorToString(noTypes.get(), false), "Unexpected token: \":\"");
}

// The refusal comes at the `<` itself. That character is at offset 0 and the T at 1, so a lexer
// that has gone past the T stands at 2, which is the position the error carries.
TEST(Types, ParamsAreRefusedBeforeTheirNameIsRead) {
    auto p = rt::make<Parser>();
    p->initParser("hscript");
    p->input = rt::String::make("<T>");
    rt::Ref<Error> e = errorOf([&] { p->parseParams(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(Printer::errorToString(e.get(), false), "Invalid operator: Unsupported class type parameters");
    EXPECT_EQ(e->pmin, 2);  // the lexer has already read the T
}

// No parentheses and empty parentheses are different results: null for the first, an empty list
// for the second. The comparison below turns these into "null" and "[]", and a filled list into
// its length.
TEST(Types, MetaArguments) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"x", "null"}, {"()", "[]"}, {"(1, \"a\")", "2"}};
    for (const auto& [text, expected] : cases) {
        auto p = scriptParser();
        p->initParser("hscript");
        p->input = rt::String::make(text);
        rt::Ref<rt::Array> args = p->parseMetaArgs();
        EXPECT_EQ(args ? (args->length() ? std::to_string(args->length()) : "[]") : "null", expected) << text;
    }
}

// `opt` and `t` are set only when the source gives them, so for a plain argument the fields are
// absent, not false or null. The default of c is kept as an expression in `value`. A comma after
// the last argument is an error.
TEST(Types, FunctionArgumentRecords) {
    ExprRef f = parse("function(a, ?b:Int, c = 2) {}");
    const rt::Array& args = *f->e->args[0].asArray();
    const rt::Record& a = *args.items[0].asRecord();
    EXPECT_FALSE(a.has("opt"));
    EXPECT_FALSE(a.has("t"));
    const rt::Record& b = *args.items[1].asRecord();
    EXPECT_TRUE(b.get("opt").toBool());
    EXPECT_EQ(b.get("t").toString(), "CTPath({ pack : [], name : Int, params : null, sub : null })");
    EXPECT_EQ(Printer::toString(args.items[2].asRecord()->get("value").as<Expr>()), "2");
    EXPECT_TRUE(errorOf([] { parse("function(a, b,) {}"); }));
}

}  // namespace
}  // namespace hscript_test
