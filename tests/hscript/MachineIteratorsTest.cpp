// Loops over the runtime's own iterators, which the machine walks without calling their functions,
// leave what the tree walk leaves: a map's values as they were as the loop began, the iterator
// objects of arrays and maps read at the position their functions share (whatever the body calls
// of them, or whichever loop resumes them), their functions replaced, and iterators of keys and
// values over arrays (read live) and maps. A script's own iterator, whose functions the machine runs
// on frames of its run loop, leaves what the walk leaves however its functions end or change.
#include "MachineHost.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(MapValues, SameValueAsTheTreeWalk, testing::Values(
    "var m = ['a' => 1, 'b' => 2, 'c' => 3]; var r = []; for (v in m) { r.push(v); m.set('d', 4); m.remove('a'); m.set('b', 20); } "
    "r.push(m.get('b')); r",
    "var m = [1 => 'x', 2 => 'y']; var r = []; for (v in m) for (w in m) r.push(v + w); r",
    "var k = {}; var m = [k => 1, {} => 2]; var s = 0; for (v in m) { if (v == 2) break; s += v; } s",
    "var m = ['a' => 1, 'b' => 2]; var fs = []; for (v in m) fs.push(function() return v * 10); [for (f in fs) f()]",
    "var m = ['a' => 1]; m.remove('a'); var r = []; for (v in m) r.push(v); r.length"));

INSTANTIATE_TEST_SUITE_P(ItemsWalks, SameValueAsTheTreeWalk, testing::Values(
    "var a = [1, 2, 3]; var it = a.iterator(); var r = []; for (x in it) { r.push(x); if (x == 1) r.push(it.next()); "
    "if (x == 3) a.push(9); } r.push(it.hasNext()); r",
    "var a = [1, 2, 3, 4, 5]; var r = []; for (x in a.iterator()) { a.pop(); r.push(x); } r",
    "var a = [1, 2, 3, 4]; var it = a.iterator(); for (x in it) if (x == 2) break; var rest = []; for (x in it) rest.push(x); rest",
    "var m = ['a' => 1, 'b' => 2, 'c' => 3]; var ks = m.keys(); var r = []; for (k in ks) { r.push(k); m.remove('c'); } "
    "for (v in m.iterator()) r.push(v); r",
    "var a = [1, 2, 3]; var b = [7, 8].iterator(); var it = a.iterator(); it.next = b.next; it.hasNext = b.hasNext; var r = []; "
    "for (x in it) r.push(x); r.push(b.hasNext()); r",
    "var a = [1, 2, 3]; var it = a.iterator(); var n = 0; it.hasNext = function() return n++ < 3; var r = []; for (x in it) "
    "r.push(x); r",
    "var a = [1, 2]; var it = a.iterator(); var r = []; for (x in it) { r.push(x); for (y in it) r.push('in ' + y); } r",
    "var its = [[1, 2].iterator(), [3].iterator()]; var r = []; for (it in its) for (x in it) r.push(x); r"));

