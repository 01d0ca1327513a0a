// Native work a script asks for (searching, matching, replacing, splitting, serialising, printing,
// parsing, joining, sorting, copying) looks at the time budget and the memory bound as it goes:
// one call on a large input ends with the script's error, not only at the interpreter's look after
// it returns. The test's clock moves a second a reading, so a call that looks only before and after
// its work stays inside the 5 s budget, and one that looks as it goes passes it.
#include "../BudgetClock.h"
#include "../MemoryLimit.h"
#include "InterpFixture.h"
#include "runtime/ClassInfo.h"

namespace hscript_test {
namespace {

class TreeWalkOnly final : public Interp {};

// Inputs made before the call, outside it: a text of 2 MiB of "a", a needle that nearly matches
// it everywhere, a list of a million numbers, a native comparator, a long source and its tree, and
// the classes the calls are of.
rt::Ref<Interp> withInputs(rt::Ref<Interp> in) {
    static const std::string text(size_t(2) << 20, 'a');
    static const std::string source = [] {
        std::string s = "{";
        for (int i = 0; i < 200000; ++i) s += "f(x);";
        return s + "}";
    }();
    static const ExprRef tree = parse(source);
    auto list = rt::make<rt::Array>();
    for (int32_t i = 0; i < 1000000; ++i) list->push(rt::Value(i));
    in->variables->set("text", rt::Value(text));
    in->variables->set("needle", rt::Value(std::string(1000, 'a') + "b"));
    in->variables->set("list", rt::Value(list));
    in->variables->set("cmp", rt::Value(rt::makeFunction("cmp", 2, [](std::span<const rt::Value>) { return rt::Value(0); })));
    in->variables->set("source", rt::Value(source));
    in->variables->set("tree", rt::Value(tree));
    for (const char* name : {"StringTools", "haxe.Serializer"})
        in->variables->set(std::string(name).substr(std::string(name).rfind('.') + 1), rt::Value(rt::ClassInfo::byName(name)));
    return in;
}

// The message of what a run raised, whether the interpreter's error or a native call's.
std::string raised(const std::string& code, Interp* in) {
    const std::string f = failure(code, false, in);
    return f.rfind("thrown:", 0) == 0 ? f.substr(7) : f;
}

const char* const kLongCalls[] = {
    "text.indexOf(needle);",
    "text.lastIndexOf(needle);",
    "text.lastIndexOf('b');",
    "text.split(needle);",
    "text.split('');",
    "StringTools.replace(text, needle, 'x');",
    "StringTools.replace(text, '', 'x');",
    "StringTools.contains(text, needle);",
    "new EReg('(a|aa)*c|a', 'g').replace(text.substr(0, 30000), 'x');",
    "new EReg('(a|aa)*(c|d)', '').match(text.substr(0, 64));",
    "var a:Dynamic = [1]; for (i in 0...20) a = [a, a]; Serializer.run(a);",
    "var a:Dynamic = [1]; for (i in 0...20) a = [a, a]; a.toString();",
    "list.join(',');",
    "list.indexOf(-1);",
    "list.lastIndexOf(-1);",
    "list.sort(cmp);",
    "new quorvex.hscript.Parser().parseString(source);",
    "new quorvex.hscript.Printer().exprToString(tree);",
};

class LongNativeCall : public testing::TestWithParam<const char*> {};

TEST_P(LongNativeCall, EndsWithTheBudgetsErrorWithinTheCall) {
    for (const rt::Ref<Interp>& in : {rt::make<Interp>(), rt::Ref<Interp>(rt::make<TreeWalkOnly>())}) {
        withInputs(in);
        const BudgetClock clock(1000);
        EXPECT_EQ(raised(GetParam(), in.get()), "Script call took too long (more than 5 s)") << GetParam();
        EXPECT_EQ(shown(run("1 + 1", in.get())), "Int:2");
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, LongNativeCall, testing::ValuesIn(kLongCalls));

// The same calls on small inputs give what they always gave, looking at a budget that is never
// spent.
TEST(NativeWork, SmallInputsGiveTheirResults) {
    const EvalCase cases[] = {
        {"'abcabc'.indexOf('ca')", "Int:2"},
        {"'abcabc'.lastIndexOf('bc')", "Int:4"},
        {"'abcabc'.lastIndexOf('bc', 3)", "Int:1"},
        {"'abcabc'.lastIndexOf('')", "Int:6"},
        {"'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab'.lastIndexOf('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab')", "Int:5"},
        {"'baaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab'.lastIndexOf('baaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', 0)", "Int:0"},
        {"'abcabc'.indexOf('x')", "Int:-1"},
        {"'a,b,,c'.split(',').join('|')", "String:a|b||c"},
        {"'h\\u00e9'.split('').length", "Int:2"},
        {"StringTools.replace('abab', 'b', 'xy')", "String:axyaxy"},
        {"StringTools.replace('abc', '', '-')", "String:a-b-c"},
        {"StringTools.contains('abc', 'bc')", "Bool:true"},
        {"new EReg('b(.)', 'g').replace('abcabd', '[$1$$]')", "String:a[c$]a[d$]"},
        {"new EReg('b', 'g').split('abcabd').join('|')", "String:a|ca|d"},
        {"new EReg('', 'g').split('h\u00e9!').length", "Int:5"},
        {"new EReg('', 'g').replace('h\u00e9!', '-')", "String:-h-\u00e9-!-"},
        {"new EReg('(a|aa)*c', '').match('aaac')", "Bool:true"},
        {"var a = [3, 1, 2]; a.sort(function(x, y) return x - y); a.join(',')", "String:1,2,3"},
        {"[1, 2, 3].copy().slice(1).join(',')", "String:2,3"},
    };
    for (const EvalCase& c : cases) {
        const BudgetClock clock(1);
        EXPECT_EQ(shown(run(c.text, withInputs(rt::make<Interp>()).get())), c.expected) << c.text;
    }
}

constexpr size_t kLimitMb = 16;

// What such a call builds (its text, its pieces, its copy) counts against the bound as it grows:
// the call ends with the bound's error before the process holds many times the bound.
const char* const kOutgrowingCalls[] = {
    "var a:Dynamic = [1]; for (i in 0...26) a = [a, a]; Serializer.run(a);",
    "new EReg('a+', '').replace(text, '$0$0$0$0$0$0$0$0$0$0');",
    "new EReg('', 'g').split(text);",
    "text.split('');",
    "StringTools.replace(text, 'a', 'aaaaaaaaaa');",
    "StringTools.replace(text, '', 'aaaaaaaaaa');",
    "StringTools.lpad('', 'x', 60000000);",
    "list.copy();",
    "list.slice(0);",
    "list.sort(cmp);",
};

class OutgrowingNativeCall : public testing::TestWithParam<const char*> {};

TEST_P(OutgrowingNativeCall, EndsWithTheBoundsError) {
    const MemoryLimit limit(kLimitMb);
    // The budget's clock stands still: only the bound ends a call, however slow the machine.
    const BudgetClock clock(0);
    for (const rt::Ref<Interp>& in : {rt::make<Interp>(), rt::Ref<Interp>(rt::make<TreeWalkOnly>())}) {
        withInputs(in);
        auto list = rt::make<rt::Array>();
        for (int32_t i = 0; i < 1200000; ++i) list->push(rt::Value(i));
        in->variables->set("list", rt::Value(list));
        EXPECT_EQ(raised(GetParam(), in.get()), "Script ran out of memory (more than 16 MB)") << GetParam();
        EXPECT_EQ(shown(run("1 + 1", in.get())), "Int:2");
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, OutgrowingNativeCall, testing::ValuesIn(kOutgrowingCalls));

}  // namespace
}  // namespace hscript_test
