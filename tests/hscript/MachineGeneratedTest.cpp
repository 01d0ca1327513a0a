// Programs written by a generator of fixed seeds from a small grammar, each run on the register
// machine and on the tree walk with the same host: records, maps and arrays read and updated in
// place, members whose setters run script code, closures that replace themselves, operators and
// variables the script or native code changes between passes, switches, tries and loops left by
// every kind of jump and failure, local functions and closures made in the passes. Every program
// is bounded: range loops of a few passes and recursion a few calls deep.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "MachineHost.h"

namespace hscript_test {
namespace {

class ProgramWriter {
public:
    explicit ProgramWriter(uint32_t seed) : rng_(seed) {}

    std::string program() {
        std::string text = "var r = []; var k = 1; g = 2; var ks = 'b'; var ix = 1; var o = {x: 1, y: 2.5, s: 'a'}; "
                           "var p = {y: 3, x: 4}; var m = ['a' => 1, 'b' => 2]; var a = [1, 2, 3]; var b = box(5); "
                           "var d = dials(); var pk = peeked(";
        text += one(kGetters);
        text += "); var w = watched(";
        text += one(kSetters);
        text += "); var f = ";
        text += one(kFunctions);
        text += "; function h(n) ";
        text += one(kHelpers);
        text += " function rec(n) return n < 1 ? k : rec(n - 1) + 1; "
                "function deep(n) { if (n == 2) throw 'deep' + n; return n < 1 ? 0 : deep(n - 1) + 1; } ";
        inFunction_ = chance(50);
        std::string body;
        for (size_t n = 2 + pick(5); n > 0; --n) body += statement(2) + " ";
        const std::string passes = std::to_string(2 + pick(4));
        if (!inFunction_) text += "for (i in 0..." + passes + ") { " + body + "} ";
        else text += "function run(n) { for (i in 0...n) { " + body + "} return r.length; } r.push(run(" + passes + ")); r.push(run(2)); ";
        return text + "try { r.push([o?.x, o?.y, p.x, m['a'], m['b'], a[0], a.length, k, g, w.v, w.n, d.i32, d.f64, b.r]); } "
                      "catch (e:Dynamic) r.push(e); r";
    }

private:
    // What a setter of `w` runs: nothing, or code that changes a local, a global, the operators,
    // the object `w` itself or a map, or fails.
    static constexpr const char* kSetters[] = {
        "null",
        "function(v) k = k + 1",
        "function(v) g = v",
        "function(v) trace(v)",
        "function(v) if (v > 5) self.binops.set('+', self.binops.get('*'))",
        "function(v) o = p",
        "function(v) w = watched(null)",
        "function(v) { if (v > 20) throw 'big'; }",
        "function(v) m.remove('a')",
    };
    // What reading `pk.v` runs: code that gives a number, changes a local, replaces a record or
    // an operator.
    static constexpr const char* kGetters[] = {
        "function() return 3",
        "function() { k = k + 1; return k; }",
        "function() { o = {x: 7, y: 1}; return 2; }",
        "function() { self.binops.set('*', self.binops.get('-')); return 4; }",
    };
    // Closures over the locals, that change them or replace themselves.
    static constexpr const char* kFunctions[] = {
        "function(n) return n + k",
        "function(n) { o.x = o.x + n; return n; }",
        "function(n) { f = function(q) return q * 3; return n; }",
        "function(n) { k += 1; return k * n; }",
        "function(n) { m[ks] += n; return m['a']; }",
        "function(n) { a[ix] = a[ix] * 2; return a.length + n; }",
    };
    static constexpr const char* kHelpers[] = {
        "return n * 2;",
        "{ for (j in 0...2) o.y += n; return o.y; }",
        "{ h = function(q) return -q; return n; }",
        "return f(n) + 1;",
    };
    // What can be read, written, updated and incremented: fields (one missing at first), elements
    // at constant and computed keys, number members with and without script code in their setters,
    // a reflected field, locals and a global.
    static constexpr const char* kPlaces[] = {
        "o.x", "o.y", "o.s", "o.z", "p.x", "m['a']", "m['b']", "m[ks]", "a[0]", "a[ix]",
        "w.v", "w.n", "d.i32", "d.f64", "d.u8", "b.r", "k", "g",
    };
    static constexpr const char* kLeaves[] = {"1", "2.5", "i", "-3", "'t'", "null", "2147483647", "pk.v"};
    static constexpr const char* kOperators[] = {" + ", " - ", " * ", " / ", " < ", " == ", " % "};
    static constexpr const char* kUpdates[] = {" += ", " -= ", " *= "};
    // What happens in one pass only: the host or the script removes fields, replaces records, maps
    // and arrays or changes their keys, replaces operators, functions and locals, resets or sets
    // the variables, writes members from native code, calls a map's and the interpreter's methods
    // from native code.
    static constexpr const char* kChanges[] = {
        "drop(o, 'x')", "drop(o, 'y')", "o = p", "o = {y: 1, x: 'q'}", "o = {x: 250, z: 0}", "o = null", "p = o",
        "m.remove('a')", "m.remove(ks)", "m.set('c', i)", "m['n' + i] = i", "m.clear()", "m = ['b' => 7, 'a' => 0.5]",
        "m = m.copy()", "ks = 'a'", "a.shift()", "a.push(i)", "a = [9, 8]", "a.pop()", "ix = 0",
        "self.binops.set('+', self.binops.get('-'))", "self.binops.set('*', self.binops.get('+'))",
        "self.binops.set('+=', self.binops.get('-='))", "self.binops.set('=', self.binops.get('+='))",
        "self.binops.set('<', self.binops.get('>'))", "self.binops.set('&&', function(x, y) return false)", "self.initOps()", "f = function(n) return n - 1", "h = f",
        "k = 'x'", "k = 2147483647", "g = 0.5", "hostCall(self.resetVariables)", "self.variables.set('g', i)",
        "hostSet(o, 'x', i)", "hostSet(w, 'v', 9)", "w = watched(null)", "d = dials()", "b = {r: 3}",
        "hostCall(m.remove, 'b')", "hostCall(m.set, 'a', 7)", "hostCall(self.binops.set, '-', self.binops.get('+'))",
    };

