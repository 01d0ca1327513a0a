// Native methods free of script code (Member::scriptFree, BuiltinMethod::scriptFree) are called
// from the machine keeping what the run found of its locals, globals and operators: every such
// static of the reflection and every built-in method of texts, arrays and maps leaves what the
// tree walk leaves, given arguments of every kind (an object whose text form runs script code
// among them), too few and too many, and failing outside a try; and so do the calls around them
// that do run script code or change what the run found.
#include <algorithm>
#include <string>

#include "MachineHost.h"
#include "runtime/Array.h"
#include "runtime/BuiltinMembers.h"
#include "runtime/ClassInfo.h"
#include "runtime/Maps.h"

namespace hscript_test {
namespace {

// The kinds of argument each call is given. The spoken object's text form runs script code, which
// rebinds a global the loop reads after the call.
constexpr const char* kArgumentKinds =
    "g = 0; var kinds = [3, -2.5, 0 / 0, null, 'text', '12', true, 1e12, [1], {x: 1}, "
    "spoken(function() { g += 1; return '7'; })]; ";

// The arguments of a call of `arity` parameters (-1: any), each `x`, with `extra` more.
std::string argumentsOf(int32_t arity, int32_t extra, const std::string& x) {
    const int32_t n = std::max(arity, 1) + extra;
    std::string out;
    for (int32_t i = 0; i < n; ++i) out += (i ? ", " : "") + x;
    return out;
}

// A script calling `call` (the receiver and the method, `x` standing for the argument) with each
// kind of argument in a loop, with one argument fewer and one more than it declares, and at last
// with a list outside any try, so that a failure and its position are compared too. `receiver`
// makes the receiver anew for each call, whose state after the call is kept too.
std::string callsOf(const std::string& declare, const std::string& receiver, const std::string& method, int32_t arity) {
    const auto call = [&](int32_t extra, const std::string& x) {
        return "{ var o = " + receiver + "; r.push(try o." + method + "(" + argumentsOf(arity, extra, x) +
               ") catch (e:Dynamic) 'failed ' + e); r.push(o); r.push(g); } ";
    };
    return declare + kArgumentKinds + "var r = []; for (x in kinds) { " + call(0, "x") + call(-1, "x") + call(1, "x") +
           "} " + "var o = " + receiver + "; r.push(o." + method + "(" + argumentsOf(arity, 0, "[1]") + ")); r";
}

void expectSameOnBoth(const std::string& program) {
    const std::vector<std::string> both = outcomesWithTheHost(program);
    EXPECT_EQ(both[0], both[1]) << program;
}

// Random numbers differ between the two runs by nature.
bool deterministic(rt::Name name) { return name.str().find("random") == std::string::npos; }

TEST(ScriptFreeMethods, EveryStaticOfTheReflectionLeavesWhatTheTreeWalkLeaves) {
    for (const rt::ClassInfo* c : rt::ClassInfo::all())
        for (const rt::Member& m : c->ownStaticMembers())
            if (m.scriptFree && deterministic(m.name))
                expectSameOnBoth(callsOf("import " + c->name() + "; ", c->name(), m.name.str(), m.arity));
}

TEST(ScriptFreeMethods, EveryBuiltinMethodLeavesWhatTheTreeWalkLeaves) {
    const struct {
        rt::Value kind;
        const char* receiver;
    } receivers[] = {
        {rt::Value("text"), "'Hello, World'"},
        {rt::Value(rt::make<rt::Array>()), "[3, 'b', null, 1.5, 3]"},
        {rt::Value(rt::make<rt::StringMap>()), "['a' => 1, '12' => 2]"},
    };
    for (const auto& r : receivers) {
        std::vector<rt::Name> names = rt::builtinMethodNames(r.kind);
        std::sort(names.begin(), names.end(), [](rt::Name a, rt::Name b) { return a.str() < b.str(); });
        for (rt::Name name : names) {
            const rt::BuiltinMethod* method = rt::findBuiltinMethod(r.kind, name);
            expectSameOnBoth(callsOf("", r.receiver, name.str(), method->arity));
        }
    }
}

// Around calls free of script code: the receiver's name rebound mid-loop (by the script, by a
// callback a native method runs, by a local of that name), a site whose receiver changes kind
// between passes, failures inside a try and outside it, and native methods that call back into the
// script between them.
INSTANTIATE_TEST_SUITE_P(AroundScriptFreeCalls, SameWithTheHost, testing::Values(
    "import Math; var r = []; var save = Math; for (i in 0...4) { r.push(Math.floor(i + 0.5)); "
    "if (i == 1) Math = {floor: function(x) return 'rebound ' + x}; if (i == 2) Math = save; } r",
    "import Math; var r = []; for (i in 0...3) { r.push(Math.abs(-i)); var Math = {abs: function(x) return 'local ' + x}; "
    "r.push(Math.abs(i)); } r.push(Math.abs(-9)); r",
    "import Math; var r = []; function f(x) { var Math = x > 1 ? {sin: function(v) return 'mine'} : null; "
    "return Math?.sin(x); } for (i in 0...4) r.push([f(i), Math.sin(i)]); r",
    "import Std; var r = []; var save = Std; var a = [3, 1, 2]; for (i in 0...3) { r.push(Std.int(i * 1.5)); "
    "a.sort(function(x, y) { Std = i == 1 ? {int: function(v) return 'sorted ' + v} : save; return x - y; }); "
    "r.push(Std.int(2.5)); r.push(a.indexOf(2)); } r",
    "import Math; import Lambda; var r = []; var k = 1; for (i in 0...3) { "
    "r.push(Lambda.map([1, 2], function(v) { k += v; return Math.max(v, k); })); r.push(Math.min(k, 100) + k); } r",
    "var r = []; var rs = ['abc', [1, 'b', 'c'], ['c' => 1], {indexOf: function(v) return 'own ' + v}, 'cab', null]; "
    "for (s in rs) r.push(try s.indexOf('c') catch (e:Dynamic) 'failed ' + e); r",
    "import Math; var r = []; for (i in 0...3) r.push(try Math.floor(i == 1 ? [i] : i + 0.5) catch (e:Dynamic) 'failed ' + e); "
    "var t = 'x'; r.push(t.charAt(0)); Math.floor([1])",
    "import Std; var r = []; var minus = self.binops.get('-'); var ops = self.binops; var s = spoken(function() { "
    "ops.set('+', minus); g = 5; return '3'; }); g = 1; for (i in 0...3) { r.push(Std.string(i) + 1); "
    "r.push(Std.parseInt(i == 1 ? s : '2') + g); } r",
    "var r = []; var vars = self.variables; g = 1; var a = ['k']; for (i in 0...3) { r.push(a.indexOf('k') + g); "
    "r.push(['g' => 2].get('g') + g); vars.set('g', g + 1); r.push(a.contains(g) ? 'in' : 'out'); } r"));

// A site that found a method free of script code calls it as found while the receiver keeps its
// class or kind: receivers and arguments changing kind once it has, statics on numbers given too
// few or too many arguments and their class swapped for another, the method shadowed by a
// record's field, a class swapped for a record, a using entry declared after it ran, failures in
// a try and outside it, callbacks changing the receiver, rebinding its name or letting go of the
// array they walk, receivers only the call's registers hold, arrays joined and shown whose items'
// text forms run code or not, and the array methods that take arguments of any kind given objects,
// functions and enum values.
INSTANTIATE_TEST_SUITE_P(MethodsCalledAsFoundLast, SameWithTheHost, testing::Values(
    "var r = []; var rs = ['abc', 'xca', [1, 'c'], [1, 'c'], ['c' => 1], {indexOf: function(v) return 'own ' + v}, 'cab', "
    "null, 3, spoken(function() return 'c'), 'b']; for (s in rs) r.push(try s.indexOf('c') catch (e:Dynamic) 'failed ' + e); r",
    "import Math; import Std; var r = []; var C = Math; for (i in 0...5) { r.push(try C.floor(i + 0.5, i) catch (e:Dynamic) 'failed'); "
    "r.push(C.max(i, 2.5)); r.push(try C.abs() catch (e:Dynamic) 'none'); r.push(try C.floor(i == 3 ? '2.5' : i * 1.5) "
    "catch (e:Dynamic) 'failed'); if (i == 2) C = Std; if (i == 3) C = Math; } r",
    "import Std; import Math; var r = []; for (S in [Std, Std, {string: function(v) return 'own ' + v}, Std, Math, Std]) "
    "r.push(try S.string(3) catch (e:Dynamic) 'failed ' + e); r",
    "var r = []; var t = 'hello'; for (i in 0...6) { r.push(t.charAt(i)); r.push(t.charCodeAt(i)); "
    "if (i == 2) t = {charAt: function(k) return 'own ' + k, charCodeAt: function(k) return -k}; if (i == 4) t = 'again'; } r",
    "g = 0; var r = []; var t = 'a,b;c'; var a = [3, 1, 2]; var ops = self.binops; var minus = ops.get('-'); "
    "for (x in [1, 2, 1.5, 0 / 0, null, ';', '1', true, 1e12, [1], spoken(function() { g += 1; ops.set('+', minus); "
    "return ','; }), -1, 2]) { r.push(t.split(x)); r.push(t.substr(x, 2)); r.push(a.indexOf(x)); r.push(g + 1); } r",
    "var r = []; var t = 'abc'; for (i in 0...3) r.push(t.charCodeAt(i)); t = null; r.push(try t.charCodeAt(0) catch (e:Dynamic) 'failed'); "
    "t = 7; r.push(t.charCodeAt(0)); r",
    "import Std; var r = []; var S = Std; for (i in 0...3) r.push(S.parseInt('1' + i)); S = null; r.push(S.parseInt('4'))",
    "var r = []; var a = [5, 3, 1, 4]; var b = [9, 8, 7, 6, 5]; for (i in 0...3) { r.push(b.pop()); "
    "a.sort(function(x, y) { if (b.length > 1) b.pop(); if (i == 1) b = 'str'; return x - y; }); "
    "r.push(try b.indexOf(7) catch (e:Dynamic) 'failed'); r.push(try b.pop() catch (e:Dynamic) 'no pop'); } r.push(a); r",
    "import Lambda; var r = []; var a = [1, 2, 3]; for (i in 0...3) { r.push(a.pop()); a.push(i); "
    "r.push(Lambda.map([1, 2], function(v) { a.push(v); a = a.copy(); return a.indexOf(v); })); r.push(a.shift()); } r.push(a); r",
    "import Lambda; var r = []; var a = [3, 1, 2]; for (i in 0...3) { a.sort(function(x, y) { if (x == 1) a = [i, 4]; "
    "return x - y; }); r.push(a.pop()); r.push(a.indexOf(i)); var b = [1, 2]; "
    "r.push(Lambda.map(b, function(v) { b = null; return v + a.push(v); })); r.push(b); } r",
    "var r = []; for (i in 0...3) { r.push([[i, 1], [2]].pop().pop()); r.push(('ab' + i).charAt(2)); "
    "r.push([i].slice(0).copy().pop()); var t = 'x' + i; t = t.toUpperCase(); r.push(t.toLowerCase()); } r",
    "var r = []; var ops = self.binops; var plus = ops.get('+'); var minus = ops.get('-'); "
    "var s = spoken(function() { ops.set('+', minus); return 's'; }); var as = [[1, 'a', 1], [2.5, null, true, 0 / 0], [1, s, 'a', s], [3, [1]], [{x: 1}, 1]]; "
    "for (a in as) { r.push(a.join('-')); r.push(a.length + 1); } ops.set('+', plus); "
    "for (a in as) { r.push(a.toString()); r.push(a.length + 1); } "
    "for (a in as) { r.push(a.remove(1)); r.push(a.remove('a')); r.push(a.remove(null)); r.push(a); } r",
    "enum E { A; B(x:Int); } var r = []; var a = [1]; var o = {x: 1}; var f = function() return 1; var s = spoken(function() "
    "return 's'); for (i in 0...3) { a.push(o); a.unshift(f); a.insert(1, [i]); a.push(s); a.push(E.B(i)); "
    "r.push(a.indexOf(o)); r.push(a.lastIndexOf(f, o)); r.push(a.contains(s)); r.push(a.indexOf(E.B(1))); "
    "r.push(a.concat([o, f]).length); r.push(a.slice(1, o).length); r.push(a.splice(0, 2).length); a.reverse(); "
    "r.push(a.pop() == o); r.push(a.shift()); r.push(a.remove(E.B(0))); r.push([o].concat(a).pop() == a[a.length - 1]); "
    "if (i == 1) a = 'no longer an array'; r.push(try a.push(o) catch (e:Dynamic) 'failed'); } r",
    "var r = []; function f(a) return a.indexOf(2); function g(t) return t.indexOf('b'); r.push(f([1, 2])); r.push(g('abc')); "
    "r.push(f([2])); using Lambda; using StringTools; r.push(f([1, 2])); r.push(g('abc')); r.push(f([3, 2])); r"));

}  // namespace
}  // namespace hscript_test
