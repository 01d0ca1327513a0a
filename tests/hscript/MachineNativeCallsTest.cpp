// Calls of native methods from the machine, found at their call sites, leave what the tree walk
// leaves: whatever the receiver at a site turns into between passes (another class, an instance,
// a record, a script's own value under the class's name, null), a static that is no method, a
// name no member has, a method that fails, and arguments the call's step reads itself.
#include "MachineHost.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(MethodsAtTheirSites, SameValueAsTheTreeWalk, testing::Values(
    "import Math; import Std; var r = []; for (i in 0...3) { r.push(Math.floor(1.5 + i)); r.push(Std.int(i * 2.5)); r.push(Math.max(i, 1)); } r",
    "import Math; import Std; var r = []; var k = [Math, {abs: function(x) return x * 10}, Math, Std, Math]; "
    "for (o in k) r.push(try o.abs(-2) catch (e:Dynamic) 'no abs'); r",
    "import Math; import Std; var r = []; for (i in 0...4) { r.push(Math.floor(2.5)); if (i == 1) Math = {floor: function(x) return 'mine ' + x}; } r",
    "import Math; import Std; var r = []; var p = new quorvex.hscript.Parser(); var q = [p, Math, p, {parseString: function(t) return t}]; "
    "for (o in q) r.push(try '' + o.parseString('1') catch (e:Dynamic) 'failed'); r",
    "import Math; import Std; var r = []; var m = Math; for (i in 0...3) { r.push(try m.PI(1) catch (e:Dynamic) 'not a method'); "
    "r.push(try m.nothing(i) catch (e:Dynamic) 'no such member'); m = i == 0 ? null : Std; } r",
    "import Math; import Std; var r = []; for (i in 0...3) r.push(try Std.parseInt(i == 1 ? null : '' + i) catch (e:Dynamic) 'failed'); r",
    "import Math; import Std; var r = []; var o = null; for (i in 0...3) { r.push(o?.floor(1.5)); o = i == 0 ? Math : null; } r",
    // Arguments that are names or constants, read by the call's own step: locals, parameters,
    // globals, a name the call itself rebinds, a receiver that is a record's function or a list.
    "import Math; var r = []; var k = 1.5; for (i in 0...3) { r.push(Math.max(k, i)); r.push(Math.min(i, 2)); k = i == 0 ? 'x' : -k; } r",
    "var r = []; var k = 1; var o = {f: function(a, b) { k += 10; return a * 100 + b; }}; "
    "for (i in 0...3) { r.push(o.f(k, i)); r.push(o.f(k, k)); if (i == 1) o = {f: function(a, ?b) return [a, b]}; } r",
    "import Math; function g(x) return Math.abs(x) + Math.pow(x, 2); var r = []; for (i in -2...2) r.push(g(i)); r",
    "var r = []; var a = [3, 1]; var o = null; for (i in 0...3) { r.push(a.indexOf(i)); r.push(o?.push(i)); "
    "a.push(i); o = i == 0 ? a : null; } r.push(a.length); r",
    // A receiver read where its name holds it (a global, a local, a parameter) that the call itself
    // rebinds or lets go, or that is rebound between passes.
    "import Math; var r = []; var save = Math; for (i in 0...4) { r.push(Math.floor(1.5 + i)); "
    "Math = i == 0 ? {floor: function(x) { Math = save; return 'rebound ' + x; }} : Math; } r",
    "var r = []; var o = null; o = {f: function() { o = null; return 'let go'; }}; for (i in 0...3) r.push(o?.f()); r",
    "import Math; import Std; function g(m, x) return m.floor(x); var r = []; "
    "for (m in [Math, {floor: function(x) return -x}, Std, Math]) r.push(try g(m, 2.5) catch (e:Dynamic) 'no floor'); r",
    "var r = []; var a = [1]; for (i in 0...3) { r.push(try a.push(i) catch (e:Dynamic) 'no push'); a = i == 0 ? 'text' : i == 1 ? [] : a; } r",
    // Arguments of every kind for number parameters, converted by the call; using entries beside
    // methods of classes, instances and lists.
    "import Math; import StringTools; var r = []; for (x in [4, 2.7, -1, null, true, 1e12, 'x']) "
    "r.push([Math.sqrt(x), Math.floor(x), StringTools.hex(x), try StringTools.hex(255, x) catch (e:Dynamic) 'too many digits']); r",
    "using StringTools; import Math; import StringTools; var r = []; var a = [1]; "
    "for (i in 0...3) { r.push(Math.floor(i + 0.5)); a.push(i); r.push(StringTools.hex(i * 17, 2)); r.push((i * 16).hex()); "
    "r.push(' x '.trim()); } r.push(a); r"));

