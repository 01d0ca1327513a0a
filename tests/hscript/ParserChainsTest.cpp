// Chains of binary operators read in one pass (the operator tables as a parser is made with them)
// give the trees the general way gives, which a parser whose tables differ takes: the same nodes,
// operators, positions and lines, or the same error.
#include <random>

#include "ScriptFixture.h"
#include "quorvex/hscript/ObjectDecl.h"

namespace hscript_test {
namespace {

// Every node of a tree with its span and line, every argument in full.
std::string dump(const rt::Value& v) {
    if (const Expr* e = v.as<Expr>())
        return "<" + std::to_string(e->pmin) + "," + std::to_string(e->pmax) + "," + std::to_string(e->line) + ">" + dump(rt::Value(e->e));
    if (const rt::EnumValue* d = v.asEnumValue()) {
        std::string s = std::to_string(d->index) + "(";
        for (const rt::Value& a : d->args) s += dump(a) + ",";
        return s + ")";
    }
    if (const rt::Array* list = v.asArray()) {
        std::string s = "[";
        for (const rt::Value& item : list->items) s += dump(item) + ",";
        return s + "]";
    }
    if (const ObjectDecl* field = v.as<ObjectDecl>()) return field->name + ":" + dump(rt::Value(field->e));
    return v.toString();
}

// The tree of a text, or its error.
std::string parsed(Parser& p, const std::string& text) {
    try {
        return dump(rt::Value(p.parseString(text)));
    } catch (const rt::Error& e) {
        return "error " + e.value().toString();
    }
}

// A parser whose tables hold one entry more (an operator no text can spell), so that it reads
// chains the general way, with the same priorities.
rt::Ref<Parser> generalParser() {
    auto p = scriptParser();
    p->opPriority->set("@@", rt::Value(3));
    return p;
}

class Expressions {
public:
    explicit Expressions(uint32_t seed) : rng_(seed) {}