INSTANTIATE_TEST_SUITE_P(KeysAndValues, SameValueAsTheTreeWalk, testing::Values(
    "var a = [5, 6, 7]; var r = []; for (kv in a.keyValueIterator()) { r.push(kv.key + ':' + kv.value); if (kv.key == 0) a.push(8); } r",
    "var m = ['x' => 1, 'y' => 2, 'z' => 3]; var it = m.keyValueIterator(); var r = []; for (kv in it) { r.push(kv.key); "
    "if (it.hasNext()) r.push(it.next().value); m.set('w', 4); } r",
    "var m = [1 => 'a', 2 => 'b']; var s = ''; for (kv in m.keyValueIterator()) { if (kv.key == 2) continue; s += kv.value; } s",
    "var kvs = []; for (kv in [1, 2].keyValueIterator()) kvs.push(kv); kvs[0].value = 10; [kvs[0].value, kvs[1].key]",
    // Pairs kept on some passes (by a list, by the last pass's local) and held only for a while on
    // others: each pass's pair is its own, as it was given, whatever the ones before it became.
    "var m = ['a' => 1, 'b' => 2, 'c' => 3, 'd' => 4, 'e' => 5]; var kept = []; var prev = null; var r = []; "
    "for (kv in m.keyValueIterator()) { if (kv.value % 2 == 0) kept.push(kv); var t = [kv]; t.pop(); "
    "if (prev != null) r.push(prev.key + prev.value); if (kv.value != 3) prev = kv; kv.value *= 10; } "
    "for (p in kept) r.push(p.key + p.value); r",
    "var r = []; for (kv in [10, 20, 30, 40].keyValueIterator()) { r.push(kv.extra); kv.extra = kv.key; } var f = []; "
    "for (kv in ['x' => 1, 'y' => 2, 'z' => 3].keyValueIterator()) { r.push(kv.key); kv = {key: 'mine', value: 0}; } "
    "for (kv in ['u' => 7, 'v' => 8].keyValueIterator()) { f.push(function() return kv.key + kv.value); kv.value++; } "
    "for (g in f) r.push(g()); r",
    // A map's keys listed again and again, appended to, and looked up with, as the map changes.
    "var m = ['a' => 1, 'b' => 2]; var r = []; for (i in 0...2) for (k in m.keys()) { r.push(k + m[k]); k += '!'; r.push(k); } "
    "m.remove('a'); m.set('c', 3); for (kv in m.keyValueIterator()) { var t = kv.key; t += '?'; r.push(t + m[kv.key]); } "
    "for (k in m.keys()) { m.set(k + k, 0); r.push(m[k]); } r.push([for (k in m.keys()) k].join(',')); r"));

// (The counter is captured, so every value made by `count` has functions of the same bodies.)
#define COUNT_DOWN "function count(k) { var c = k; return {hasNext: function() return c > 0, next: function() return c--}; } "

INSTANTIATE_TEST_SUITE_P(ScriptIterators, SameValueAsTheTreeWalk, testing::Values(
    COUNT_DOWN "var s = 0; var r = []; for (i in 0...30) for (x in count(i % 4)) { s += x * i; r.push(x); } var out = [s, r.length, r[5]]; out",
    // Left by break, continue and return, and resumed by a second loop where the first left it.
    COUNT_DOWN "var r = []; var it = count(6); for (x in it) { if (x == 5) continue; if (x == 3) break; r.push(x); } "
    "for (x in it) r.push(-x); function f() { for (x in count(9)) if (x < 7) return x; return 0; } r.push(f()); r",
    // Nested over one iterator, and each function calling the other's loop.
    COUNT_DOWN "var it = count(5); var r = []; for (x in it) for (y in it) r.push(x * 10 + y); r",
    "var r = []; function walk(d) { var n = 0; return {hasNext: function() return n < 2, "
    "next: function() { n++; if (d > 0) for (x in walk(d - 1)) r.push(d + ':' + x); return n; }}; } "
    "for (x in walk(3)) r.push('top ' + x); r",
    // hasNext and next replaced while the loop runs: the loop keeps the ones it read as it began.
    "var n = 0; var it = {hasNext: function() return n < 4, next: function() return n++}; var r = []; "
    "for (x in it) { r.push(x); it.hasNext = function() return false; it.next = function() return 99; } r.push(it.next()); r",
    // What hasNext answers read as a truth: numbers, null, a text.
    "var answers = [1, 2, -1, true, 0]; var i = 0; var it = {hasNext: function() return answers[i], next: function() return i++}; "
    "var r = []; for (x in it) r.push(x); i = 0; answers = [1, null]; for (x in it) r.push(x); r",
    // Functions of other kinds: a native hasNext with a script next, a bound method, one taking an argument.
    "var a = [1, 2, 3].iterator(); var r = []; var it = {hasNext: a.hasNext, next: function() return a.next() * 2}; "
    "for (x in it) r.push(x); r",
    "var r = []; var q = [4, 5]; var it = {hasNext: function(?k) return q.length > 0, next: q.pop}; for (x in it) r.push(x); r",
    // A next that throws: caught around the loop, inside the body's call, or by the script's caller.
    "var n = 0; var it = {hasNext: function() return true, next: function() { if (n == 3) throw 'done at ' + n; return n++; }}; "
    "var r = []; try { for (x in it) r.push(x); } catch (e:Dynamic) r.push(e); r.push(n); r",
    "var n = 0; var it = {hasNext: function() { if (n > 2) throw 'no more'; return true; }, next: function() return n++}; "
    "var r = []; for (i in 0...2) { try { for (x in it) r.push(x + i * 10); } catch (e:String) r.push(e + i); } r",
    // Recursion through an iterator's next.
    "function deep(d) { var it = {hasNext: function() return d < 60, next: function() return deep(d + 1) + 1}; "
    "for (x in it) return x; return 0; } deep(0)"));

