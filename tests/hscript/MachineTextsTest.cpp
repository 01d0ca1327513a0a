// Texts joined by "+" on the machine, which grows the text so far in place when nothing else holds
// it, leave what the tree walk leaves: whatever holds a text part way (a local, an array, a field,
// a closure), texts joined to themselves, every kind of value joined (objects, whose string forms
// run script code, among them), texts that are not ASCII, and the operator's entry replaced. A join of
// values whose text forms run no code (null, truths, numbers, texts) is made where they are: its
// texts measured right whatever their parts, and a join refused for its room caught as the walk
// catches it.
#include "../MemoryLimit.h"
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
    "var r = []; for (i in 0...2) { var n = 1 + i + ' apples ' + 2 + 3; r.push(n); } r",
    // Every kind whose text form runs no code on either side, in conditions, stores and updates.
    "var vs:Array<Dynamic> = [null, true, false, 0, -1, 300, -2147483647 - 1, 2147483647, 0.5, -0.0, 1e21, 1 / 0, -1 / 0, "
    "0.0 / 0.0, 1e15, 123456789012.0, '', 'a', 'é', '日本', '😀']; var r = []; "
    "for (x in vs) for (y in vs) { var t = x + y; if (x + 'k' != y + 'k') r.push(t); r.push(('' + t).length); } r",
    "var r = []; var t = 'x'; for (i in 0...4) { var u = i + t; t = u + null + (i * 0.25) + (i == 2); r.push(t); "
    "r.push(t.length); r.push(t.charCodeAt(t.length - 1)); } r",
    "var o = {s: 'p', n: 2}; var a = ['q', 1.5]; var r = []; for (i in 0...3) { r.push(o.s + i); r.push(a[0] + a[1] + o.n); "
    "o.s = o.s + i; a[0] += 'é'; r.push(a[0].length); } r.push(o); r",
    "var r = []; for (i in 0...3) { r.push(switch ('c' + i) { case 'c1': 'one'; default: 'other' + (i + 0.5); }); } r"));

// The tree walk joins texts by the same function, so the lengths are looked at here: an ASCII text
// joined to anything measured as its bytes, and a join with any text that is not ASCII measured
// whole, on the machine and on the walk.
TEST(TextsJoined, AreMeasuredRightWhateverTheirParts) {
    const char* const cases[][2] = {
        {"var r = []; for (i in 0...2) r.push(('n' + (i - 1) + 2.5 + true + null).length); r", "[14,13]"},
        {"var r = []; for (i in 0...2) r.push(('é' + i).length); r", "[2,2]"},
        {"var r = []; for (i in 0...2) r.push((i + '😀').length); r", "[3,3]"},
        {"var r = []; for (i in 0...2) { var t = '日' + i; r.push(t.charCodeAt(0)); r.push(t.charCodeAt(1)); } r", "[26085,48,26085,49]"},
        {"var r = []; for (i in 0...2) r.push((1e21 + 'x' + (1 / 0) + (0.1 + 0.2)).length); r", "[17,17]"},
    };
    for (const auto& [script, expected] : cases)
        for (const rt::Ref<Interp>& in : {rt::make<Interp>(), rt::Ref<Interp>(rt::make<TreeWalkOnly>())})
            EXPECT_EQ(run(script, in.get()).toString(), expected) << script;
}

// A join refused for the room it asks, inside a try and past it: the run goes on as the walk's does.
TEST(TextsJoined, RefusedForTheirRoomInATryLeaveWhatTheWalkLeaves) {
    const MemoryLimit limit(16);
    const char* const scripts[] = {
        "var r = []; var s = 'x'; for (i in 0...3) { try { for (j in 0...40) s = s + 1 + s; } catch (e:Dynamic) { r.push(i); } "
        "r.push('after ' + i); s = 'y' + i; } r.push(s); r",
        "function grow(s) { while (true) s = s + s + null; return s; } var r = []; for (i in 0...2) { try { grow('z' + i); } "
        "catch (e:Dynamic) { r.push('' + e); } r.push('after ' + i); } r",
    };
    for (const char* script : scripts) {
        auto machine = rt::make<Interp>();
        auto walk = rt::make<TreeWalkOnly>();
        const std::string got = outcome(*machine, script);
        EXPECT_EQ(got, outcome(*walk, script)) << script;
        EXPECT_NE(got.find("after 1"), std::string::npos) << got;
    }
}

INSTANTIATE_TEST_SUITE_P(TextsJoinedWithTheHost, SameValueWithTheHost, testing::Values(
    "var k = 0; var s = spoken(function() { k++; return 'said' + k; }); var r = []; "
    "for (i in 0...3) { var t = 'a' + s + 'b' + s + i; r.push(t); } r.push(k); r",
    "var r = []; for (i in 0...4) { if (i == 2) self.binops.set('+', self.binops.get('-')); r.push('v' + i + 'w'); } r"));

}  // namespace
}  // namespace hscript_test
