#include "ScriptFixture.h"
#include "quorvex/hscript/Tools.h"
#include "../runtime/ErrorOf.h"

namespace hscript_test {
namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Hostile nesting must end in a syntax error, never in a stack overflow.
TEST(Nesting, DeepTextIsASyntaxError) {
    const int deep = 100000;
    const std::vector<std::string> texts = {
        repeat("(", deep) + "1",
        repeat("{", deep),
        repeat("[", deep),
        repeat("-", deep) + "1",
        repeat("!", deep) + "a",
        repeat("if (a) ", deep) + "b",
        repeat("a + ", deep) + "b",
        repeat("x = ", deep) + "1",
        "var t : " + repeat("Array<", deep),
        "var t : " + repeat("(", deep),
        repeat("#if !a ", deep),
        "#if " + repeat("!", deep) + "a",
        repeat("@m ", deep) + "x",
        repeat("function() ", deep) + "1",
        repeat("a.", deep) + "b",
        "f" + repeat("()", deep),
        "a" + repeat("[0]", deep),
    };
    for (const std::string& text : texts) {
        auto p = scriptParser();
        p->preprocesorValues->set("a", rt::Value(true));
        rt::Ref<Error> e = errorOf([&] { p->parseString(text); });
        ASSERT_TRUE(e) << text.substr(0, 20);
        EXPECT_EQ(Printer::errorToString(e.get(), false), "Nesting too deep") << text.substr(0, 20);
    }
}

TEST(Nesting, LongChainsWithinTheLimitParse) {
    EXPECT_EQ(Printer::toString(parse(repeat("(", 200) + "1" + repeat(")", 200)).get()).size(), 401u);
    EXPECT_EQ(print(repeat("a.", 400) + "b").size(), 801u);
    EXPECT_EQ(kindName(parse("f" + repeat("()", 400)).get()), "ECall");
    // Taken branches do not nest: each directive is done before the next is read.
    auto p = scriptParser();
    p->preprocesorValues->set("a", rt::Value(true));
    EXPECT_EQ(Printer::toString(p->parseString(repeat("#if a ", 100000) + "x").get()), "x");
}

// A tree built by hand can be deeper than any the parser makes: the printer refuses it with an
// error before its stack runs out, also in an address-sanitized build.
TEST(Nesting, ThePrinterRefusesTreesBeyondItsLimit) {
    auto nest = [](int depth) {
        ExprRef e = parse("1");
        for (int i = 0; i < depth; ++i) e = Tools::mk(ExprDef::make(ExprDef::EParent, {rt::Value(e)}), e.get());
        return e;
    };
    EXPECT_EQ(Printer::toString(nest(Printer::kMaxDepth - 1).get()).size(), 2u * (Printer::kMaxDepth - 1) + 1);
    for (int depth : {Printer::kMaxDepth, 5000}) {
        const ExprRef deep = nest(depth);
        EXPECT_EQ(rt::test::errorOf([&] { Printer::toString(deep.get()); }), "Nesting too deep") << depth;
    }
}

}  // namespace
}  // namespace hscript_test
