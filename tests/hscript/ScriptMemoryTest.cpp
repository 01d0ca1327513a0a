// What a script makes counts against the memory bound of all scripts (rt::ScriptMemory): a
// script that would take more is refused with a script error before the memory is taken, on the
// register machine and on the tree walk alike; what the failed run made is given back, and the
// next run works. Dropped containers that hold themselves are collected as the memory grows.
#include "../BudgetClock.h"
#include "../MemoryLimit.h"
#include "InterpFixture.h"

namespace hscript_test {
namespace {

class TreeWalkOnly final : public Interp {};

constexpr size_t kLimitMb = 16;

const char* const kOutgrowing[] = {
    // A string doubled until it passes the bound.
    "var s = 'x'; for (i in 0...40) s = s + s;",
    "var s = 'x'; for (i in 0...40) s += s;",
    // A text joined in turn, grown in place.
    "var s = 'x'; for (i in 0...20) s += s; var t = '-' + s + s + s + s + s + s + s + s + s + s + s + s + s + s + s + s + s + s + s + s;",
    // Lists grown by pushes, by a far write, by literals, by built-ins.
    "var a = []; while (true) a.push(a.length);",
    "var a = []; a[60000000] = 1;",
    "var a = []; a[600000] = 0; a.unshift(0);",
    "var a = []; a[600000] = 0; a.insert(0, 0);",
    "var a = [1]; for (i in 0...40) a = a.concat(a);",
    "var a = [for (i in 0...60000000) i];",
    "var a = []; while (true) a.push([0, 1, 2, 3, 4, 5, 6, 7]);",
    // Maps grown by entries and by long keys.
    "var m = [0 => 0]; var i = 0; while (true) { m.set(i, i); i++; }",
    "var k = 'k'; for (i in 0...16) k += k; var m = ['' => 0]; var i = 0; while (true) m.set(k + i++, 0);",
    // Byte blocks of a script's size, each under its own limit.
    "var a = []; for (i in 0...100) a.push(new haxe.io.Bytes(1000000));",
    // Text made of a tree that shares its branches: printing it, joining, concatenation.
    "var a:Dynamic = [1]; for (i in 0...40) a = [a, a]; trace(a);",
    "var a:Dynamic = [1]; for (i in 0...40) a = [a, a]; '' + a;",
    "var a:Dynamic = [1]; for (i in 0...40) a = [a, a]; a.toString();",
    "var s = 'x'; for (i in 0...20) s += s; [for (i in 0...100) s].join(',');",
};

class OutgrowingScript : public testing::TestWithParam<const char*> {};

TEST_P(OutgrowingScript, IsRefusedWithAScriptErrorAndTheNextRunWorks) {
    const MemoryLimit limit(kLimitMb);
    for (const bool treeWalk : {false, true}) {
        const size_t before = rt::ScriptMemory::held();
        {
            const rt::Ref<Interp> in = treeWalk ? rt::make<TreeWalkOnly>() : rt::make<Interp>();
            EXPECT_EQ(failure(GetParam(), false, in.get()), "thrown:Script ran out of memory (more than 16 MB)")
                << GetParam();
            EXPECT_EQ(shown(run("var a = [for (i in 0...1000) 'n' + i]; a[999]", in.get())), "String:n999");
        }
        // What the runs made went with their interpreter.
        EXPECT_LT(rt::ScriptMemory::held(), before + (size_t(1) << 20)) << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, OutgrowingScript, testing::ValuesIn(kOutgrowing));

// Loops that keep nothing but make containers holding themselves, far more than the bound in all,
// run to their end: the dropped ones are collected as the memory they hold grows.
const char* const kDropping[] = {
    "for (i in 0...400) { var a:Dynamic = []; a[100000] = a; } 1;",
    "for (i in 0...60) { var a:Dynamic = []; for (j in 0...100000) a.push(a); } 1;",
    "for (i in 0...400) { var m = [0 => null]; var a:Dynamic = [m]; a[100000] = 0; m.set(0, a); } 1;",
};

class DroppingScript : public testing::TestWithParam<const char*> {};

TEST_P(DroppingScript, RunsWithinTheBound) {
    const MemoryLimit limit(kLimitMb);
    // The budget's clock stands still: a loaded machine's slowness is not what is tested.
    const BudgetClock clock(0);
    for (const rt::Ref<Interp>& in : {rt::make<Interp>(), rt::Ref<Interp>(rt::make<TreeWalkOnly>())})
        EXPECT_EQ(shown(run(GetParam(), in.get())), "Int:1") << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Loops, DroppingScript, testing::ValuesIn(kDropping));

TEST(ScriptMemory, OnlyCountsOutsideScriptCalls) {
    const MemoryLimit limit(1);
    const size_t before = rt::ScriptMemory::held();
    // The game's own work is never refused, nor charged to the scripts.
    auto list = rt::make<rt::Array>();
    list->set(1 << 20, rt::Value(1));
    EXPECT_EQ(list->length(), (1 << 20) + 1);
    EXPECT_EQ(rt::ScriptMemory::held(), before);
    rt::ScriptMemory::reserve(size_t(8) << 20);
    EXPECT_EQ(rt::ScriptMemory::held(), before + (size_t(8) << 20));
    rt::ScriptMemory::release(size_t(8) << 20);
    EXPECT_EQ(rt::ScriptMemory::held(), before);
}

}  // namespace
}  // namespace hscript_test
