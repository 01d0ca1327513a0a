/*
 * Exercises the helpers that walk and rebuild syntax trees, find classes by path and answer small
 * questions about runtime values. The tree tests pass a function value made by rt::makeFunction as
 * the callback and judge the walk by what that callback saw or by the tree that comes back. The
 * last test builds broken trees by hand and sends them through the Printer, the Tools and the
 * Parser.
 */
#include "ScriptFixture.h"

#include "quorvex/hscript/SwitchCase.h"
#include "quorvex/hscript/Tools.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"

namespace hscript_test {
namespace {

using V = rt::Value;

// A function value recording the printed form of every node it is given.
struct Recorder {
    // Filled in call order by the function that fn() returns. That function captures this Recorder
    // by pointer, so the Recorder must stay in place for as long as the function can be called.
    std::vector<std::string> seen;
    V fn() {
        // Handing the node back unchanged lets the same function serve Tools::map, which then
        // rebuilds a tree with the same children.
        return V(rt::makeFunction("record", 1, [this](std::span<const V> args) {
            seen.push_back(Printer::toString(args[0].as<Expr>()));
            return args[0];
        }));
    }
};

// Only direct children are reported: the object literal in `x = {a: 1, b: c}` arrives as one node,
// and its 1 and c are not visited. A catch variable and its type are not expressions and do not
// appear. The guard g of a case is not visited by iter, whereas map does pass it on.
TEST(Tools, IterVisitsDirectSubExpressionsInOrder) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"if (a) b", {"a", "b"}},
        {"return;", {}},
        {"f(a, b)", {"f", "a", "b"}},
        {"switch (x) { case 1 if (g): y; default: z; }", {"(x)", "1", "y", "z"}},
        {"@m(1) x", {"1", "x"}},
        {"x = {a: 1, b: c}", {"x", "{\n  a : 1,\n  b : c\n}"}},
        {"try a catch (e:Dynamic) b", {"a", "b"}},
        {"var v = 1", {"1"}},
        {"var v", {}},
    };
    for (const auto& [text, expected] : cases) {
        // A fresh Recorder per case, as `seen` would otherwise carry over. The tree parsed in the
        // next line is a temporary that lives until the call to iter has finished.
        Recorder r;
        Tools::iter(parse(text).get(), r.fn());
        EXPECT_EQ(r.seen, expected) << text;
    }
}

// A function that grows the lists of the node it is walking (a script reaches them by the node's
// parameters) neither breaks the walk nor is walked into: the walk is over the lists as they were.
TEST(Tools, IterWalksTheListsAsTheyWereWhenItBegan) {
    for (const char* text : {"{a; b;}", "[a, b]", "new F(a, b)"}) {
        ExprRef tree = parse(text);
        // A `new` node has the class name as its first argument, so its list is the second; the
        // block and the array literal have theirs first.
        rt::Array* list = tree->e->args[tree->e->index == ExprDef::ENew ? 1 : 0].asArray();
        ASSERT_TRUE(list) << text;
        size_t seen = 0;
        // Each call adds 64 entries and uses up one, so a walk that followed the live list would
        // never reach its end. Two calls are expected for the two entries present at the start.
        Tools::iter(tree.get(), V(rt::makeFunction("grow", 1, [&](std::span<const V> args) {
                        ++seen;
                        for (int i = 0; i < 64; ++i) list->push(args[0]);
                        return V();
                    })));
        EXPECT_EQ(seen, 2u) << text;
    }
}

// The callback returns the children as they are, so the copy shares them, but the node and its
// argument list are new. Changing the list of the copy therefore leaves the original alone.
TEST(Tools, MapRebuildsWithNewLists) {
    ExprRef tree = parse("f(a, b)");
    Recorder r;
    ExprRef copy = Tools::map(tree.get(), r.fn());
    EXPECT_NE(copy.get(), tree.get());
    EXPECT_EQ(Printer::toString(copy.get()), "f(a, b)");
    EXPECT_NE(copy->e->args[1].asArray(), tree->e->args[1].asArray());
    EXPECT_EQ(copy->pmax, tree->pmax);
    // The guard of a case is mapped.
    Recorder guards;
    // The guard comes last, after the values and the body of its case, although it stands before
    // the body in the source.
    Tools::map(parse("switch (x) { case 1 if (g): y; }").get(), guards.fn());
    EXPECT_EQ(guards.seen, (std::vector<std::string>{"(x)", "1", "y", "(g)"}));
}

TEST(Tools, MapWithNonExprResultsGivesNulls) {
    V toText = V(rt::makeFunction("text", 1, [](std::span<const V>) { return V("no"); }));
    EXPECT_EQ(Printer::toString(Tools::map(parse("a + b").get(), toText).get()), "??NULL?? + ??NULL??");
    ExprRef id = parse("x");
    // An identifier has no children, so the callback has no effect: the result is a new node
    // around the very same enum value.
    ExprRef same = Tools::map(id.get(), toText);
    EXPECT_NE(same.get(), id.get());
    EXPECT_EQ(same->e.get(), id->e.get());
}

