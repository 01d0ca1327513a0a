// Texts joined by "+" on the machine, which grows the text so far in place when nothing else holds
// it, leave what the tree walk leaves: whatever holds a text part way (a local, an array, a field,
// a closure), texts joined to themselves, every kind of value joined (objects, whose string forms
// run script code, among them), texts that are not ASCII, and the operator's entry replaced.
#include "MachineHost.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(TextsJoined, SameValueAsTheTreeWalk, testing::Values(
    "var r = []; for (i in 0...3) { var t = 'n: ' + i + ', ' + (i * 300) + ' | ' + null + true + 2.5 + [i] + {a: i}; r.push(t); r.push(t.length); } r",
    "var r = []; for (i in 0...3) { var t = 'a' + i; var u = t + 'b' + t; r.push(t); r.push(u); } r",
    "var t = ''; for (i in 0...5) t = t + i + ','; [t, t.length]",
    "var r = []; var t = 'x'; for (i in 0...3) { t = t + t + i; r.push(t); } r",
    "var r = []; for (i in 0...3) { var a = ['p' + i]; var o = {s: 'q' + i}; var t = a[0] + '-' + o.s + '-' + a[0]; r.push(t); r.push(a); r.push(o); } r",
    "var fs = []; for (i in 0...3) { var t = 'c' + i; fs.push(function() return t); t = t + '!'; } var r = []; for (f in fs) r.push(f()); r",
    "var r = []; for (i in 0...3) { var t = 'é' + i + '日本' + '😀' + i; r.push(t); r.push(t.length); r.push(t.charAt(2)); } r",
    "var r = []; for (i in 0...2) { var n = 1 + i + ' apples ' + 2 + 3; r.push(n); } r"));

INSTANTIATE_TEST_SUITE_P(TextsJoinedWithTheHost, SameValueWithTheHost, testing::Values(
    "var k = 0; var s = spoken(function() { k++; return 'said' + k; }); var r = []; "
    "for (i in 0...3) { var t = 'a' + s + 'b' + s + i; r.push(t); } r.push(k); r",
    "var r = []; for (i in 0...4) { if (i == 2) self.binops.set('+', self.binops.get('-')); r.push('v' + i + 'w'); } r"));

}  // namespace
}  // namespace hscript_test