// Tables written by a call out, seen by the steps after it: the globals or the operators written by
// a setter (a number member's and one given a value, stepped in place or stored) and by a native
// method, with the globals' entries moved (many added, one removed), maps the script put in the
// tables' place and wrote later (the interpreter's own tables
// and copies of them), the tables made anew by initOps and resetVariables and written in a later
// call, and the interpreter's tables reached through another name.
INSTANTIATE_TEST_SUITE_P(TablesWrittenByCallsOut, SameValueWithTheHost, testing::Values(
    "g = 1; var vars = self.variables; var w = watched(function(v) if (v == 2) vars.set('g', v * 10)); var r = []; "
    "for (i in 0...4) { w.v = i; r.push(g); w.v += 1; r.push(g); w.n = i; r.push(g + 1); } r",
    "var minus = self.binops.get('-'); var plus = self.binops.get('+'); var ops = self.binops; function f(n) return n; "
    "var w = watched(function(v) ops.set('+', v % 2 == 1 ? minus : plus)); var r = []; "
    "for (i in 0...5) { w.v = i; r.push(f(i) + f(10)); w.v += 1; r.push(f(i) + f(10)); } r",
    "g = 1; h = 2; var vars = self.variables; var w = watched(function(v) { if (v == 1) for (k in 0...40) vars.set('x' + k, k); "
    "if (v == 2) vars.remove('g'); if (v == 3) vars.set('g', 3); }); var r = []; "
    "for (i in 0...5) { w.v = i; r.push([vars.exists('g') ? g : -1, h]); h = h + 1; w.v += 0; h += 1; } r",
    "g = 1; var copy = self.variables.copy(); var me = self; var w = watched(function(v) { if (v == 1) me.variables = copy; "
    "if (v == 2) copy.set('g', 20); if (v == 3) me.variables.set('g', 30); }); var r = []; for (i in 0...5) { w.v = i; r.push(g); } r",
    "var ops = self.binops.copy(); var minus = self.binops.get('-'); var me = self; function f(n) return n; "
    "var w = watched(function(v) { if (v == 1) me.binops = ops; if (v == 2) ops.set('+', minus); if (v == 3) me.initOps(); "
    "if (v == 4) me.binops.set('+', minus); }); var r = []; for (i in 0...6) { w.v = i; r.push(f(i) + f(10)); } r",
    "g = 1; var me = self; var w = watched(function(v) { if (v == 1) me.resetVariables(); if (v == 2) me.variables.set('g', 5); }); "
    "var r = []; for (i in 0...4) { w.v = i; r.push(me.variables.exists('g') ? g : -1); } r",
    "g = 1; function f(n) return n; var vars = self.variables; var minus = self.binops.get('-'); var plus = self.binops.get('+'); "
    "var ops = self.binops; var r = []; for (i in 0...4) { r.push(g + f(1)); vars.set('g', i * 10); r.push(g + f(1)); "
    "ops.set('+', i == 1 ? minus : plus); r.push(f(i) + f(1)); hostCall(vars.set, 'g', i); r.push(g); } r",
    "g = 1; var d = dials(); var vars = self.variables; var w = watched(function(v) vars.set('g', g + 1)); var r = []; "
    "for (i in 0...3) { w.v = i; d.clamped = g; r.push([g, d.clamped]); w.onSet = i == 1 ? null : w.onSet; } r"));

// A number member's setter that lets go of the last holder of its object (a local, a record's
// field) while it runs, written, stepped in place and incremented, and setters that raise.
INSTANTIATE_TEST_SUITE_P(SettersLettingGoOfTheirObject, SameValueWithTheHost, testing::Values(
    "var r = []; var w = null; w = watched(function(v) { r.push(v); w = null; }); w.v = 1; r.push(w); "
    "w = watched(function(v) { r.push(v); w = null; }); w.v += 2; r.push(w); "
    "w = watched(function(v) { r.push(v); w = null; }); w.n++; r.push(w); r",
    "var r = []; var o = {s: null}; for (i in 0...3) { o.s = watched(function(v) { r.push(v); o.s = i; }); "
    "o.s.v = i; r.push(o.s); o.s = watched(function(v) { o = {s: v}; }); o.s.n += i; r.push(o.s); } r",
    "var r = []; for (i in 0...3) { var w = watched(function(v) { if (v > 1) throw 'refused ' + v; }); "
    "r.push(try { w.v = i + 1; w.v; } catch (e:Dynamic) e); r.push(try { w.n += i; w.n; } catch (e:Dynamic) e); } r"));

INSTANTIATE_TEST_SUITE_P(MethodsAtTheirSitesFailing, SameAsTheTreeWalk, testing::Values(
    "import Math;\nvar m = Math;\nfor (i in 0...3) {\n  m.floor(1.5);\n  if (i == 1) m = null;\n}",
    "import Math;\nvar m = Math;\nm.nothing(1);",
    "import Math;\nvar m = Math;\nfor (i in 0...2)\n  m.PI(i);",
    "import Math;\nvar r = [];\nfor (i in 0...2)\n  r.push(Math.max(i, nowhere));",
    "var o = null;\nvar k = 2;\no.f(k, 1);"));

}  // namespace
}  // namespace hscript_test