    size_t pick(size_t n) { return rng_() % n; }
    bool chance(uint32_t percent) { return pick(100) < percent; }
    template <size_t N>
    const char* one(const char* const (&xs)[N]) {
        return xs[pick(N)];
    }

    std::string value(int depth) {
        if (depth == 0 || chance(40)) return chance(50) ? one(kPlaces) : one(kLeaves);
        switch (pick(6)) {
        case 0: return value(depth - 1) + one(kOperators) + one(kPlaces);
        case 1: return std::string(one(kPlaces)) + one(kOperators) + value(depth - 1);
        case 2: return "(" + value(depth - 1) + ")" + one(kOperators) + value(depth - 1);
        case 3: return std::string(chance(50) ? "f(" : "h(") + value(depth - 1) + ")";
        case 4: return chance(50) ? "rec(i)" : "hostCall(f, " + value(depth - 1) + ")";
        default: return "(" + value(depth - 1) + " < " + value(depth - 1) + " ? " + value(depth - 1) + " : " + value(depth - 1) + ")";
        }
    }

    // A condition: a value, or values joined by `&&` and `||` and negated, each part of which may
    // change what the others read.
    std::string condition(int depth) {
        if (depth == 0 || chance(50)) return value(1);
        switch (pick(3)) {
        case 0: return condition(depth - 1) + " && " + condition(depth - 1);
        case 1: return "(" + condition(depth - 1) + " || " + condition(depth - 1) + ")";
        default: return "!(" + condition(depth - 1) + ")";
        }
    }

