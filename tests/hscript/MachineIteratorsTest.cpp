// Loops over the runtime's own iterators, which the machine walks without calling their functions,
// leave what the tree walk leaves: a map's values as they were as the loop began, the iterator
// objects of arrays and maps read at the position their functions share (whatever the body calls
// of them, or whichever loop resumes them), their functions replaced, and iterators of keys and
// values over arrays (read live) and maps.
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
    "var kvs = []; for (kv in [1, 2].keyValueIterator()) kvs.push(kv); kvs[0].value = 10; [kvs[0].value, kvs[1].key]"));

}  // namespace
}  // namespace hscript_test
