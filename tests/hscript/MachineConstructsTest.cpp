// The constructs the register machine compiles beside the common forms leave what the tree walk
// leaves: switches on every kind of subject, tries, throws, function literals, `new`, map literals,
// declarations, the signals from inside any of them, and the forms the language refuses.
#include "MachineHost.h"

namespace hscript_test {
namespace {

// Subjects of every kind against patterns of every kind, by "==": numbers of either kind, texts,
// null, truths, arrays and records (themselves only), enum values (by their arguments); several
// patterns to a case, guards evaluated for each pattern, `_` passed over, patterns that are names,
// calls and expressions run only as far as the search goes, no match and no default.
INSTANTIATE_TEST_SUITE_P(Switches, SameValueAsTheTreeWalk, testing::Values(
    "function f(x) return switch (x) { case 1: 'one'; case 2.0: 'two'; case 'a', 'b': 'ab'; case null: 'null'; "
    "case true: 'true'; default: 'other'; } var o = {}; var r = []; for (v in [1, 2, 1.0, 2.5, 'a', 'b', 'c', null, true, false, 0, "
    "[1], o, -1, 2147483647]) r.push(f(v)); r",
    "var o = {}; var a = [1]; function f(x) { switch (x) { case o: return 'o'; case a: return 'a'; case {}: return 'new'; } "
    "return 'none'; } var r = [f(o), f(a), f({}), f([1]), f(null)]; r",
    "enum E { A; B(v:Int); C(s:String); } function f(x) return switch (x) { case E.A: 0; case E.B(1): 1; case E.B(2), E.C('x'): 2; "
    "default: 9; } var r = [f(E.A), f(E.B(1)), f(E.B(2)), f(E.B(3)), f(E.C('x')), f(E.C('y')), f(1)]; r",
    "var k = 0; function p(v) { k++; return v; } var r = []; for (i in 0...5) r.push(switch (i) { case p(0), p(1) if (i > 0): 'a'; "
    "case p(2), p(3) if (k % 2 == 0): 'b'; case p(4): 'c'; }); [r, k]",
    "var r = []; for (i in 0...4) { var x = switch (i % 3) { case 0: var t = i * 2; t + 1; case 1: { var u = 'u' + i; u; } "
    "case _: null; }; r.push(x); } r",
    "var n = 0; var r = []; for (i in 0...8) { switch (i) { case 1: continue; case 3: n += 10; case 5: break; default: n++; } "
    "r.push(n); } r.push(n); r",
    "function f(x) { for (i in 0...3) switch (x + i) { case 2: return 'two at ' + i; case 4: break; default: } return 'none'; } "
    "var r = [f(0), f(1), f(2), f(5)]; r",
    "var s = 'Hey!'; var t = 'Hey' + '!'; var r = switch (t) { case 'Hey!': 1; default: 0; }; "
    "var q = switch (s.length) { case 4: 'four'; default: 'other'; }; [r, q]",
    "var r = []; for (x in [0.5, 1.5, 2]) r.push(switch (x * 2) { case 1: 'one'; case 3: 'three'; case 4.0: 'four'; default: x; }); r",
    "function f(x) { switch (x) { case 'a': } } var r = [f('a'), f('b'), switch (3) { default: }, switch (3) { case 4: 1; }]; r"));

// Runs of cases of constant patterns without guards (compared by one step) between cases of
// other patterns and guards: subjects of each kind against them, Floats equal to Int constants,
// texts of the same length, cases of only `_`, objects whose text form runs code against texts,
// Int constants repeated, negative and far apart against Ints in and out of their range.
INSTANTIATE_TEST_SUITE_P(SwitchTables, SameValueAsTheTreeWalk, testing::Values(
    "var k = 2; function f(x) return switch (x) { case 1, 2: 'a'; case 'ab', 'cd': 'b'; case k + 1: 'c'; case 4: 'd'; "
    "case 5 if (x > 0): 'e'; case 6.5, 'x': 'f'; case _: 'g'; } var r = []; for (v in [1, 2.0, 'ab', 'cd', 'ce', 3, 4, 5, 6.5, 'x', "
    "null, true, [1], 7]) r.push(f(v)); r",
    "function f(x) { switch (x) { case 1: return 1; case 2: case 3: return 3; } return 0; } var r = [f(1), f(2), f(3), f(4)]; r",
    "var n = 0; for (i in 0...20) switch (i % 7) { case 0: n += 1; case 1, 2, 3: n += 10; case 4: continue; case 5: break; "
    "default: n += 100; } n",
    "function f(x) return switch (x) { case -2, 0: 'a'; case 3, 0, 5: 'b'; case 1: 'c'; case 5: 'd'; } "
    "function g(x) return switch (x) { case 1: 'one'; case 1000: 'k'; case -1000000: 'm'; default: 'none'; } var r = []; "
    "for (v in [-3, -2, -1, 0, 1, 2, 3, 4, 299, 300, 301, 1000, -1000000, 2147483647, -2147483647, 0.0, 1.0, 300.0, 0.5, '1', null]) "
    "{ r.push(f(v)); r.push(g(v)); r.push(f(v + 1)); } r"));

INSTANTIATE_TEST_SUITE_P(SwitchTablesOfObjects, SameValueWithTheHost, testing::Values(
    "var k = 0; var s = spoken(function() { k++; return 'said'; }); var r = []; for (x in [s, 'said', 1]) "
    "r.push(switch (x) { case 1: 'one'; case 'other', 'said': 'text'; default: 'none'; }); r.push(k); r"));

// Tables of texts only: a text subject compared with the constants of its length, by identity or
// by its bytes (texts made at run time, of the same length differing in one byte, of more than one
// byte a character, empty), the first of repeated constants taken; subjects of other kinds and
// no match, with the constant current after the search as the walk leaves it.
INSTANTIATE_TEST_SUITE_P(SwitchTablesOfTexts, SameValueAsTheTreeWalk, testing::Values(
    "function f(x) return switch (x) { case 'ab': 1; case 'ac': 2; case '': 3; case 'ab', 'é': 4; case 'éé': 5; "
    "case 'Play Animation': 6; default: 0; } var r = []; for (v in ['ab', 'a' + 'b', 'ac', 'ad', '', 'é', 'é' + 'é', 'e', "
    "'Play ' + 'Animation', 'Play animation', 'abc', 1, null, 2.5, true, [1], 'ab'.charAt(0)]) r.push(f(v)); r",
    "var events = ['Hey!', 'Play Animation', 'Camera Follow Pos', 'Set GF Speed']; var n = 0; for (i in 0...12) { "
    "var name = events[i % 4]; switch (name) { case 'Hey!': n += 1; case 'Set GF Speed': n += 10; case 'Play Animation', "
    "'Change Character': n += 100; default: n += 1000; } } n"));

INSTANTIATE_TEST_SUITE_P(SwitchTablesOfTextsLeft, SameAsTheTreeWalk, testing::Values(
    "var x = 'q';\nswitch (x) {\n  case 'a': 1;\n  case 'bc': 2;\n}",
    "var x = 'b' + 'c';\nswitch (x) {\n  case 'a': 1;\n  case 'bc': 2;\n  case 'bd': 3;\n}",
    "var x = 'bc';\nvar r = switch (x) {\n  case 'a': 1;\n  case 'bc': null.f;\n};\nr",
    "var x = 'zz';\nswitch (x) {\n  case 'a': 1;\n  case 'bb': 2;\n}\nnull.f;"));

// Switches that fail: in the subject, in a pattern reached, in a guard; a pattern never reached
// that would fail.
INSTANTIATE_TEST_SUITE_P(SwitchesFailing, SameAsTheTreeWalk, testing::Values(
    "var r = 0;\nswitch (missing) {\n  case 1: r = 1;\n}",
    "var x = 2;\nswitch (x) {\n  case 1: 1;\n  case nothing: 2;\n}",
    "var x = 1;\nswitch (x) {\n  case 1: 1;\n  case nothing: 2;\n}",
    "var x = 1;\nswitch (x) {\n  case 1 if (null.f): 1;\n  default: 2;\n}",
    "var x = 3;\nvar r = switch (x) {\n  case 1: 1;\n  case 2: 2;\n};\nr"));

// Tries: failures thrown by the script and raised by the language and the host, caught with their
// values; bodies and handlers that break, continue and return; nested tries and failures raised
// again from a handler; failures raised some calls deep, in frames the machine runs and in others;
// the catch name hiding a local and captured by a function; the declarations of a body that
// failed taken back.
INSTANTIATE_TEST_SUITE_P(Tries, SameValueAsTheTreeWalk, testing::Values(
    "var r = []; for (i in 0...6) { try { if (i % 2 == 0) throw i; r.push('ok' + i); if (i == 3) break; } catch (e:Dynamic) "
    "{ r.push(e); if (i == 4) continue; r.push('after'); } } r",
    "var r = []; for (v in [1, 'x', null, [2], {a: 1}, 1.5]) { try { throw v; } catch (e:Dynamic) { r.push(e); } } r",
    "var r = []; try { null.x; } catch (e:Dynamic) { r.push('' + e); } try { missing + 1; } catch (e:Dynamic) { r.push('' + e); } "
    "try { [1, 2 => 3]; } catch (e:Dynamic) { r.push(e); } try { (function(a) return a)(); } catch (e:Dynamic) { r.push('' + e); } r",
    "var r = []; try { try { throw 'in'; } catch (e:String) { r.push(e); throw e + 'out'; } } catch (e:String) { r.push(e); } "
    "try { try { r.push(1); } catch (e:Dynamic) { r.push('never'); } throw 2; } catch (e:Int) { r.push(e); } r",
    "function f(n) { if (n == 0) throw 'deep'; var a = n; return f(n - 1) + a; } var r = []; for (i in 0...3) "
    "{ try { r.push(f(i)); } catch (e:String) { r.push(e + i); } } r",
    "function f(a, ?b) { if (b == null) throw 'no b'; return a + b; } function g(x) { try { return f(x); } catch (e:String) "
    "{ return e; } } var r = [g(1), f(1, 2)]; r",
    "function f(x) { try { if (x > 1) return 'big'; throw 'small'; } catch (e:String) { return e + x; } return 'never'; } "
    "var r = [f(0), f(5)]; r",
    "function f(x) { for (i in 0...5) { try { if (i == x) return i * 10; if (i == 2) break; } catch (e:Dynamic) {} } return -1; } "
    "var r = [f(1), f(3)]; r",
    "var e = 'outer'; var fs = []; try { throw 'caught'; } catch (e:String) { fs.push(function() return e); } var r = [e, fs[0]()]; r",
    "var x = 1; var r = []; try { var x = 2; var y = 3; throw x + y; } catch (e:Int) { r.push(e); r.push(x); } r.push(x); r",
    "function f() { var k = 1; try { var k = 2; throw 'x'; } catch (e:String) { return k; } } var r = [f(), f()]; r",
    "var n = 0; function bump() { n++; if (n % 3 == 0) throw n; return n; } var r = []; for (i in 0...7) "
    "{ try { r.push(bump() + bump()); } catch (e:Int) { r.push(-e); } } r",
    "var r = []; for (i in 0...3) try { if (i == 1) throw 'one'; r.push(i); } catch (e:String) { r.push(e); continue; } r",
    "var n = 0; do { try { n++; if (n < 3) continue; break; } catch (e:Dynamic) {} } while (true); n",
    "var r = []; var i = 0; while (i < 4) { i++; try { switch (i) { case 2: throw 'two'; case 3: continue; default: r.push(i); } } "
    "catch (e:String) { r.push(e); } } r"));

// Tries whose failures leave them: raised in a handler, a failure outside any try, an error
// thrown by the host past a try in a callee.
INSTANTIATE_TEST_SUITE_P(TriesFailing, SameAsTheTreeWalk, testing::Values(
    "var r = [];\ntry {\n  throw 'a';\n} catch (e:String) {\n  r.push(e);\n  null.x;\n}\nr",
    "function f(n) {\n  var k = n * 2;\n  if (n == 0) throw 'bottom';\n  return f(n - 1) + k;\n}\nf(3);",
    "function f(n) {\n  var k = n;\n  try {\n    if (n == 0) throw 'x';\n  } catch (e:String) {\n    throw e + k;\n  }\n  return f(n - 1);\n}\nf(2);",
    "var k = 1;\nthrow k + 1;",
    "function g() {\n  var a = 1;\n  var b = [a];\n  return b[0].nothing();\n}\nfunction f() {\n  var z = g();\n  return z;\n}\nf();"));

// Function literals: named ones at the top level (globals, made again in a loop) and in bodies
// (locals that call themselves), anonymous ones in expressions, functions capturing the locals of
// loops, switches and handlers, a local function declared after a name it hides.
INSTANTIATE_TEST_SUITE_P(FunctionLiterals, SameValueAsTheTreeWalk, testing::Values(
    "var fs = []; for (i in 0...3) { function g() return i; fs.push(g); } var r = [g(), fs[0](), fs[2]()]; r",
    "function outer(n) { function fact(k) return k < 2 ? 1 : k * fact(k - 1); var f2 = fact; return [fact(n), f2(3)]; } "
    "var r = [outer(5), outer(1)]; r",
    "function mk() { var count = 0; function inc() { count++; return count; } inc(); return inc; } var a = mk(); var b = mk(); "
    "var r = [a(), a(), b()]; r",
    "var r = []; for (i in 0...3) { var k = i * 2; r.push((function(d) return k + d + i)(1)); } r",
    "var fs = []; for (x in ['a', 'b']) switch (x) { case 'a': var t = 1; fs.push(function() return t); default: fs.push(function() return x); } "
    "var r = [fs[0](), fs[1]()]; r",
    "function f() { var g = 1; function g() return 2; return g(); } f()",
    "var f = function(?a, ?b) return [a, b]; var r = [f(), f(1), f(1, 2), f(1, 2, 3)]; r",
    "function f(n) { if (n > 0) { function h(k) return k + n; return h(1); } return 0; } var r = [f(3), f(0)]; r"));

// `new` of a class by its path and by an imported name, of a name that is no class; map literals
// of every kind of key, a key written twice, keys and values evaluated in turn; declarations.
INSTANTIATE_TEST_SUITE_P(MadeValues, SameValueAsTheTreeWalk, testing::Values(
    "var v = new quorvex.hscript.LocalVar(5, false); import quorvex.hscript.LocalVar; var w = new LocalVar('w', true); "
    "var x = 3; var n = new x(); [v.r, w.r, w.const, n]",
    "var o = {}; enum E { A; B(x:Int); } var r = [[1 => 'a', 2 => 'b'], ['x' => 1, 'x' => 2], [o => 1], [E.A => 1, E.B(2) => 2], "
    "[1.0 => 'f']]; r",
    "var k = 0; function f(v) { k++; trace(v); return v; } var m = [f('a') => f(1), f('b') => f(2)]; [m, k]",
    "enum Color { Red; Green(v:Int); } var c = Color.Green(3); var r = [Color.Red, c, c == Color.Green(3)]; r",
    "import quorvex.hscript.LocalVar as LV; import quorvex.hscript.LocalVar; var r = [new LV(1, false).r, LocalVar != null]; r"));

// Map literals whose keys are constant texts, which the machine makes without making the keys:
// of one key, of sizes about each doubling of the room, of the most a map holds unindexed and one
// more; a key written twice, the same text written two ways, an empty key, long and non-ASCII
// keys, a computed key among constant ones; values evaluated in turn; maps made per pass read,
// written, grown, emptied and listed in order after.
INSTANTIATE_TEST_SUITE_P(MapsOfTextKeys, SameValueAsTheTreeWalk, testing::Values(
    "var m = ['x' => 1]; [m, m['x'], m.exists('y')]",
    "var m = ['a' => 1, 'b' => 2, 'c' => 3, 'd' => 4]; m['e'] = 5; [m, m['d'], m['e']]",
    "var m = ['a' => 1, 'b' => 2, 'c' => 3, 'd' => 4, 'e' => 5]; m.remove('a'); [m, [for (k in m.keys()) k]]",
    "var m = ['a' => 1, 'b' => 2, 'c' => 3, 'd' => 4, 'e' => 5, 'f' => 6, 'g' => 7, 'h' => 8, 'i' => 9, 'j' => 10, "
    "'k' => 11, 'l' => 12, 'm' => 13, 'n' => 14, 'o' => 15]; m['p'] = 16; m['q'] = 17; [m, m['o'], m['q'], m.exists('p')]",
    "var m = ['a' => 1, 'b' => 2, 'c' => 3, 'd' => 4, 'e' => 5, 'f' => 6, 'g' => 7, 'h' => 8, 'i' => 9, 'j' => 10, "
    "'k' => 11, 'l' => 12, 'm' => 13, 'n' => 14, 'o' => 15, 'p' => 16]; [m, m['p'], m['a']]",
    "var m = ['x' => 1, 'y' => 2, 'x' => 3]; [m, m['x']]",
    "var m = ['x' => 1, \"x\" => 2]; [m, m['x']]",
    "var m = ['' => 0, 'a' => 1]; [m, m[''], m['a']]",
    "var m = ['a long key of more than sixteen bytes' => 1, 'é' => 2, 'ü' => 3]; "
    "[m, m['a long key of more than sixteen bytes'], m['é'], m['ü']]",
    "var k = 'y'; var m = ['x' => 1, k => 2, 'z' => 3]; [m, m['y']]",
    "function f(v) { trace(v); return v; } var m = ['a' => f(1), 'b' => f([2]), 'c' => f('3')]; [m, m['b'][0]]",
    "var s = 0; var last = null; for (i in 0...20) { var m = ['x' => i, 'y' => i * 2]; m['y'] += 1; "
    "if (i % 3 == 0) m.remove('x'); s += (m.exists('x') ? m['x'] : 100) + m['y']; last = m; } var r = [s, last]; r",
    "var all = [for (i in 0...5) ['n' => i, 'sq' => i * i]]; all[2]['n'] = 'two'; [all, all[4]['sq']]",
    "var m = ['a' => 1, 'b' => 2]; m.clear(); m['c'] = 3; [m, m['a'], m['c']]",
    "function make(v) return ['v' => v, 'f' => function() return v + 1]; var m = make(4); [m['v'], m['f']()]"));

// What fails as it is made: a map literal of mixed keys, one with an item that is no pair (after
// the pairs before it), `new` of an unknown name, a constructor that refuses its arguments.
INSTANTIATE_TEST_SUITE_P(MadeValuesFailing, SameAsTheTreeWalk, testing::Values(
    "var m = ['x' => 1,\n 2 => 3];",
    "function f(v) { trace(v); return v; }\nvar m = [f(1) => f(2),\n f(3)];",
    "var m = [null => 1];",
    "new Missing(1);",
    "var k = 1;\nnew quorvex.hscript.InterpIterator(k);"));

// Signals with no loop of the body around them, which the body's end makes errors: at the top
// level, inside a try there (which does not catch them), in a function called from a loop (which
// they do not leave), inside a switch; the forms the language refuses: targets that cannot be
// assigned or stepped, after what they evaluate.
INSTANTIATE_TEST_SUITE_P(RefusedForms, SameAsTheTreeWalk, testing::Values(
    "var k = 1;\nbreak;",
    "var k = 1;\ntry {\n  continue;\n} catch (e:Dynamic) {\n  k = 2;\n}\nk",
    "function f() {\n  var z = 1;\n  break;\n}\nvar r = [];\nfor (i in 0...3) {\n  try {\n    f();\n  } catch (e:Dynamic) {\n    r.push(e);\n  }\n}\nr",
    "function f(x) {\n  switch (x) {\n    case 1: continue;\n  }\n  return x;\n}\nvar r = [f(2)];\nf(1);",
    "function f() { trace('f'); return 1; }\nf() = f();",
    "function f() { trace('f'); return 1; }\nf() += 1;",
    "var x = 1;\n++(x + 1);",
    "var x = 1;\n(x)--;",
    "var r = [];\nfor (i in 0...3) {\n  try {\n    r.push(i);\n    (i) = 2;\n  } catch (e:Dynamic) {\n    r.push('' + e);\n  }\n}\nr"));

// What the interpreter's own fields show from inside each construct: whether a try is running,
// the declaration log, the locals, as the host reads them by name (a body that declares only inside
// an operator the walk runs takes its declaration back as it returns); and operators replaced so that
// the tree walk runs them with signals inside their operands.
INSTANTIATE_TEST_SUITE_P(ConstructsSeenByName, SameValueWithTheHost, testing::Values(
    "var r = [self.inTry]; try { r.push(self.inTry); try { throw 1; } catch (e:Int) { r.push(self.inTry); } r.push(self.inTry); } "
    "catch (e:Dynamic) {} r.push(self.inTry); for (i in 0...2) { try { if (i == 0) continue; break; } catch (e:Dynamic) {} } "
    "r.push(self.inTry); function f() { try { return self.inTry; } catch (e:Dynamic) {} return null; } r.push(f()); r.push(self.inTry); r",
    "var r = []; var x = 1; try { var y = 2; r.push(self.declared.length); throw y; } catch (e:Int) { r.push(self.declared.length); "
    "var z = e; r.push([for (k in self.locals.keys()) k]); } r.push(self.declared.length); r",
    "var r = []; switch (1) { case 1: var q = 5; r.push([for (k in self.locals.keys()) k]); r.push(self.locals.get('q').r); } r",
    "var r = []; function f() { var h = 1; function g() return h; return [for (k in self.locals.keys()) k]; } r.push(f()); r",
    "self.binops.set('=>', function(a, b) return b); var r = []; function f(i) { i => var v = i; return i; } "
    "for (i in 0...3) { r.push(f(i)); r.push(hostCall(function() { i => var w = i; return i; })); r.push(self.declared.length); } r",
    "var n = 0; var r = []; for (i in 0...5) { if (i == 2) self.binops.set('+', self.binops.get('-')); "
    "n = n + (if (i == 3) continue else 10); r.push(n); if (n < -100) break; } r",
    "var r = []; function f(i) return 1 + (if (i > 1) return 'r' + i else i); "
    "for (i in 0...4) { if (i == 2) self.binops.set('+', self.binops.get('*')); r.push(f(i)); } r",
    "var r = []; for (i in 0...4) { try { if (i == 1) self.binops.set('-', self.binops.get('+')); "
    "r.push(i - (if (i == 2) break else 1)); } catch (e:Dynamic) {} } r.push(self.inTry); r"));

// The node current after code a step ran (a getter, a setter, a text form) is what that code left
// current, as the walk leaves it, not the step's node entered again: as the run ends, as a failure
// is raised and thrown after it.
INSTANTIATE_TEST_SUITE_P(PositionsAfterCodeRan, SameWithTheHost, testing::Values(
    "var pk = peeked(function() return 3);\nvar x = 0;\nx = pk.v;",
    "var pk = peeked(function() return 3);\nvar t = pk.v;",
    "var pk = peeked(function() return 3);\nthrow pk.v;",
    "var pk = peeked(function() return 3);\nvar o = {y: 1};\nvar r = (o.y) / pk.v;",
    "var pk = peeked(function() return 3);\nvar t = pk.v + missing;",
    "var a = [1];\nfunction g(n) return a.length + n;\ng(1);",
    "var s = spoken(function() return 'q');\nvar t = 'a' + s;",
    "var s = spoken(function() return 'q');\nvar t = 'a' + s + nothing;",
    "var w = watched(function(v) trace(v));\nw.v = 2;",
    "var w = watched(function(v) trace(v));\nw.v = 2;\nvar q = w.v + missing;"));

}  // namespace
}  // namespace hscript_test
