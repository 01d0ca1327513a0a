// A function's frame reads a global where an earlier frame of its program found it, while nothing
// could have moved it, and leaves what the tree walk leaves: the global rebound between calls and
// inside one, removed, so many globals added that the table's entries move, the table replaced,
// written by native code, the interpreter reset; and two interpreters running one tree.
#include "MachineHost.h"
#include "quorvex/rune/lib/Math.h"
#include "ScriptFixture.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(GlobalsFoundByEarlierFrames, SameValueAsTheTreeWalk, testing::Values(
    "import Math; g = 1; function f() return Math.floor(2.5) + g; var r = []; for (i in 0...3) { r.push(f()); g = 'x' + i; } r",
    "g = 1; function h() { g = 5; return 1; } function f() return g + h() + g; var r = []; for (i in 0...3) r.push(f()); r",
    "g = 1; function f(k) return k < 1 ? g : f(k - 1) + g; var r = [f(3)]; g = 10; r.push(f(3)); r"));

INSTANTIATE_TEST_SUITE_P(GlobalsFoundByEarlierFramesWithTheHost, SameValueWithTheHost, testing::Values(
    "g = 1; function f() return g; var r = [f()]; for (k in 0...100) self.variables.set('v' + k, k); r.push(f()); g = 7; "
    "r.push(f()); r.push(v99); r",
    "g = 1; function f() return g; var r = [f()]; self.variables.remove('g'); try { r.push(f()); } catch (e:Dynamic) "
    "{ r.push('gone'); } g = 3; r.push(f()); r",
    "g = 1; function f() return g; var r = [f()]; var copy = self.variables.copy(); copy.set('g', 'copied'); "
    "self.variables = copy; r.push(f()); g = 2; r.push(f()); r",
    "g = 1; function f() return g; var r = [f()]; var set = self.variables.set; hostCall(set, 'g', 'host'); r.push(f()); "
    "for (k in 0...50) hostCall(set, 'w' + k, k); r.push(f()); r",
    "g = 1; function f() return g; var r = []; var w = watched(function(v) { for (k in 0...40) self.variables.set('u' + k, v); "
    "g = v; }); for (i in 0...3) { r.push(f()); w.v = i * 10; r.push(f()); } r"));

// One tree run by two interpreters in turn, each with globals of its own: neither reads a place the
// other found, nor one its own table has since let go of.
TEST(GlobalsFoundByEarlierFrames, TwoInterpretersRunningOneTreeReadTheirOwn) {
    const ExprRef tree = parse("function f() return Math.floor(2.5) + g; var s = 0; for (i in 0...3) s += f(); s");
    const rt::Ref<Interp> a = rt::make<Interp>(), b = rt::make<Interp>();
    for (Interp* in : {a.get(), b.get()}) in->setVar("Math", rt::Value(quorvex::rune::lib::Math::staticClass()));
    a->setVar("g", rt::Value(1));
    b->setVar("g", rt::Value(100));
    EXPECT_EQ(a->execute(tree.get()).toInt(), 9);
    EXPECT_EQ(b->execute(tree.get()).toInt(), 306);
    for (int k = 0; k < 100; ++k) a->setVar("v" + std::to_string(k), rt::Value(k));
    a->setVar("g", rt::Value(4));
    EXPECT_EQ(a->execute(tree.get()).toInt(), 18);
    a->resetVariables();
    a->setVar("Math", rt::Value(quorvex::rune::lib::Math::staticClass()));
    a->setVar("g", rt::Value(-2));
    EXPECT_EQ(a->execute(tree.get()).toInt(), 0);
    EXPECT_EQ(b->execute(tree.get()).toInt(), 306);
}

}  // namespace
}  // namespace hscript_test