    std::string chain(int depth) {
        std::string s = operand(depth);
        for (int n = pick(5); n > 0; --n) s += space() + kOps[pick(std::size(kOps))] + space() + operand(depth);
        if (depth > 0 && pick(6) == 0) s += space() + "?" + space() + chain(depth - 1) + space() + ":" + space() + chain(depth - 1);
        return s;
    }

private:
    static constexpr const char* kOps[] = {"%",  "*",   "/",  "+",  "-",  "<<", ">>", ">>>", "|",   "&",   "^",    "==", "!=",
                                           ">",  "<",   ">=", "<=", "...", "&&", "||", "=",   "+=",  "-=",  "*=",   "/=", "%=",
                                           "?\?=", "<<=", "|=", "&=", "^=", "=>", "??", "+",   "*",   ">>>=", "!",   "~"};
    int pick(size_t n) { return static_cast<int>(rng_() % n); }
    // Spaces or a line break between tokens, so that lines differ along a chain.
    std::string space() {
        switch (pick(4)) {
            case 0: return "\n";
            case 1: return "";
            default: return " ";
        }
    }
    std::string operand(int depth) {
        if (depth <= 0) return leaf();
        const std::string inner = chain(depth - 1);
        switch (pick(17)) {
            case 0: return "(" + inner + ")";
            case 1: return "f(" + inner + ", " + leaf() + ")";
            case 2: return name() + ".b";
            case 3: return "a[" + inner + "]";
            case 4: return name() + "++";
            case 5: return std::string(kPrefixes[pick(4)]) + space() + operand(depth - 1);
            case 6: return "-" + std::to_string(pick(9));
            case 7: return "x -> " + inner;
            case 8: return "function(y) return " + inner;
            case 9: return "{a: " + inner + "}";
            case 10: return "[" + inner + ", " + leaf() + "]";
            case 11: return "@m " + operand(depth - 1);
            case 12: return "new Foo(" + inner + ")";
            case 13: return "if (" + leaf() + ") " + inner + " else " + leaf();
            case 14: return "(x:Int)";
            case 15: return "-(" + inner + ")";
            default: return leaf();
        }
    }
    std::string leaf() {
        switch (pick(6)) {
            case 0: return std::to_string(pick(100));
            case 1: return "2.5";
            case 2: return "'t'";
            case 3: return "-1.5";
            default: return name();
        }
    }
    std::string name() { return std::string(1, static_cast<char>('a' + pick(5))); }
    static constexpr const char* kPrefixes[] = {"-", "!", "~", "++"};
    std::mt19937 rng_;
};

TEST(OperatorChains, ReadInOnePassAsTheGeneralWayReadsThem) {
    auto fast = scriptParser();
    auto general = generalParser();
    for (uint32_t seed = 1; seed <= 4000; ++seed) {
        const std::string text = Expressions(seed).chain(3);
        ASSERT_EQ(parsed(*fast, text), parsed(*general, text)) << text;
    }
}

// Long chains, which the general way makes in time growing with the square of their length, and
// the nesting limit, met at about the same length either way.
TEST(OperatorChains, LongChainsAndTheNestingLimit) {
    auto fast = scriptParser();
    auto general = generalParser();
    for (int terms : {199, 600, 2000}) {
        std::string text = "var t = 'L'";
        for (int k = 1; k < terms; ++k) text += k % 3 ? " + a" : " * 2 - b\n";
        text += ";";
        const std::string got = parsed(*fast, text);
        EXPECT_EQ(got, parsed(*general, text)) << terms;
        EXPECT_EQ(got.starts_with("error"), terms == 2000) << terms << ": " << got.substr(0, 200);
    }
}

// Tables a script may write, each read the general way: operators made right-associative at
// several levels, operators taken out of the table (no priority), priorities moved.
rt::Ref<Parser> parserWithTables(int kind) {
    auto p = scriptParser();
    switch (kind) {
        case 0: p->opRightAssoc->set("+", rt::Value(true)), p->opRightAssoc->set("*", rt::Value(true)); break;
        case 1: p->opPriority->remove("^"), p->opPriority->remove("|"); break;
        case 2:
            p->opPriority->set("+", rt::Value(0)), p->opPriority->set("==", rt::Value(9));
            p->opRightAssoc->set("==", rt::Value(true)), p->opRightAssoc->set("=", rt::Value(false));
            break;
        default: p->resumeErrors = true, p->opRightAssoc->set("-", rt::Value(true)); break;
    }
    return p;
}

// The tree makeBinop makes of operands and operators, from the last operator to the first, each
// operand read alone by the same parser: the general rule itself. `ternary` holds the condition's
// "? then : else" after the last operand, if any.
std::string byMakeBinop(Parser& p, const std::vector<std::string>& operands, const std::vector<std::string>& ops,
                        const std::string& ternary = "") {
    ExprRef tree = p.parseString(operands.back() + ternary);
    for (size_t k = ops.size(); k-- > 0;) tree = p.makeBinop(ops[k], p.parseString(operands[k]), tree);
    return shape(tree.get());
}

// Chains drawn from operators of every level, with a ternary at the end now and then.
TEST(OperatorChains, AnyTablesGiveTheTreesMakeBinopGives) {
    static constexpr const char* kOps[] = {"+", "-", "*", "%", "<<", "|", "^", "&", "==", "<", "&&", "||", "??", "...", "=", "+=", "=>"};
    std::mt19937 rng(7);
    for (int kind = 0; kind < 4; ++kind) {
        auto p = parserWithTables(kind);
        for (int n = 0; n < 300; ++n) {
            const size_t length = 1 + rng() % 12;
            std::vector<std::string> operands{"a"}, ops;
            std::string text = "a";
            for (size_t k = 0; k < length; ++k) {
                ops.push_back(kOps[rng() % std::size(kOps)]);
                operands.push_back(std::string(1, static_cast<char>('b' + k % 20)));
                text += " " + ops.back() + " " + operands.back();
            }
            const std::string ternary = rng() % 4 == 0 ? " ? t : f" : "";
            ASSERT_EQ(shape(p->parseString(text + ternary).get()), byMakeBinop(*p, operands, ops, ternary)) << kind << ": " << text + ternary;
        }
    }
}

// A chain read the general way as long as the nesting limit lets it be (where each operator's
// making walked the whole rest of the chain before), the same tree as makeBinop's, and with the
// standard tables the same as the one pass of the standard way.
TEST(OperatorChains, LongChainsReadTheGeneralWay) {
    static constexpr const char* kOps[] = {"+", "*", "-", "+=", "&&", "+", "<<"};
    std::vector<std::string> operands{"a"}, ops;
    std::string text = "a";
    for (size_t k = 1; k < 900; ++k) {
        ops.push_back(kOps[k % std::size(kOps)]);
        operands.push_back(k % 5 ? "b" : "c");
        text += " " + ops.back() + (k % 11 ? " " : "\n") + operands.back();
    }
    auto odd = parserWithTables(0);
    EXPECT_EQ(shape(odd->parseString(text).get()), byMakeBinop(*odd, operands, ops));
    auto resumed = scriptParser();
    resumed->resumeErrors = true;
    EXPECT_EQ(parsed(*resumed, text), parsed(*scriptParser(), text));
}

// With errors resumed, a chain cut short keeps what makeBinop gives a missing right operand: the
// node ends where its left operand does, unless it is made again by an operator or a prefix.
TEST(OperatorChains, AChainCutShortWithErrorsResumed) {
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"a + b * ", "<0,4,1>8(+,<0,0,1>2(a,),<4,4,1>8(*,<4,4,1>2(b,),null,),)"},
        {"a * b + ", "<0,0,1>8(+,<0,4,1>8(*,<0,0,1>2(a,),<4,4,1>2(b,),),null,)"},
        {"a + -b * ", "<0,0,1>8(+,<0,0,1>2(a,),<5,0,1>8(*,<5,5,1>9(-,true,<5,5,1>2(b,),),null,),)"},
        {"a + b * c - ", "<0,0,1>8(-,<0,8,1>8(+,<0,0,1>2(a,),<4,8,1>8(*,<4,4,1>2(b,),<8,8,1>2(c,),),),null,)"},
    };
    auto p = scriptParser();
    p->resumeErrors = true;
    for (const auto& c : cases) EXPECT_EQ(parsed(*p, c.text), c.tree) << c.text;
}

// A script may change the tables as it likes: the chains then follow them.
TEST(OperatorChains, FollowTheTablesAScriptWrites) {
    auto p = scriptParser();
    EXPECT_EQ(shape(p->parseString("a + b * c").get()), "(a + (b * c))");
    p->opPriority->set("+", rt::Value(0));
    EXPECT_EQ(shape(p->parseString("a + b * c").get()), "((a + b) * c)");
    p->opPriority = scriptParser()->opPriority;
    EXPECT_EQ(shape(p->parseString("a + b * c").get()), "(a + (b * c))");
    p->opRightAssoc->set("-", rt::Value(true));
    EXPECT_EQ(shape(p->parseString("a - b - c").get()), "(a - (b - c))");
}

}  // namespace
}  // namespace hscript_test