TEST(Tools, NullArgumentsRaise) {
    EXPECT_THROW(Tools::iter(nullptr, V()), rt::Error);
    // The tree is sound here and the callback is null: it raises because `a + b` has children to
    // call it with. A node without any gets through, as the foreign node below shows.
    EXPECT_THROW(Tools::iter(parse("a + b").get(), V()), rt::Error);
    EXPECT_THROW(Tools::argCount(V()), rt::Error);
    EXPECT_THROW(Tools::last(nullptr), rt::Error);
}

TEST(Tools, ClassPaths) {
    // The segment before the last is dropped: "a.b.Outer.Inner" loses Outer. A path of one segment
    // has nothing to drop and is returned as it is.
    const std::vector<std::pair<const char*, const char*>> inner = {
        {"a.b.Outer.Inner", "a.b.Inner"}, {"Outer.Inner", "Inner"}, {"Plain", "Plain"}};
    for (const auto& [path, expected] : inner) EXPECT_EQ(Tools::removeInnerClass(path), expected);
    EXPECT_EQ(Tools::getClass("quorvex.hscript.Parser").asClass(), Parser::staticClass());
    // There is no class under this path; it is found because dropping Outer gives
    // "quorvex.hscript.Parser".
    EXPECT_EQ(Tools::getClass("quorvex.hscript.Outer.Parser").asClass(), Parser::staticClass());
    EXPECT_EQ(Tools::getClass("quorvex.hscript.Token").asEnum(), Token::info());
    EXPECT_TRUE(Tools::getClass("no.Such").isNull());
}

TEST(Tools, SmallHelpers) {
    auto record = rt::make<rt::Record>();
    // The field holds a number, not a function: isIterable asks whether the field is there, not
    // whether it can be called.
    record->set("iterator", V(1));
    EXPECT_FALSE(Tools::isIterable(V()));
    EXPECT_FALSE(Tools::isIterable(V(3)));
    EXPECT_TRUE(Tools::isIterable(V(rt::make<rt::Array>())));
    EXPECT_TRUE(Tools::isIterable(V(rt::make<rt::StringMap>())));
    EXPECT_TRUE(Tools::isIterable(V(record)));
    EXPECT_EQ(Tools::argCount(V(rt::makeFunction("two", 2, [](std::span<const V>) { return V(); }))), 2);
    // A value that is not a function gives -1, while null raises (see NullArgumentsRaise).
    // Likewise `last` gives null for an empty list but raises for a missing one.
    EXPECT_EQ(Tools::argCount(V(record)), -1);
    EXPECT_TRUE(Tools::last(rt::make<rt::Array>().get()).isNull());
    EXPECT_EQ(Tools::last(rt::make<rt::Array>(std::vector<V>{V("a"), V("b")}).get()).toString(), "b");
    // Two spaces put x at offset 2, and mk copies that position to the node it makes.
    ExprRef at = parse("  x");
    ExprRef made = Tools::mk(ExprDef::make(ExprDef::EBreak), at.get());
    EXPECT_EQ(made->pmin, 2);
    EXPECT_EQ(Tools::expr(made.get()), ExprDef::make(ExprDef::EBreak));
}

// Scripts can build trees by name with values of another enum where a node kind expects its
// own; every reader must treat them as unknown instead of reading past their arguments.
TEST(Tools, ForeignEnumValuesInTreesAreHarmless) {
    auto at = [](EnumRef e) { return rt::make<Expr>(std::move(e), 0, 0, "hscript", 1); };
    auto list = [](std::vector<V> items) { return V(rt::make<rt::Array>(std::move(items))); };
    // A token sits where an ExprDef belongs. A reader going by the constructor index alone would
    // take it for some expression kind and look for arguments that TDot does not have.
    ExprRef foreignKind = at(Token::shared(Token::TDot));
    ExprRef constOfToken = at(ExprDef::make(ExprDef::EConst, {V(Token::shared(Token::TEof))}));
    ExprRef enumOfTokens = at(ExprDef::make(ExprDef::EEnum, {V("E"), list({V(Token::shared(Token::TDot))})}));
    EXPECT_EQ(Printer::toString(foreignKind.get()), "");
    EXPECT_EQ(Printer::toString(constOfToken.get()), "null");
    EXPECT_EQ(Printer::toString(enumOfTokens.get()), "enum E {\n  null;\n}");
    EXPECT_EQ(rt::make<Printer>()->typeToString(Token::shared(Token::TDot)), "");
    EXPECT_FALSE(Parser::isBlock(foreignKind.get()));
    // The null callback does no harm, since a foreign node has no children to call it with.
    Tools::iter(foreignKind.get(), V());
    EXPECT_EQ(Tools::map(foreignKind.get(), V())->e, foreignKind->e);
    auto p = rt::make<Parser>();
    // Unlike the readers above, the parser's own methods raise when given a value of the wrong
    // enum, a null token or a node without an expression.
    EXPECT_THROW(p->push(ExprDef::make(ExprDef::EBreak)), rt::Error);
    EXPECT_THROW(p->push(nullptr), rt::Error);
    EXPECT_THROW(p->mapCompr("t", at(nullptr)), rt::Error);
}

}  // namespace
}  // namespace hscript_test