// Records that are not their own iterator, or are one of functions of other kinds: one whose
// iterator method gives the iterator, one whose iterator field is null, and one holding an array
// iterator's own functions; what a record lacking hasNext or next raises.
INSTANTIATE_TEST_SUITE_P(RecordsAsIterators, SameValueAsTheTreeWalk, testing::Values(
    COUNT_DOWN "var r = []; var o = {iterator: function() return count(3), hasNext: function() return false, next: null}; "
    "for (x in o) r.push(x); r",
    "var n = 0; var r = []; var it = {iterator: null, hasNext: function() return n < 3, next: function() return n++}; "
    "for (x in it) r.push(x); r",
    "var a = [5, 6, 7].iterator(); var r = []; var it = {next: a.next, hasNext: a.hasNext}; for (x in it) { r.push(x); a.next(); } r",
    "var r = []; for (o in [{hasNext: function() return true}, {next: function() return 1}, {}]) { "
    "try for (x in o) r.push(x) catch (e:Dynamic) r.push('invalid'); } r"));

// An iterator's functions that read the locals by name as they run, themselves or through a value.
INSTANTIATE_TEST_SUITE_P(ScriptIteratorsReadingLocals, SameValueWithTheHost, testing::Values(
    "var n = 0; var it = {hasNext: function() return n < 3, next: function() { var v = n++; return [v, self.locals.exists('v')]; }}; "
    "var r = []; for (x in it) r.push(x); r",
    "var n = 0; var see = function() return self.declared.length; var it = {hasNext: function() return n < 2, "
    "next: function() { n++; return see(); }}; var r = []; for (x in it) { var y = x; r.push(y); } r",
    "var n = 0; var read = self.resolve; var it = {hasNext: function() return n < 3, next: function() { var v = n++; "
    "return read('v') * 10; }}; var r = []; for (x in it) r.push(x); r",
    // A body that takes the log back past where it began, then fails where it is caught.
    "var a = 1; function f() { var b = 2; self.restore(0); return missing; } var r = 0; try f() catch (e:Dynamic) r = 1; "
    "var out = [r, self.declared.length]; out",
    "var a = 1; var it = {hasNext: function() return true, next: function() { self.restore(0); return missing; }}; var r = 0; "
    "try for (x in it) {} catch (e:Dynamic) r = 1; var out = [r, self.declared.length]; out"));

// Failures of an iterator's functions that nothing in the script catches, with their lines: raised,
// a break or continue of no loop of theirs, and the nesting limit reached through next.
INSTANTIATE_TEST_SUITE_P(ScriptIteratorsFailing, SameAsTheTreeWalk, testing::Values(
    "var n = 0;\nvar it = {hasNext: function() return n < 3, next: function() {\n  var v = n++;\n  if (v == 1) v.nothing();\n"
    "  return v;\n}};\nvar r = [];\nfor (x in it) r.push(x);\nr",
    "var it = {hasNext: function() { break; return true; }, next: function() return 1};\nfor (x in it) {}\n1",
    "var it = {hasNext: function() return true, next: function() { continue; return 1; }};\nfor (x in it) {}\n1",
    "function deep(d) {\n  var it = {hasNext: function() return true, next: function() return deep(d + 1)};\n"
    "  for (x in it) return x;\n  return 0;\n}\nvar r = 0;\ntry deep(0) catch (e:Dynamic) r = 1;\nr + deep(0);"));

#undef COUNT_DOWN

}  // namespace
}  // namespace hscript_test
