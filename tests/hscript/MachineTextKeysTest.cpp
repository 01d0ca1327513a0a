// Maps of texts read, written and updated at texts a script holds (a list's names, a loop's
// variable), which a map finds again where it last found the same text object, leave what the tree
// walk leaves: whatever keys are added, removed or cleared between the looks, the map replaced,
// more texts than it remembers, the same text in other objects, and a text grown after its look.
#include "MachineHost.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(TextKeysFoundAgain, SameValueAsTheTreeWalk, testing::Values(
    "var names = ['Hey!', 'Flash', 'Zoom']; var m = ['Hey!' => 0, 'Flash' => 0, 'Zoom' => 0]; var r = []; "
    "for (i in 0...7) { var e = names[i % 3]; m[e] = m[e] + 1; m[e] += 2; m[e]++; r.push(m[e]); } r.push(m); r",
    // Keys added and removed between the looks move the entries after them.
    "var names = ['a', 'b', 'c', 'd']; var m = ['a' => 1, 'b' => 2, 'c' => 3]; var r = []; "
    "for (i in 0...12) { var k = names[i % 4]; r.push(m[k]); if (m[k] == null) m[k] = i; else m[k] = m[k] + 10; "
    "if (i % 5 == 2) m.remove(names[(i + 1) % 4]); if (i == 7) m.clear(); r.push(m.exists(k)); } r.push(m); r",
    // More texts than a map remembers, in a map past the size of its index, two maps and one
    // replaced by another with the same texts in other places.
    "var names = [for (i in 0...24) 'k' + i]; var m = ['k0' => 0]; var o = ['k3' => 0, 'k1' => 0]; var r = []; "
    "for (n in names) m[n] = 0; for (p in 0...3) { for (i in 0...24) { var k = names[(i * 7) % 24]; m[k] += i; "
    "if (o.exists(k)) o[k] = o[k] + m[k]; } if (p == 1) { m.remove('k5'); o = ['k1' => 1, 'k3' => 3]; } } "
    "r.push(m); r.push(o); r",
    // The same text in other objects, and a key not a text, both find the entry.
    "var m = ['hits' => 1]; var h = 'hi' + 'ts'; var r = []; for (i in 0...3) { var k = i == 1 ? 'hits' : 'h' + 'its'; "
    "m[k] = m[k] + 1; m[h] += 1; r.push(m['hits']); } var im = ['1' => 'one']; r.push(im[1]); r",
    // A text grown after the map found it is another key.
    "var m = ['a' => 1, 'ab' => 2]; var r = []; var k = 'xa'.substr(1); for (i in 0...2) { r.push(m[k]); m[k] = m[k] + 10; k += 'b'; } "
    "k += 'c'; r.push(m[k]); m[k] = 5; r.push(m); r"));

// The tree walk finds texts the same way, so what a grown text finds is looked at here (a text of
// its own, which nothing else holds, is grown in place).
TEST(TextKeysFoundAgain, ATextGrownAfterItsLookFindsItsNewText) {
    const char* const script =
        "var m = ['a' => 1, 'ab' => 2]; var r = []; var k = 'xa'.substr(1); for (i in 0...3) { r.push(m[k]); m[k] = m[k] + 10; k += 'b'; } r";
    for (const rt::Ref<Interp>& in : {rt::make<Interp>(), rt::Ref<Interp>(rt::make<TreeWalkOnly>())})
        EXPECT_EQ(run(script, in.get()).toString(), "[1,2,null]");
}

}  // namespace
}  // namespace hscript_test
