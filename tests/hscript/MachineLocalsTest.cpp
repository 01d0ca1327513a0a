// A frame's locals live in its registers and slots until something asks for them: whatever reads
// or changes them (by name, through the walk, by a function made, by a failure that leaves them),
// at whatever point, finds and leaves what the tree walk finds and leaves.
#include "MachineHost.h"

namespace hscript_test {
namespace {

// Declarations of every kind and place: in blocks and loops taken back as they end, in branches and
// loop bodies that are no blocks (whose declarations pile up until the block around them ends),
// declared again, hiding one another, parameters and captured names hidden by declarations, loop
// variables and catch names, functions capturing each of them as it is on that pass.
INSTANTIATE_TEST_SUITE_P(Declarations, SameValueAsTheTreeWalk, testing::Values(
    "var r = []; var c = true; { if (c) var x = 1; r.push(x); for (i in 0...3) var t = i * 2; r.push(x + 1); } r",
    "var x = 1; var r = [x]; { var x = 2; r.push(x); { var x = 3; r.push(x); } r.push(x); var x = 4; r.push(x); } r.push(x); r",
    "function f(a, b) { var r = [a]; { var a = b * 2; r.push(a); } r.push(a); var b = 'b'; r.push(b); return r; } f(1, 5)",
    "function mk() { var k = 1; return function(k) { var r = [k]; { var k = 'in'; r.push(k); } r.push(k); return r; }; } mk()(7)",
    "var fs = []; for (i in 0...3) { var t = i * 10; fs.push(function() return t + i); } var r = []; for (f in fs) r.push(f()); r",
    "var fs = []; var i = 5; for (i in 0...2) fs.push(function() return i); var r = [i, fs[0](), fs[1]()]; r",
    "var e = 'outer'; var r = []; for (k in 0...2) { try { throw k; } catch (e:Int) { var e2 = e; r.push(function() return e + e2); } } "
    "var s = [e, r[0](), r[1]()]; s",
    "var r = []; for (i in 0...3) { var a = i; var b = a + 1; { var a = b * 2; r.push(a); } r.push(a); } r",
    "function f(n) { var acc = []; for (i in 0...n) { var sq = i * i; if (sq > 3) { var big = sq; acc.push(big); } else acc.push(-sq); } "
    "return acc; } var r = [f(4), f(1)]; r",
    "var x = 0; var r = []; while (x < 3) { x++; var y = x * 2; do { var z = y + 1; r.push(z); } while (false); } r.push(x); r",
    "final k = 2; var r = [k]; { final k = 3; r.push(k); } r.push(k); r"));

// Code that reads and changes the locals by name in the middle of a frame: the locals read as a
// map, a record's value written there, the locals replaced, the log read, taken back and replaced,
// a node run by name that declares, a function made on them, a run of another tree by name.
INSTANTIATE_TEST_SUITE_P(LocalsByName, SameWithTheHost, testing::Values(
    "var r = []; for (i in 0...3) { var t = i * 2; r.push([for (k in self.locals.keys()) k]); r.push(t); } r",
    "var x = 1; var y = 2; var m = self.locals; m.get('x').r = 10; var r = [x, y]; m.get('y').r = 'why'; r.push(y); r",
    "var x = 1; var r = []; for (i in 0...3) { var t = i; self.locals.get('t').r = t * 100; r.push(t); } r.push(x); r",
    "function f(a) { var b = a + 1; self.locals.get('a').r = 'A'; self.locals.get('b').r = 'B'; return [a, b]; } var r = [f(1), f(2)]; r",
    "var x = 1; var keep = self.locals; var r = []; { var x = 2; r.push(keep.get('x').r); } r.push(x); r.push(keep.get('x').r); r",
    "var x = 1; var y = 2; self.locals = ['y' => self.locals.get('x')]; var z = 3; var r = [y, z]; r.push(x);",
    "var a = 1; function f() { var b = 2; self.locals = ['none' => null]; var c = 3; return c; } var r = [f(), a]; r",
    "var r = [self.declared.length]; var x = 1; { var y = 2; r.push(self.declared.length); r.push(self.declared[self.declared.length - 1].n); } "
    "r.push(self.declared.length); r",
    "var x = 1; var r = []; { var y = 2; var z = 3; self.restore(self.declared.length - 1); r.push(y); } r.push(x); r",
    "var x = 1; { var y = 2; self.declared = []; } var r = [x, y]; r",
    "var decl = parseNode('var q = 7'); var r = []; { self.expr(decl); r.push(q); } r",
    "var x = 1; var tree = parseNode('var z = 5; z * 2'); var r = [self.execute(tree)]; r.push(x);",
    "var n = 0; function f() { n++; var t = n; return [for (k in self.locals.keys()) k]; } var r = [f(), f()]; r",
    "var x = 3; var r = []; for (i in 0...3) { var t = i; r.push(self.resolve('t')); r.push(self.resolve('x')); } r"));

// The log entries of declarations that hide no local, which a frame holds until something else
// reads or adds to the log: read by name in the frame, in a function it calls directly and through
// native code, and in a callee's callee; a declaration that hides one (which puts them in the log
// first) after them; entries left by a continue; taken back by name, by a failure a caller's try
// catches, by a function's end and a body's; a function made while they are held.
INSTANTIATE_TEST_SUITE_P(HeldDeclarations, SameWithTheHost, testing::Values(
    "function f() return self.declared.length; var r = []; { var a = 1; r.push(f()); { var b = 2; r.push(f()); "
    "r.push([for (d in self.declared) d.n]); } r.push(f()); } r.push(f()); r",
    "function g(n) { var inner = n; return [for (d in self.declared) d.n]; } function f(n) { var mid = n; { var deep = 2; return g(n); } } "
    "var r = []; { var top = 1; r.push(f(1)); r.push(hostCall(f, 2)); } r",
    "var r = []; { var a = 1; { var b = 2; var a = 3; r.push(self.declared.length); r.push(a); } r.push(a); r.push(self.declared.length); } r",
    "var r = []; for (i in 0...3) { var t = i; if (i < 2) continue; r.push(self.declared.length); } r.push(self.declared.length); r",
    "var r = []; for (i in 0...3) { var t = i * 2; r.push(hostCall(function() return self.declared.length)); var u = t; r.push(u); } r",
    "function g() { var q = 1; { var w = 2; throw 'x'; } } var r = []; { var a = 1; try { var b = 2; g(); } catch (e:String) { "
    "r.push(self.declared.length); var c = 3; r.push([for (d in self.declared) d.n]); } } r.push(self.declared.length); r",
    "var r = []; { var a = 1; var b = 2; { var c = 3; self.restore(self.declared.length - 2); r.push(b); var d = 4; r.push(self.declared.length); } "
    "r.push(self.declared.length); } r",
    "function f(n) { var x = n; if (n > 0) { var y = f(n - 1); return [x, y, self.declared.length]; } return [x, self.declared.length]; } "
    "var r = []; { var top = 0; r.push(f(3)); } r.push(self.declared.length); r",
    "function mk(a, b) { var c = a + b; { var d = c * 2; var f = function() return [a, b, c, d, [for (k in self.locals.keys()) k]]; c = 10; "
    "return f; } } var r = [mk(1, 2)()]; r",
    "var x = 1; var y = 2; function mk(x) { var z = 3; return function() return [x, y, z, [for (k in self.locals.keys()) k]]; } "
    "var r = [mk(5)(), mk(6)()]; r",
    "var r = []; function f(n) { var t = n; var g = function(q) return q + t; r.push(self.declared.length); return g(1); } "
    "for (i in 0...3) { var u = i; r.push(f(u)); } r",
    "var r = []; if (true) var a = 1; while (r.length < 2) { r.push(self.declared.length); var b = r.length; } r.push(self.declared.length); r",
    "var r = []; { var a = 1; r.push(self.execute(parseNode('var q = 2; q + 1'))); r.push(a); var b = 3; r.push(self.declared.length); } r",
    "var r = []; { var top = 1; for (i in 0...4) { var a = i; { var b = a * 2; if (i % 2 == 0) continue; r.push(b); } "
    "r.push(self.declared.length); } r.push(self.declared.length); } r.push(self.declared.length); r",
    "var r = []; for (i in 0...3) { final f = i * 3; var g = f + 1; r.push(self.locals.get('f').r); { final f = g; r.push(f); } "
    "r.push([f, g, self.declared.length]); } r.push(self.declared.length); r",
    "var r = []; var k = 0; while (k < 4) { k++; switch (k % 2) { case 0: var even = k; r.push(even); "
    "default: var odd = -k; r.push([odd, self.declared.length]); } var after = k; r.push(after); } r.push(self.declared.length); r"));

// Failures that leave a frame's locals in place, read after them: outside any try (the locals of the
// frame that failed stay, those of its callers are gone), a host function that catches them and goes
// on in its caller, inside a try some frames out.
INSTANTIATE_TEST_SUITE_P(LocalsAfterFailures, SameWithTheHost, testing::Values(
    "var q = 1;\nfunction f(a) {\n  var inner = a * 2;\n  return inner.missing.x;\n}\nattempt(f, 3);\nq;",
    "var r = [];\nfunction f(a) {\n  var inner = a;\n  null.x;\n}\nfor (i in 0...2) {\n  var t = i;\n  r.push(attempt(f, t));\n}\nr",
    "function g(n) {\n  var gv = n;\n  if (n == 0) throw 'bottom';\n  return g(n - 1);\n}\nfunction f() {\n  var fv = 1;\n  return g(2);\n}\nvar top = 0;\nf();",
    "function g(n) {\n  var gv = n;\n  if (n == 0) throw 'bottom';\n  return g(n - 1);\n}\nvar r = [];\nfor (i in 0...2) {\n  var t = i;\n  try {\n    g(2);\n  } catch (e:String) {\n    r.push([for (k in self.locals.keys()) k]);\n  }\n}\nr",
    "var x = 1;\nfunction f() {\n  var z = 5;\n  throw 'x';\n}\ntry {\n  f();\n} catch (e:Dynamic) {}\nvar r = [x];\nr"));

// A block that declares begins without making itself current: what its first step raises, traces
// or has native code call sees that step's own node, in nested blocks, on every pass, and after a
// block that ends the run.
INSTANTIATE_TEST_SUITE_P(BlocksBegun, SameWithTheHost, testing::Values(
    "var r = [];\nfor (i in 0...3) {\n  {\n    var t = i;\n    trace(t);\n  }\n  var u = i;\n  r.push(hostCall(function() return u));\n}\nr",
    "var n = 0;\nfor (i in 0...3) {\n  var t = i;\n  if (t == 2) {\n    var u = t.missing.x;\n  }\n  n += t;\n}\nn",
    "var n = 0;\nwhile (n < 2) {\n  {\n    {\n      var deep = n;\n      n = deep + 1;\n    }\n  }\n}\n{\n  var last = n;\n}",
    "function f(k) {\n  {\n    var a = k;\n    return a.missing;\n  }\n}\nattempt(f, 1);"));

// A scope that begins with a declaration (a block's first `var`, a for loop's variable) takes its
// mark in that declaration's step: the log as the initializer sees it by name, through native code
// and in a callee; an initializer that fails, inside a try and out of one; one that leaves the loop
// around it; one that rebinds a global or changes a local by name; a function capturing the loop
// variable on each pass; recursion and switch bodies that begin with one.
INSTANTIATE_TEST_SUITE_P(ScopesMarkedByTheirFirstDeclaration, SameValueWithTheHost, testing::Values(
    "var r = []; for (i in 0...3) { var n = self.declared.length; var m = [for (d in self.declared) d.n]; r.push([n, m]); } r",
    "function f() return [for (d in self.declared) d.n]; var r = []; { var a = f(); { var b = hostCall(f); r.push([a, b]); } } r",
    "var r = []; for (i in self.declared) r.push(i.n); for (j in 0...self.declared.length + 2) { final k = j; r.push(k); } r",
    "var r = []; for (i in 0...3) { try { var a = if (i == 1) null.x else i; r.push(a); } catch (e:Dynamic) { var c = i * 10; "
    "r.push([c, self.declared.length]); } } r.push(self.declared.length); r",
    "var r = []; for (i in 0...4) { var t = if (i % 2 == 0) continue else i; r.push([t, self.declared.length]); } r.push(self.declared.length); r",
    "var q = 1; function f(a) { { var inner = a.missing.x; return inner; } }\nattempt(f, 3);\n[q, self.declared.length];",
    "var g = 1; var r = []; for (i in 0...3) { var seen = g; g = seen + i; r.push(seen); { var v; r.push(v); } } r.push(g); r",
    "var r = []; for (i in 0...3) { var t = i; self.locals.get('t').r = t * 5; { var u = self.resolve('t'); r.push([t, u]); } } r",
    "var fs = []; for (i in 0...3) { var j = i * 2; fs.push(function() return [i, j]); } var r = [for (f in fs) f()]; r",
    "function f(n) { var d = self.declared.length; if (n == 0) return [d]; var rest = f(n - 1); rest.push(d); return rest; } "
    "var r = []; { var top = f(3); r.push(top); } r",
    "var r = []; for (k in 0...4) { switch (k % 3) { case 0: { var z = k; r.push([z, self.declared.length]); } case 1: var o = k; "
    "r.push(o); default: { final w = -k; r.push([w, [for (d in self.declared) d.n]]); } } } r",
    "var r = []; var x = 1; for (i in 0...2) { var x = x + i; r.push([x, self.locals.get('x').r]); { var x = x * 10; r.push(x); } } r.push(x); r",
    // A declaration's value read where it is: the name it hides (held in a register, or a record a
    // function captured), a global, a final one, a name that is none.
    "var r = []; var x = 1; var f = function() return x; for (i in 0...2) { var x = x; r.push(x); x = i + 5; r.push([x, f()]); "
    "{ var x = x; final y = x; r.push([x, y]); } } r.push([x, f()]); r",
    "var g = 'g'; var r = []; for (i in 0...2) { final k = g; var h = k; g = g + i; r.push([k, h, self.locals.get('k').r]); } r",
    "var r = []; for (i in 0...2) { try { var u = noSuchName; r.push(u); } catch (e:Dynamic) { var w = i; r.push([w, self.declared.length]); } } r"));

// Blocks that declare only in their own statements, each name once (which may declare with no log
// work while nothing else runs), on every pass of a loop (the first finds its names unknown): the
// log and the locals read and changed by name between their declarations, by a getter, a text form
// and a setter that run script code, by a native method that calls back into the script, by a run
// by name; a break or continue before, between and after them, and from a declaration's value; a
// failure inside them caught by a try around; functions capturing them; a name that is a global or
// a loop variable; recursion and switches around and inside them.
INSTANTIATE_TEST_SUITE_P(UnloggedDeclarations, SameWithTheHost, testing::Values(
    "var r = []; for (i in 0...3) { var a = i; r.push(self.declared.length); var b = a * 2; r.push([for (d in self.declared) d.n]); "
    "r.push([for (k in self.locals.keys()) k]); } r.push(self.declared.length); r",
    "var r = []; var p = peeked(function() return [self.declared.length, [for (k in self.locals.keys()) k]]); "
    "for (i in 0...3) { var a = i; var seen = p.v; var b = a + 1; r.push([seen, p.v, b]); } r",
    "var r = []; var s = spoken(function() return '' + self.declared.length); for (i in 0...3) { var a = i; var t = 'at ' + s; r.push(t); } r",
    "var r = []; var w = watched(function(v) r.push([v, self.declared.length, self.resolve('a')])); "
    "for (i in 0...3) { var a = i * 3; w.v = a; var b = a; w.v = b + 1; } r",
    "var r = []; for (i in 0...3) { var a = i; var m = [1, 2].map(function(x) { var inner = x; return self.declared.length; }); "
    "var b = m; r.push([a, b]); } r.push(self.declared.length); r",
    "var r = []; for (i in 0...3) { var a = i; self.locals.get('a').r = a * 100; var b = a; r.push([a, b]); "
    "self.locals = self.locals; var c = b; r.push(c); } r",
    "var r = []; for (i in 0...3) { var a = i; var b = 2; self.restore(self.declared.length - 1); r.push([a, b]); var c = 3; r.push(c); } "
    "r.push(self.declared.length); r",
    "var r = []; var decl = parseNode('var q = 7'); for (i in 0...2) { var a = i; self.expr(decl); var b = q; r.push([a, b]); } "
    "r.push(self.declared.length); r",
    "t = 'g'; var r = []; for (i in 0...4) { r.push(t); if (i == 1) continue; var t = i; if (i == 2) continue; var u = t; "
    "r.push(u); } r.push([t, self.declared.length]); r",
    "var r = []; for (i in 0...4) { var a = i; if (i == 2) break; var b = a; r.push(b); } r.push(self.declared.length); r",
    "var r = []; for (i in 0...3) { var x = { if (i == 1) continue; i; }; r.push([x, self.declared.length]); } r.push(self.declared.length); r",
    "a = 'g'; var r = []; for (i in 0...3) { try { var a = i; var b = if (i == 1) null.x else a; r.push(b); } catch (e:Dynamic) { "
    "r.push([a, self.declared.length, [for (d in self.declared) d.n]]); } r.push(a); } r.push(self.declared.length); r",
    "var r = []; for (i in 0...3) { var a = i; final b = a * 2; var c = [a, b].length; r.push(c); if (i == 1) throw 'out'; } r",
    "var fs = []; for (i in 0...3) { var a = i; var f = function() return [a, i]; a = a + 10; fs.push(f); } "
    "var r = [for (f in fs) f()]; r.push(self.declared.length); r",
    "g = 'global'; var r = []; for (i in 0...3) { var g = i; var h = g + 1; r.push([g, h]); } r.push(g); for (g in 0...2) { "
    "var h = g; r.push(h); } r.push(g); r",
    "function f(n) { if (n > 0) { var a = n; var b = a * 2; r.push([b, self.declared.length]); } return n == 0 ? 0 : n + f(n - 1); } "
    "var r = []; for (i in 0...2) { var top = f(2); r.push(top); } r",
    "var r = []; for (i in 0...4) { var a = i; switch (a % 3) { case 0: r.push('zero'); case 1: { var in1 = a; r.push(in1); } "
    "default: r.push(self.declared.length); } var b = a; r.push(b); } r.push(self.declared.length); r",
    "var r = []; var k = 0; while (k < 3) { k++; var a = k; { var b = a * 2; var c = b + 1; r.push([c, self.declared.length]); } } r"));

// The same blocks calling script functions, whose frames declare above their declarations: the
// log and the locals read, taken back and replaced by name in a callee (before the block's first
// declaration and after), a callee declaring in place (hiding its parameter) and held, a run by
// name and a native call there, a callee's callee in a block of the same kind, recursion, a call
// that takes the general way; a failure in a callee caught in it, around the block and nowhere,
// and its place; breaks, continues and switches around the calls; functions made in the block
// and called there; a global of the block's names written by the callee.
INSTANTIATE_TEST_SUITE_P(UnloggedDeclarationsAroundCalls, SameWithTheHost, testing::Values(
    "function f(x) return [x, self.declared.length, [for (d in self.declared) d.n]]; var r = []; "
    "for (i in 0...3) { var t = i; r.push(f(t)); var u = t + 1; r.push(f(u)); } r.push(self.declared.length); r",
    "function f() return [self.declared.length, [for (k in self.locals.keys()) k]]; var r = []; "
    "for (i in 0...3) { r.push(f()); var a = i; var b = f(); r.push([a, b]); } r",
    "function g(n) { var inner = n * 2; return [inner, self.declared.length, [for (d in self.declared) d.n]]; } var r = []; "
    "for (i in 0...3) { var a = g(i); var b = g(a[0]); r.push([a, b, self.declared.length]); } r",
    "function f(a) { var a = a + 1; return [a, self.declared.length, [for (d in self.declared) d.n]]; } var r = []; "
    "for (i in 0...3) { r.push(f(i)); var t = f(i)[0]; r.push([t, self.declared.length]); } r",
    "function f() { self.restore(self.declared.length - 1); return self.declared.length; } var r = []; { var top = 1; "
    "for (i in 0...3) { var a = i; var b = f(); r.push([a, b]); var c = f(); r.push(c); } r.push(self.declared.length); } r",
    "function f() { self.restore(0); return self.declared.length; } var r = []; { var top = 1; for (i in 0...3) { "
    "if (i == 1) f(); var a = i; r.push([a, self.declared.length]); } } r.push(self.declared.length); r",
    "function f() { self.declared = []; return 0; } var r = []; for (i in 0...3) { var a = i; if (i > 0) f(); var b = a; "
    "r.push([a, b, self.declared.length]); } r.push(self.declared.length); r",
    "function f() { self.locals = ['none' => null]; return self.declared.length; } var r = []; for (i in 0...2) { var a = i; "
    "var b = f(); r.push([a, b, [for (k in self.locals.keys()) k]]); } r",
    "var decl = parseNode('var q = 7'); function f() { self.expr(decl); return self.declared.length; } var r = []; "
    "for (i in 0...2) { var a = i; var b = f(); r.push([a, b, self.declared.length]); } r.push(self.declared.length); r",
    "function f(x) return self.declared.length + x; var r = []; for (i in 0...3) { var a = f(i); var b = hostCall(f, a); "
    "var c = f(b); var m = [1].map(function(v) { var inner = v; return f(inner); }); r.push([a, b, c, m]); } r",
    "function h(x) return [x, self.declared.length, [for (d in self.declared) d.n]]; "
    "function g(n) { for (j in 0...1) { var gj = n; var d = h(gj); r.push(d); } return n; } var r = []; "
    "for (i in 0...2) { var a = i; var b = g(a); r.push([b, self.declared.length]); } r",
    "var r = []; function f(n) { for (i in 0...1) { var a = n; var d = n > 0 ? f(n - 1) : self.declared.length; var b = a; "
    "r.push([a, d, b, self.declared.length]); } return n; } f(3); r.push(self.declared.length); r",
    "function f(a, b) return [a, b, self.declared.length]; var r = []; for (i in 0...2) { var t = i; var u = f(t); "
    "var w = f(t, u); r.push([u, w]); } r",
    "function g(n) { try { var q = n; if (n == 1) throw q; return q; } catch (e:Int) return -e; } var r = []; "
    "for (i in 0...3) { var a = g(i); var b = self.declared.length; var c = g(a + 1); r.push([a, b, c]); } r",
    "function g(n) { var gv = n; if (n == 1) throw 'bad' + n; return n; } var r = []; for (i in 0...3) { try { { var a = i; "
    "var b = g(a); r.push([a, b]); } } catch (e:String) r.push([e, self.declared.length, [for (d in self.declared) d.n]]); } "
    "r.push(self.declared.length); r",
    "var r = [];\nfunction f(a) {\n  var inner = a;\n  if (a == 1) null.x;\n  return inner;\n}\nfor (i in 0...3) {\n  var t = i;\n"
    "  var u = f(t);\n  r.push([u, self.declared.length]);\n}\nr",
    "function f(k) return k; var r = []; for (i in 0...5) { var a = f(i); if (a == 1) continue; var b = f(a * 2); if (b == 6) break; "
    "r.push([a, b, self.declared.length]); } r.push(self.declared.length); r",
    "function f(k) return k * 2; var r = []; for (i in 0...4) { var a = f(i); switch (a % 3) { case 0: r.push('z'); "
    "default: r.push([f(a), self.declared.length]); } var b = f(a); r.push(b); } r",
    "function call(g) return g(); var fs = []; for (i in 0...3) { var a = i * 2; var g = function() return [a, i, self.declared.length]; "
    "fs.push(g); var b = call(g); a = b[0] + 10; } [for (g in fs) g()]",
    "var r = []; function f() { t = 'g' + r.length; return t; } for (i in 0...2) { var t = i; var u = f(); r.push([t, u]); } "
    "r.push(t); r"));

// A block that declares only in the blocks and loops below it, which take back their own, neither
// marks nor takes back the log itself (one declaring in a branch of its own statements still does):
// breaks and continues out of the inner scopes for loops inside and outside it, switches, failures raised in them and caught inside and outside it, returns from them, the
// log and the locals read and changed by name between the scopes and after it, functions capturing
// what the inner scopes declare, recursion, and what a native call or a run by name leaves.
INSTANTIATE_TEST_SUITE_P(DeclarationsOnlyInInnerScopes, SameWithTheHost, testing::Values(
    "var r = []; for (i in 0...4) { if (i == 1) continue; for (j in 0...3) { if (j == 1) continue; var t = j * i; r.push(t); } "
    "r.push(self.declared.length); } r.push(self.declared.length); r",
    "var r = []; for (i in 0...4) { { var a = i; if (i == 1) continue; if (i == 3) break; r.push(a); } r.push(self.declared.length); } "
    "r.push(self.declared.length); r",
    "var r = []; var k = 0; while (k < 4) { k++; { var a = k; { var b = a; if (k == 2) break; r.push(b); } } "
    "r.push([for (d in self.declared) d.n]); } r.push(self.declared.length); r",
    "var r = []; for (i in 0...3) { try { { var a = i; if (i == 1) throw 'in' + a; r.push(a); } } catch (e:String) "
    "r.push([e, self.declared.length]); r.push(self.declared.length); } r",
    "var r = []; for (i in 0...3) try { { for (j in 0...2) { var a = j; if (i == 1) throw a; } r.push(i); } } catch (e:Int) "
    "r.push([e, self.declared.length]); r.push(self.declared.length); r",
    "function f(n) { { for (j in 0...3) { var a = j + n; if (a == 3) return a; } } return -1; } var r = [f(1), f(5), self.declared.length]; r",
    "function f(n) { if (n > 0) { { var a = n; r.push(f(n - 1) + a); } { var b = n * 2; r.push(b); } } return n; } var r = []; f(3); r",
    "var fs = []; for (i in 0...3) { { var a = i; fs.push(function() return a); } { var b = i * 10; fs.push(function() return b + i); } } "
    "[for (f in fs) f()]",
    "var r = []; for (i in 0...3) { { var a = i; self.locals.get('a').r = a + 100; r.push(a); } r.push(self.locals.exists('a')); "
    "r.push(self.declared.length); } r",
    "var r = []; var decl = parseNode('var q = 7'); for (i in 0...2) { { var a = i; self.expr(decl); r.push(q + a); } "
    "r.push(self.declared.length); } r.push(self.declared.length); r",
    "var r = []; var a = 'outer'; for (i in 0...2) { { var a = i; r.push(a); } r.push(a); { self.declared = self.declared.concat(self.declared); } "
    "r.push(self.declared.length); } r.push(self.declared.length); r",
    "var r = []; for (i in 0...3) { { if (i > 0) var x = i; } r.push(self.declared.length); { for (j in 0...1) if (i > 1) var y = j; "
    "{ var z = i; } } r.push(self.declared.length); } r",
    "var r = []; for (i in 0...5) { switch (i % 3) { case 0: { var a = i; r.push(a); } case 1: for (j in 0...i) { var b = j; "
    "if (b == 2) break; r.push(b); } default: var c = i; r.push([c, self.declared.length]); } r.push(self.declared.length); } r",
    "var r = []; for (i in 0...3) { do { var a = i; if (a == 1) continue; r.push(a); } while (false); "
    "r.push(hostCall(function() { { var b = i; } return self.declared.length; })); } r"));

// Declarations whose initialiser has steps of its own, which make the value where the local is
// held: in loop bodies, branches, switch cases, try and catch, function bodies and a script's top;
// the log and the locals read, changed and replaced by name while the initialiser runs (natively
// and by a run by name that declares the same name); the name hiding an outer local (held in its
// register, in a record a function captured, a parameter) or a global and read in its own
// initialiser; functions made in the initialiser capturing it; a failure in the initialiser
// caught around and nowhere, and its place; several names in one `var`, finals, no initialiser;
// initialisers of every form (branches, loops, blocks, literals, calls, texts), and those declaring
// the same name themselves.
INSTANTIATE_TEST_SUITE_P(DeclarationsMadeInTheirRegisters, SameWithTheHost, testing::Values(
    "var a = [1, 2, 3, 4]; var s = 0; for (i in 0...6) { var t = a[i & 3]; s += t; var u = t * 2 + s; s += u; } [s, self.declared.length]",
    "var r = []; for (i in 0...4) { if (i % 2 == 0) { var t = 'e' + i; r.push(t); } else { var t = [i, i * 2]; r.push(t); } } r",
    "var r = []; for (i in 0...5) switch (i % 3) { case 0: var t = i * 10; r.push(t); case 1: { var t = i > 2 ? 'big' : 'small'; "
    "r.push(t); } default: var t = {v: i}; r.push(t.v); } r.push(self.declared.length); r",
    "var r = []; for (i in 0...3) { try { var t = if (i == 1) null.x else i * 2; r.push(t); } catch (e:Dynamic) { var t = 'caught' + i; "
    "r.push([t, self.declared.length]); } } r",
    "var r = []; for (i in 0...3) { var t = [i].map(function(x) return [x, self.declared.length, [for (d in self.declared) d.n]]); "
    "r.push(t); } r",
    "var r = []; var p = peeked(function() return [self.declared.length, [for (k in self.locals.keys()) k]]); "
    "for (i in 0...3) { var t = [p.v, i]; var u = [p.v, t]; r.push(u); } r",
    "var r = []; for (i in 0...3) { var t = [self.locals.exists('t'), self.declared.length, i]; self.locals.get('t').r = 'set'; "
    "r.push(t); } r",
    "var r = []; for (i in 0...2) { var q = { self.expr(parseNode('var q = 7')); q + i; }; r.push([q, self.declared.length]); } "
    "r.push(self.declared.length); r",
    "var t = 1; var r = []; { var t = t + 1; r.push(t); { var t = [t, t * 2]; r.push(t); } r.push(t); } r.push(t); r",
    "var t = 1; var f = function() return t; var r = []; for (i in 0...2) { var t = t * 10 + f(); r.push([t, f()]); } r.push(f()); r",
    "function f(x) { var x = x * 2; var y = [x, self.declared.length]; return y; } var r = [f(1), f(3)]; r",
    "t = 'g'; var r = []; for (i in 0...2) { var t = t + i; r.push(t); } r.push(t); r",
    "var fs = []; for (i in 0...3) { var t = [function() return t, i]; fs.push(t[0]); } [for (f in fs) f()[1]]",
    "var r = []; for (i in 0...3) { var g = function() return i * 100; var t = g() + 1, u = t + g(), w; r.push([t, u, w]); } r",
    "var r = []; for (i in 0...3) { final k = i * 3 + 1; var m = ['a' => k, 'b' => k + 1]; r.push(m.get('b')); } r",
    "var r = []; for (i in 0...3) { var t = { var n = 0; while (n < i) n++; n * 2; }; var u = { i + t; }; r.push([t, u]); } r",
    "var r = []; var k = 0; do { var t = 'x' + k + (k > 0 ? 'y' : 'z'); r.push(t); k++; } while (k < 3); r",
    "function f(i) { var t = [1, 2][i]; var u = t + 1; return u; } var r = [f(0), f(1), attempt(f, 5)]; r",
    "var a = [{x: 1}, null]; var r = []; for (i in 0...2) { var t = a[i].x + 1; r.push(t); } r",
    "var s = 0; var a = [3, 4]; var t = a[0] * a[1]; var u = [t, s]; u",
    "var r = []; for (i in 0...2) { var t = { var t = i * 3; t + 1; }; var u = [for (u in 0...i + 2) u * 2]; r.push([t, u]); } r",
    "var r = []; for (i in 0...2) { var t = try { if (i == 1) throw 'no'; i; } catch (t:String) t + i; r.push(t); } r"));

// Declarations whose value one step of two Ints makes (a name or a register and a constant, two
// registers), which the log entry's step makes at once: in a body of more slots than a frame holds
// in itself, read by name in the body and in a callee; of a name declared again in the body, hiding
// a parameter and an outer local; in a loop's unlogged block; operands that are no Ints, an
// operator replaced between calls, a value past the small Ints, an error right after one; a wide
// body whose registers end holding objects or only numbers.
INSTANTIATE_TEST_SUITE_P(DeclarationsOfOneIntStep, SameWithTheHost, testing::Values(
    "function w(k) { var a0 = k + 0; var a1 = a0 * 2; var a2 = k - 3; var a3 = a1 % 5; var a4 = k << 2; var a5 = a4 & 7; "
    "var a6 = k + 6; var a7 = k + 7; var a8 = a7 ^ 3; var a9 = k + 9; var a10 = k > 4; var a11 = k + 11; var a12 = k + 12; "
    "var a13 = k + 13; var a14 = k + 14; var a15 = k + 15; var a16 = k + 16; var a17 = a16 + 1000; "
    "return [a0 + a17, a10, a3, a5, a8, [for (n in self.locals.keys()) n].length, self.declared.length]; } [w(1), w(5), w(-2)]",
    "function g() return [for (d in self.declared) d.n]; function f(k) { var a = k + 1; var b = a * 2; var r = g(); "
    "var c = b - a; return [a, b, c, r, hostCall(g)]; } var r = [f(2), f(3)]; r",
    "var x = 5; function f(x) { var x = x + 1; var y = x * 3; var x = y - 1; return [x, y, self.declared.length]; } "
    "var r = [f(1), f(2)]; var x = x + 2; r.push(x); r",
    "var r = []; for (i in 0...4) { var t = i * 2; var u = t + 1; var v = [i][0] + 1; r.push([t, u, v, self.declared.length]); } r",
    "function f(k) { var a = k + 1; var b = [k, k][1] * 3; var c = [k][0] + [a][0]; return [a, b, c]; } "
    "var r = [f(1), f(2.5), f('s'), attempt(f, null)]; r",
    "function f(k) { var a = k + 1; var b = a * 2; return [a, b]; } var r = [f(1)]; self.binops.set('+', self.binops.get('*')); "
    "r.push(f(3)); self.initOps(); r.push(f(3)); r",
    "function f(k) { var a = k * 1000; var b = a * a; var c = k - 300; return [a, b, c]; } var r = [f(3), f(-1)]; r",
    "function f(k) { var a = k + 1; var b = null.x; return b; } var r = [attempt(f, 1)]; r",
    "function f(k) { var a0 = k + 0; var a1 = k + 1; var a2 = k + 2; var a3 = k + 3; var a4 = k + 4; var a5 = k + 5; "
    "var a6 = k + 6; var a7 = k + 7; var a8 = k + 8; var a9 = k + 9; var s = 'v' + a9; var o = {v: a0}; return [s, o.v, a8]; } "
    "var r = [f(1), f(2)]; r"));

// A loop's body block of unlogged declarations, which the loop's step closes and opens again for
// the next pass while nothing reads the log (so most bodies read it only in some passes): loops
// over ranges (from their bounds and held), arrays, maps' keys and script iterators whose steps
// read the log and the locals, change them by name, declare the body's own name and put the
// locals in place; bodies beginning with a declaration of a leaf, of steps of its own, with none
// and with a statement; several names in one `var`; continues and breaks before and after the
// declarations, from a nested switch and try; functions made per pass capturing their own record;
// the names hiding an outer local, the loop's variable or a global; failures in an initialiser
// caught inside the body, around the loop and nowhere; loops nested and in callbacks; while and
// do/while loops of such bodies, whose blocks their first steps open.
INSTANTIATE_TEST_SUITE_P(LoopBodiesOpenedByTheLoopStep, SameWithTheHost, testing::Values(
    "var r = []; var rg = 1...5; for (i in rg) { var a = i * 2; if (i > 2) r.push([a, self.declared.length]); } for (i in 0...4) { "
    "var b = i; if (i % 2 == 1) r.push([b, [for (d in self.declared) d.n], [for (k in self.locals.keys()) k]]); } "
    "r.push(self.declared.length); r",
    "var r = []; for (x in [5, 6, 7, 8]) { var a = x; var b = x > 6 ? [a, self.declared.length, [for (d in self.declared) d.n]] : a; "
    "r.push(b); } r",
    "var r = []; var m = ['x' => 1, 'y' => 2, 'z' => 3]; for (k in m.keys()) { var v = m.get(k); if (k == 'z') r.push(self.declared.length); "
    "r.push([k, v]); } r",
    "var r = []; var n = 0; var it = {hasNext: function() return n < 4, next: function() { if (n > 1) r.push([self.declared.length, "
    "self.locals.exists('a'), [for (k in self.locals.keys()) k]]); return n++; }}; for (x in it) { var a = x; var b = a; r.push(b); } "
    "r.push(self.declared.length); r",
    "var r = []; var n = 0; var decl = parseNode('var a = 99'); var it = {hasNext: function() return n < 4, next: function() { "
    "if (n == 2) self.expr(decl); return n++; }}; for (x in it) { r.push(a); var a = x; var b = [a]; r.push(b); } "
    "r.push([a, self.declared.length]); r",
    "var r = []; var n = 0; var it = {hasNext: function() return n < 4, next: function() { if (n == 2) self.locals = self.locals; "
    "return n++; }}; for (x in it) { var a = x * 2; var b = a + 1; r.push([a, b]); } r.push(self.declared.length); r",
    "var r = []; var n = 0; a = 'g'; var it = {hasNext: function() return n < 5, next: function() { if (n == 3) self.restore(0); "
    "return n++; }}; for (x in it) { var a = x; var b = a; r.push(b); } r.push([a, self.declared.length]); r",
    "var r = []; for (i in 0...4) { var a = 'leaf'; var b = a + i; if (i == 2) r.push(self.declared.length); r.push(b); } "
    "for (i in 0...4) { var x; r.push(x); x = i; var y = x; if (i == 3) r.push(self.declared.length); r.push(y); } "
    "for (i in 0...4) { var a = i, b = a + 1, c; if (i == 2) r.push(self.declared.length); r.push([a, b, c]); } r",
    "var r = []; for (i in 0...9) { switch (i % 3) { case 0: continue; case 1: if (i > 6) break; default: } var a = i; "
    "try { if (i == 2) continue; var q = a; r.push(q); if (i == 5) r.push(self.declared.length); } catch (e:Dynamic) {} "
    "r.push(a); } r.push(self.declared.length); r",
    "var r = []; for (i in 0...7) { if (i == 1) continue; var a = i; if (i == 3) continue; var b = a; if (i == 5) break; "
    "if (i > 3) r.push(self.declared.length); r.push(b); } r.push(self.declared.length); r",
    "var fs = []; for (i in 0...3) { var a = i * 10; var f = function() return a; a++; var b = function() return a + i; fs.push(f); "
    "fs.push(b); } [for (f in fs) f()]",
    "var a = 'outer'; g = 'global'; var r = []; for (i in 0...3) { r.push([a, g]); var a = i; var g = a + 1; r.push([a, g]); } "
    "for (i in 0...3) { var i = i * 2; r.push(i); } r.push([a, g, self.declared.length]); r",
    "var r = []; try { for (i in 0...3) { var a = i; var b = a == 2 ? null.x : a; r.push(b); } } catch (e:Dynamic) "
    "r.push([self.declared.length, [for (d in self.declared) d.n]]); for (i in 0...3) { try { var c = i == 1 ? null.x : i; "
    "r.push(c); } catch (e:Dynamic) r.push([self.declared.length]); } r",
    "var r = [];\nfor (i in 0...3) {\n  var a = i;\n  var b = a == 2 ? null.x : a;\n  r.push(b);\n}\nr",
    "var r = []; for (i in 0...3) { var a = i; for (j in 0...3) { var b = a + j; if (b == 3) r.push(self.declared.length); "
    "r.push(b); } var c = a; r.push(c); } r",
    "var r = [1, 2, 3].map(function(x) { var s = 0; for (i in 0...x) { var t = i; s += t; } return [s, self.declared.length]; }); r",
    "var r = []; var k = 0; while (k < 3) { var a = k; k++; r.push([a, self.declared.length]); } do { var a = k; k--; r.push(a); } "
    "while (k > 0); r.push(self.declared.length); r",
    "var r = []; var k = 0; while (k < 8) { k++; if (k == 2) continue; var a = k; var b = a * 2; if (k == 6) break; "
    "if (k > 3) r.push([b, self.declared.length, [for (d in self.declared) d.n]]); r.push(b); } r.push(self.declared.length); r",
    "var r = []; var k = 0; a = 'g'; while (a != 3 && k < 5) { r.push(a); var a = k; k++; var b = [a, k % 2 == 0 ? self.declared.length : -1]; "
    "r.push(b); } do { var a = k; k--; if (k == 2) r.push(self.declared.length); } while (k > 0); r.push([a, self.declared.length]); r",
    "var r = []; var k = 0; try { while (true) { var a = k; k++; var b = k == 4 ? null.x : a; r.push(b); } } catch (e:Dynamic) "
    "r.push([k, self.declared.length]); r"));
// A loop's body block whose first declaration's value is one step of Ints, made whole as the loop's
// step opens the block for the next pass: the log and the locals read by name in some passes (in
// the body, in a callee and from native code), loops over ranges, arrays of Ints and of other
// values, and a script's own iterator whose steps read the log; the operator replaced and set back
// between passes, with globals set on every pass; passes left by continue and break after it; a
// function made per pass capturing it; the name hiding an outer local; while loops.
INSTANTIATE_TEST_SUITE_P(LoopBodiesOpenedAtAStepOfInts, SameWithTheHost, testing::Values(
    "function g() return [for (d in self.declared) d.n]; var r = []; var s = 0; for (i in 0...6) { var t = i & 7; "
    "if (i % 2 == 1) r.push([t, self.declared.length, g(), hostCall(g), self.locals.exists('t')]); s += t; } r.push([s, self.declared.length]); r",
    "var r = []; for (x in [1, 2, 3, 4]) { var t = x * 3; var u = t - x; r.push([t, u]); } "
    "for (x in [1, 2.5, 's', null, 7]) { var t = x + 1; r.push(t); } r.push(self.declared.length); r",
    "var r = []; var n = 0; var it = {hasNext: function() return n < 5, next: function() { if (n > 2) r.push([self.declared.length, "
    "self.locals.exists('t')]); return n++; }}; for (x in it) { var t = x + 10; r.push(t); } r.push(self.declared.length); r",
    "var r = []; for (i in 0...7) { var t = i + 1; total = t; function h(k) return k; r.push(h(t) + total); "
    "if (i == 2) self.binops.set('+', self.binops.get('*')); if (i == 4) self.initOps(); } r",
    "var r = []; for (i in 0...9) { var t = i + 1; if (t == 3) continue; var u = t * 2; if (u > 14) break; r.push(u); } "
    "r.push(self.declared.length); r",
    "var fs = []; for (i in 0...4) { var t = i * 5; fs.push(function() return t); t++; } [for (f in fs) f()]",
    "var t = 'outer'; var r = []; for (i in 0...3) { var t = i - 1; r.push(t); } r.push(t); var k = 0; "
    "while (k < 4) { var t = k << 1; k++; r.push([t, self.declared.length]); } r.push([t, self.declared.length]); r"));

// Blocks whose passes declare some of their names (branches of their own, a nested block left by
// a break), with a call in each pass, so that each declaration's entry is held: the log read by
// name in some passes and after the loop.
INSTANTIATE_TEST_SUITE_P(BlocksEndingWithSomeNamesDeclared, SameWithTheHost, testing::Values(
    "function h(k) return k; var r = []; for (i in 0...6) { var a = h(i); if (i % 2 == 0) { var b = a * 2; "
    "r.push(self.declared.length); } else { var c = a + 1; if (i == 3) { var d = c; r.push([for (x in self.declared) x.n]); } } "
    "var e = h(i); r.push(e + self.declared.length); } r.push(self.declared.length); r",
    "function h(k) return k; var r = []; for (i in 0...5) { var a = h(i); for (j in 0...3) { var b = h(j); if (j == i % 3) break; "
    "var c = b; } if (i > 2) { var d = a; r.push([for (x in self.declared) x.n]); } var e = a; r.push(e); } "
    "r.push(self.declared.length); r"));

// A range loop's body block of unlogged declarations whose names stay standing for the last pass's
// registers as the next pass opens it: the locals and the log read by name before a name's
// declaration (by a getter, a setter and a text form that run script code) and in the middle of an
// initialiser that makes its value where the local is held; a name read before its declaration in
// the same pass (its global by a leaf, a field, a step, an arithmetic tree and its own
// initialiser), by a function made before it, and the loop's variable declared again; a pass left
// before and between the declarations, and a failure between them caught around the loop.
INSTANTIATE_TEST_SUITE_P(LoopBodiesLeavingTheirNames, SameWithTheHost, testing::Values(
    "var r = []; var p = peeked(function() return [self.locals.exists('b'), self.declared.length, self.resolve('b')]); b = 'g'; "
    "for (i in 0...4) { var a = i; var seen = p.v; var b = a * 2; r.push([seen, b]); } r.push(b); r",
    "var r = []; var p = peeked(function() return [for (d in self.declared) d.n]); b = 'g'; "
    "for (i in 0...4) { var a = i; var seen = i > 1 ? p.v : []; var b = a * 2; r.push([seen, b]); } r.push([b, self.declared.length]); r",
    "var r = []; b = 'g'; var w = watched(function(v) r.push([v, self.resolve('b'), [for (k in self.locals.keys()) k]])); "
    "for (i in 0...3) { var a = i; w.v = a; var b = a + 1; w.v = b; } r",
    "var r = []; var s = spoken(function() return '' + self.locals.exists('t') + self.declared.length); "
    "for (i in 0...3) { var a = 'at ' + s; var t = a; r.push(t); } r",
    "var r = []; var p = peeked(function() return self.declared.length + (self.locals.exists('t') ? 100 : 0)); "
    "for (i in 0...4) { var a = i; var t = a * 10 + p.v; r.push(t); } r",
    "t = 1; var r = []; for (i in 0...3) { var t = t + i; r.push(t); } r.push(t); r",
    "t = 'g'; var r = []; for (i in 0...3) { var t = t; r.push(t); t = i; } r.push(t); r",
    "o = {x: 5}; t = 2; c = 0; var r = []; for (i in 0...3) { var a = o.x + i; var u = t * 2 + a; c++; var o = {x: i}; var t = u; "
    "var c = a; r.push([a, u, o.x, t, c]); } r.push([o.x, t, c]); r",
    "b = 'g'; var fs = []; for (i in 0...3) { var f = function() return b; var b = i; fs.push(f); } [for (f in fs) f()]",
    "var r = []; for (i in 0...3) { var i = i * 10; r.push(i); } r",
    "a = 'ga'; b = 'gb'; var r = []; for (i in 0...6) { if (i == 1) continue; var a = i; if (i == 3) continue; var b = a; "
    "if (i == 5) break; r.push([a, b]); } r.push([a, b, self.declared.length]); r",
    "a = 'ga'; b = 'gb'; var r = []; try { for (i in 0...5) { var a = i; if (i == 3) throw 'out'; var b = a; r.push(b); } } "
    "catch (e:String) r.push([e, a, b, self.declared.length, [for (k in self.locals.keys()) k]]); r"));

// A loop body's declarations over every kind of loop (ranges from their bounds and held, arrays,
// script iterators, while and do/while), each way a pass is left (it ends, a continue or break
// before the declarations and between them, a failure thrown between them or raised in an
// initialiser and caught around the loop), with and without functions made per pass (before the
// declarations, reading a global of a declared name by the locals they captured, and after them,
// capturing the pass's own locals), and with and without the log and the locals read by name.
std::vector<std::string> loopBodyTexts() {
    const std::pair<const char*, const char*> loops[] = {
        {"for (i in 0...5) {", "}"},
        {"for (i in rg) {", "}"},
        {"for (i in [0, 1, 2, 3, 4]) {", "}"},
        {"for (i in it()) {", "}"},
        {"var i = -1; while (i < 4) { i++;", "}"},
        {"var i = -1; do { i++;", "} while (i < 4);"},
    };
    // Where a pass is left: before the declarations, between them, and the second initialiser.
    struct Leaving {
        const char *before, *between, *init;
    };
    const Leaving leavings[] = {
        {"", "", "[a, i]"},
        {"if (i == 1) continue;", "", "[a, i]"},
        {"", "if (i == 1) continue;", "[a, i]"},
        {"if (i == 3) break;", "", "[a, i]"},
        {"", "if (i == 3) break;", "[a, i]"},
        {"", "if (i == 2) throw 'out' + a;", "[a, i]"},
        {"", "", "i == 2 ? null.x : [a, i]"},
    };
    std::vector<std::string> programs;
    for (const auto& [head, tail] : loops)
        for (const Leaving& leaving : leavings)
            for (const bool captured : {false, true})
                for (const bool byName : {false, true}) {
                    std::string body = leaving.before;
                    if (captured) body += " fs.push(function() return [for (k in self.locals.keys()) self.locals.get(k) == null ? k : g]);";
                    body += " var a = i * 2; ";
                    body += leaving.between;
                    body += " var b = " + std::string(leaving.init) + ";";
                    if (captured) body += " fs.push(function() return [a, b]); a++;";
                    if (byName)
                        body += " if (i % 2 == 1) r.push([self.declared.length, [for (k in self.locals.keys()) k], "
                                "self.locals.exists('b')]);";
                    body += " r.push(b);";
                    programs.push_back(
                        "g = 'global'; a = 'a'; var r = []; var fs = []; var rg = 0...5; "
                        "function it() { var n = 0; return {hasNext: function() return n < 5, next: function() return n++}; } "
                        "try { " + std::string(head) + body + " " + tail + " } catch (e:Dynamic) r.push(['caught', self.declared.length]); "
                        "r.push([a, self.declared.length]); [r, [for (f in fs) f()]]");
                }
    return programs;
}
// The texts' C strings, for a suite of programs; the texts must outlive them.
std::vector<const char*> textsOf(const std::vector<std::string>& texts) {
    std::vector<const char*> p;
    for (const std::string& t : texts) p.push_back(t.c_str());
    return p;
}
const std::vector<const char*>& loopBodyPrograms() {
    static const std::vector<std::string> texts = loopBodyTexts();
    static const std::vector<const char*> programs = textsOf(texts);
    return programs;
}
INSTANTIATE_TEST_SUITE_P(LoopBodyDeclarationsEveryWay, SameWithTheHost, testing::ValuesIn(loopBodyPrograms()));
// A loop begun on every pass of another, each kind inside each kind, so that the inner loop's
// variable is declared and taken back on every pass: the inner loop left by its end, by a continue
// or break of its own, from a switch and from a try inside it, and by a failure caught around the
// outer loop; the inner variable hiding the outer one's or an outer local, captured by functions
// made in its body, the log and the locals read by name inside it and after it, and the locals
// replaced, the log taken back and a name declared by name inside it.
std::vector<std::string> nestedLoopTexts() {
    // A loop over the variable `v` of three passes (0, 1, 2), as its head and its tail; then two
    // kinds that are no for loops, whose variable is an outer local; and, only inside, a range up to
    // the outer variable (empty on the first pass), whose bound is read before the variable exists.
    const auto loopOf = [](int kind, const std::string& v, const std::string& range) -> std::pair<std::string, std::string> {
        switch (kind) {
            case 0: return {"for (" + v + " in 0...3) {", "}"};
            case 1: return {"for (" + v + " in " + range + ") {", "}"};
            case 2: return {"for (" + v + " in [0, 1, 2]) {", "}"};
            case 3: return {"for (" + v + " in it()) {", "}"};
            case 4: return {"var " + v + " = -1; while (" + v + " < 2) { " + v + "++;", "}"};
            case 5: return {"var " + v + " = -1; do { " + v + "++;", "} while (" + v + " < 2);"};
            default: return {"for (" + v + " in 0...i) {", "}"};
        }
    };
    constexpr int kOuterKinds = 6, kInnerKinds = 7;
    const auto isFor = [](int kind) { return kind < 4 || kind == 6; };
    const char* const bodies[] = {
        "r.push([i, V]);",
        "if (V == 1) continue; r.push(V);",
        "if (i == 1 && V == 1) break; r.push(V);",
        "switch (V) { case 1: continue; case 2: if (i == 1) break; default: } r.push([i, V]);",
        "try { if (V == 1) continue; if (i == 2) break; r.push(V); } catch (e:Dynamic) r.push('no');",
        "fs.push(function() return [i, V]); r.push(self.declared.length);",
        "var t = V * 2; if (i == 2 && V == 1) throw 'out' + t; r.push([t, self.locals.exists('V')]);",
        "if (i == 1 && V == 0) self.locals = self.locals; if (i == 2 && V == 1) self.restore(self.declared.length - 1); r.push([i, self.declared.length]);",
        "if (i == 1 && V == 0) self.expr(parseNode('var q = 5')); r.push([i, V, self.locals.exists('q')]);",
    };
    const auto named = [](std::string text, const std::string& v) {
        for (size_t at = text.find('V'); at != std::string::npos; at = text.find('V', at + v.size())) text.replace(at, 1, v);
        return text;
    };
    std::vector<std::string> programs;
    for (int outer = 0; outer < kOuterKinds; ++outer)
        for (int inner = 0; inner < kInnerKinds; ++inner)
            for (size_t b = 0; b < std::size(bodies); ++b) {
                // A for loop's variable is also the outer loop's name or an outer local's.
                const char* const names[] = {"j", "i", "a"};
                const std::string v = isFor(inner) ? names[b % 3] : "j";
                const auto [outerHead, outerTail] = loopOf(outer, "i", "rg");
                const auto [innerHead, innerTail] = loopOf(inner, v, "rh");
                programs.push_back(
                    "g = 'global'; var a = 'outer'; var r = []; var fs = []; var rg = 0...3; var rh = 0...3; "
                    "function it() { var n = 0; return {hasNext: function() return n < 3, next: function() return n++}; } "
                    "try { " + outerHead + " " + innerHead + " " + named(bodies[b], v) + " " + innerTail +
                    " r.push([i, a, self.locals.exists('j'), self.declared.length]); " + outerTail +
                    " } catch (e:Dynamic) r.push(['caught', e, self.declared.length]); "
                    "r.push([a, self.declared.length]); [r, [for (f in fs) f()]]");
            }
    return programs;
}
const std::vector<const char*>& nestedLoopPrograms() {
    static const std::vector<std::string> texts = nestedLoopTexts();
    static const std::vector<const char*> programs = textsOf(texts);
    return programs;
}
INSTANTIATE_TEST_SUITE_P(LoopsBegunOnEveryPass, SameWithTheHost, testing::ValuesIn(nestedLoopPrograms()));
}  // namespace
}  // namespace hscript_test