    // A jump out of what is around it: a break or continue of the loop, a return of run's body
    // (the end of the program at the top level), a failure thrown, or a signal thrown outside any
    // loop from a function the statement calls.
    std::string jump() {
        switch (pick(inFunction_ ? 5 : 4)) {
        case 0: return "break;";
        case 1: return "continue;";
        case 2: return "throw " + value(1) + ";";
        case 3: return "r.push(attempt(function() { break; }));";
        default: return "return " + value(1) + ";";
        }
    }

    std::string statement(int depth) {
        std::string s;
        switch (pick(depth > 0 ? 15 : 6)) {
        case 0: s = std::string(one(kPlaces)) + " = " + value(2) + ";"; break;
        case 1: s = std::string(one(kPlaces)) + one(kUpdates) + value(1) + ";"; break;
        case 2: s = chance(50) ? std::string(one(kPlaces)) + (chance(50) ? "++;" : "--;") : "++" + std::string(one(kPlaces)) + ";"; break;
        case 3: s = "r.push(" + value(2) + ");"; break;
        case 4: s = "var t = " + value(1) + "; r.push(t);"; break;
        case 5: s = "if (i == " + std::to_string(pick(4)) + ") " + one(kChanges) + ";"; break;
        case 6: s = "if (i == " + std::to_string(pick(4)) + ") " + one(kChanges) + "; " + statement(depth - 1); break;
        case 7: s = "if (" + condition(2) + ") { " + statement(depth - 1) + " } else { " + statement(depth - 1) + " }"; break;
        case 8: s = "for (q in m.keys()) { m[q] += i; " + statement(depth - 1) + " }"; break;
        case 9: s = "r.push(" + std::string(one(kPlaces)) + one(kUpdates) + value(1) + ");"; break;
        case 10:
            // A switch on a number or on a text, its cases jumping out or declaring.
            s = "switch (" + (chance(50) ? "i % 3" : std::string(one(kPlaces))) + ") { case 0, 't': " + statement(depth - 1) +
                " case 1: var c = " + value(1) + "; r.push(c); case 2 if (" + condition(1) + "): " + jump() + " default: " +
                statement(depth - 1) + " }";
            break;
        case 11:
            // A try whose body or handler jumps out, around calls that fail some calls deep.
            s = "try { " + statement(depth - 1) + " if (i == " + std::to_string(pick(4)) + ") " + jump() + " r.push(deep(i)); } catch (e:Dynamic) { r.push(e); " +
                (chance(50) ? "if (i == 1) " + jump() : statement(depth - 1)) + " }";
            break;
        case 12:
            // A local function or a closure made in the pass, calling itself or capturing the pass's locals.
            s = chance(50) ? "function loc(q) return q < 1 ? " + value(1) + " : loc(q - 1) + 1; r.push(loc(i));"
                           : "var t2 = " + value(1) + "; var c2 = function(q) return q + t2; r.push(c2(i)); r.push(hostCall(c2, 1));";
            break;
        case 13:
            s = chance(50) ? "var w2 = 0; while (w2 < 2 && " + condition(1) + ") { w2++; " + statement(depth - 1) + " }"
                           : "var w3 = 0; do { w3++; if (w3 == 2) continue; " + statement(depth - 1) + " } while (w3 < 3 && (" + condition(1) + " || w3 < 2));";
            break;
        default: s = "if (i == " + std::to_string(pick(4)) + ") " + jump(); break;
        }
        return chance(50) ? "try { " + s + " } catch (e:Dynamic) r.push(e);" : s;
    }

    std::mt19937 rng_;
    bool inFunction_ = false;
};

class GeneratedPrograms : public testing::TestWithParam<uint32_t> {};

TEST_P(GeneratedPrograms, LeaveWhatTheTreeWalkLeaves) {
    ProgramWriter writer(GetParam());
    for (int n = 0; n < 60; ++n) {
        const std::string text = writer.program();
        const std::vector<std::string> seen = outcomesWithTheHost(text);
        EXPECT_EQ(seen[0], seen[1]) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedPrograms, testing::Range(1u, 41u));

}  // namespace
}  // namespace hscript_test
