/*
 * Builds random small programs and writes each one twice, as HScript and as Lua, so that a
 * statement or expression in one text has its counterpart in the other. A Writer seeded for one
 * program first emits fixed data and helper functions, then draws nested statements, whose
 * operands come from the expression methods, and ends both texts with a sum over the state the
 * loop changed. Expressions carry precedence, type, sign and size, which later draws consult. The
 * random engine, the name counter, the dispatcher's size and the scope stack are shared by the
 * methods, so the order of calls shapes the program.
 */
#include "ModShapes.h"

#include <algorithm>
#include <random>
#include <vector>

namespace hscript_test {
namespace {

// How tightly each language binds an operator (higher binds tighter). HScript's `%` binds tighter
// than `*`, and its bitwise operators share one level above the comparisons; Lua's `..` binds
// looser than its sums.
struct Prec {
    // The two numbers are compared within their own language only; 10 for HScript says nothing
    // about 10 for Lua. Where the tables differ, parentheses differ too: for `(a * b) % c` HScript
    // needs them (9 is below 10), while Lua reads `a * b % c` the same way (10 against 10, left to
    // right).
    int hx, lua;
};
// `|` and `&` share level 6 for HScript but not for Lua, so a `&` on the right of a `|` is wrapped
// in the first text and bare in the second. Text joining has HScript's level of a sum because it
// is the same `+` there.
constexpr Prec kOr{2, 1}, kAnd{3, 2}, kCompare{5, 3}, kBitOr{6, 4}, kBitAnd{6, 6}, kShift{7, 7}, kConcat{8, 8}, kSum{8, 9},
    kProduct{9, 10}, kRemainder{10, 10}, kUnary{11, 11}, kAtom{12, 13};

// Int is kept apart from Float because indices, remainders and bitwise operands are drawn from
// Ints, and only Ints are joined into texts.
enum class Type { Int, Float, Text, Truth };

// An expression in both languages, with what is known of its value: its type, whether it is never
// negative and the most its size can be.
struct Ex {
    // Both strings must mean the same value, so a change to one needs the matching change to the
    // other, including the shift between indices counted from 0 and from 1.
    std::string hx, lua;
    Prec prec = kAtom;
    Type type = Type::Int;
    // The sign matters because `%` treats negatives differently: -3 % 5 is -3 in Haxe and 2 in
    // Lua. Operands of a remainder are therefore drawn by count(), which asks for values known not
    // to be negative.
    bool nonNegative = true;
    // An estimate carried along while writing, never computed from a run. count() compares it with
    // the limit its caller set and draws again when it is larger. For texts and truths it is left
    // at 0 and means nothing.
    double bound = 0;
};

// Calls, indexings, literals and expressions already in parentheses go through here: they can
// stand beside an operator without being split, so they take the highest precedence and are not
// wrapped by binary().
Ex atom(std::string hx, std::string lua, Type type, bool nonNegative, double bound) {
    return {std::move(hx), std::move(lua), kAtom, type, nonNegative, bound};
}

std::string wrapped(const std::string& s, bool wrap) { return wrap ? "(" + s + ")" : s; }

// `a op b` of a left-associative operator, each side in parentheses where its language needs them.
Ex binary(const Ex& a, const char* hxOp, const char* luaOp, Prec p, const Ex& b) {
    Ex e;
    // The left side is wrapped only when it binds looser, the right side also when it binds
    // equally. So `a - b` on the left of a `-` stays bare, while on the right it becomes `x - (a -
    // b)`; without that, left-to-right reading would give `x - a - b`.
    e.hx = wrapped(a.hx, a.prec.hx < p.hx) + hxOp + wrapped(b.hx, b.prec.hx <= p.hx);
    e.lua = wrapped(a.lua, a.prec.lua < p.lua) + luaOp + wrapped(b.lua, b.prec.lua <= p.lua);
    // Only the texts and the precedence are set here; type, sign and bound keep their defaults of
    // a non-negative Int of size 0. Callers follow with withBound(), or a bound of 0 would pass
    // any limit.
    e.prec = p;
    return e;
}

// A statement or a list of them, in both languages.
struct Code {
    std::string hx, lua;
    // Appends each language to its own text with no separator, so each piece has to end with its
    // own space, semicolon or line break.
    void add(const Code& c) {
        hx += c.hx;
        lua += c.lua;
    }
};

// A local the code in scope may read (and, when it is not fixed, write).
struct Local {
    // One name serves both languages; that works because fresh() makes names valid and unused in
    // either.
    std::string name;
    Type type;
    bool nonNegative;
    double bound;
    bool fixed;  // a loop variable, a parameter, or a value read only
};

// This is also the default limit of count(). Names with a larger estimate, such as `i` at 5000 or
// `p.hits` at 1e7, are turned down under it and show up where the caller passes a larger limit.
constexpr double kSmall = 1000;     // what a value stored back into a counter may reach
constexpr double kIntLimit = 1e9;   // what an Int operand of `*` or `+` may reach
// Keeps operands of `&`, `|` and `>>` far inside 32 bits, so that the width of an integer, which
// the two languages need not share, cannot change the result.
constexpr double kBitLimit = 1e6;   // what a bitwise operand may reach

class Writer {
public:
    // The seed fixes the sequence of draws and the grammar decides how many are made, so the same
    // seed gives unrelated programs under the two grammars.
    Writer(uint32_t seed, Grammar grammar) : rng_(seed), broad_(grammar == Grammar::Broad) {}

    // Meant to run once per Writer. The helpers come first because the statements call them and
    // because broadHelpers() sets dispatchCases_, which later text reads; the loop is assembled
    // last, around a body already written.
    ModProgram program() {
        const bool inFunction = chance(50);
        // Gives 400 to 1800 passes in steps of 200, which keeps `i` well under the 5000 that the
        // expressions assume for it.
        int passes = 400 + static_cast<int>(pick(8)) * 200;
        Code top;
        // These names are known to the expression methods by heart and are not entered in scopes_.
        // Renaming one, or changing the eight elements of `a` or the five of `names`, breaks the
        // indices written as `% 8` and `% 5` elsewhere.
        top.hx = "var s = 0; var f = 0.0; var n = 0; var p = {x: 0.0, y: 0.0, vx: 1.5, vy: 0.25, hits: 0}; "
                 "var a = [3, 1, 4, 1, 5, 9, 2, 6]; var m = ['hits' => 0, 'miss' => 0, 'combo' => 0]; "
                 "var names = ['Hey!', 'Play Animation', 'Camera Zoom', 'Set Speed', 'Flash']; ";
        // The same data with Lua's tables. The array literals keep their order, so element 0 of
        // HScript is element 1 here, and every index written later adds that one.
        top.lua = "local s, f, n = 0, 0.0, 0\nlocal p = {x = 0.0, y = 0.0, vx = 1.5, vy = 0.25, hits = 0}\n"
                  "local a = {3, 1, 4, 1, 5, 9, 2, 6}\nlocal m = {hits = 0, miss = 0, combo = 0}\n"
                  "local names = {'Hey!', 'Play Animation', 'Camera Zoom', 'Set Speed', 'Flash'}\n";
        top.add(helpers());
        if (broad_) {
            top.add(broadHelpers());
            // A script of few passes, whose load counts for most of its cost.
            if (chance(30)) passes = 50 + static_cast<int>(pick(4)) * 50;
        }
        // declare() writes to the last scope, so one must exist before the first statement is
        // drawn. The fixed names above stay outside it, which keeps the general rewriting of
        // locals away from them.
        scopes_.assign(1, {});
        // Three to seven statements at depth 2, the depth counting how many more levels of blocks
        // may be nested inside.
        Code body = statements(2, 3 + pick(5));
        if (inFunction) {
            // The test of broad_ stands before the draw, so the other grammar consumes no random
            // number here. A draw made for both grammars would shift everything that follows and
            // change the programs of that grammar for each seed.
            if (broad_ && chance(30)) {
                const std::string k = std::to_string(small(5, 17));
                // The early return goes in front of the finished body, in both texts, so a pass
                // with `i % k == 0` does none of the work. It needs the function form, since only
                // there is there something to return from.
                body.hx = "if (i % " + k + " == 0) return; " + body.hx;
                body.lua = "if i % " + k + " == 0 then return end\n" + body.lua;
            }
            // Both forms of the loop offer the names `i` and `elapsed`, here as parameters and
            // below as a loop variable and a local, so expressions can use them without asking
            // which form was chosen.
            top.hx += "function onUpdate(i, elapsed) { " + body.hx + "} for (frame in 0..." + std::to_string(passes) +
                      ") onUpdate(frame, 0.016); ";
            // Lua's `for` includes its last value where HScript's `0...n` stops before it, hence
            // `passes - 1`: for 400 passes both count from 0 to 399.
            top.lua += "local function onUpdate(i, elapsed)\n" + body.lua + "end\nfor frame = 0, " +
                       std::to_string(passes - 1) + " do onUpdate(frame, 0.016) end\n";
        } else {
            top.hx += "var elapsed = 0.016; for (i in 0..." + std::to_string(passes) + ") { " + body.hx + "} ";
            top.lua += "local elapsed = 0.016\nfor i = 0, " + std::to_string(passes - 1) + " do\n" + body.lua + "end\n";
        }
        // The value of the whole script, built from the state the statements write to, so that a
        // difference in most of what the loop did can show in one number. No semicolon yet, as the
        // broad grammar extends the sum.
        top.hx += "s + f + n + p.x + p.y + p.hits + m['hits'] + m['miss'] + m['combo'] + a[0] + a[7] + a.length";
        top.lua += "return s + f + n + p.x + p.y + p.hits + m['hits'] + m['miss'] + m['combo'] + a[1] + a[8] + #a";
        if (broad_) {
            // Reads the broad grammar's own state. These names exist only when broadHelpers() was
            // added, so the test of broad_ here must match the one above.
            top.hx += " + q.pos.x + q.pos.y + objs[0].t + objs[2].t + total + counts['Hey!'] + counts['Flash'] + counts['Set Speed']";
            top.lua += " + q.pos.x + q.pos.y + objs[1].t + objs[3].t + total + counts['Hey!'] + counts['Flash'] + counts['Set Speed']";
        }
        top.hx += ";";
        top.lua += "\n";
        return {top.hx, top.lua};
    }

private:
    // A plain remainder of the engine's raw number: the standard fixes what mt19937 yields, while
    // the results of its distributions may differ between libraries. `n` must not be 0, which is
    // why callers test lists for emptiness before picking from them.
    size_t pick(size_t n) { return rng_() % n; }
    bool chance(uint32_t percent) { return pick(100) < percent; }
    // One counter serves all stems, so a name is not used twice in a program, even in separate
    // blocks. A nested local therefore cannot hide an outer one, and the number at the end keeps
    // it apart from fixed names such as `s` or `tick`.
    std::string fresh(const char* stem) { return stem + std::to_string(++names_); }
    // Both ends are included: small(2, 4) gives 2, 3 or 4. `hi` must not be below `lo`, as the
    // width is turned into an unsigned number.
    int small(int lo, int hi) { return lo + static_cast<int>(pick(static_cast<size_t>(hi - lo + 1))); }

    // The functions the loop calls: two of arithmetic with a branch or a switch returning from its
    // arms, a recursive one, a closure over a counter, and one with a local function of its own.
    Code helpers() {
        Code c;
        // One draw sets both the constant of mix() and the start of tick's counter.
        const int k = small(2, 9);
        c.hx += "function mix(x, y) { if (x > y) return x - y + " + std::to_string(k) + "; return x * 2 + y; } ";
        c.lua += "local function mix(x, y) if x > y then return x - y + " + std::to_string(k) + " end return x * 2 + y end\n";
        // With v = 8 the remainder is 0 and the answer 1; v = 5 leaves 1 and gives 5; v = 7 leaves
        // 3, falls to the empty default and out of the switch to -2. The result may be negative,
        // so call() leaves rank out when asked for a value that is not.
        c.hx += "function rank(v) { switch (v % 4) { case 0: return 1; case 1, 2: return v % 10; default: } return -2; } ";
        c.lua += "local function rank(v) local c = v % 4 if c == 0 then return 1 elseif c == 1 or c == 2 then return v % 10 end "
                 "return -2 end\n";
        c.hx += "function tri(k) return k < 1 ? 0 : k + tri(k - 1); ";
        c.lua += "local function tri(k) if k < 1 then return 0 end return k + tri(k - 1) end\n";
        // `tick` keeps its count between calls, so each call changes later answers. The two texts
        // have to call it equally often, or all that follows from it drifts apart.
        c.hx += "function counter(start) { var c = start; return function(d) { c += d; return c; }; } var tick = counter(" +
                std::to_string(k) + "); ";
        c.lua += "local function counter(start) local c = start return function(d) c = c + d return c end end local tick = counter(" +
                 std::to_string(k) + ")\n";
        c.hx += "function bob(t) { function wave(x) return Math.sin(x) * 4; return wave(t) + wave(t * 2) * 0.5; } ";
        c.lua += "local function bob(t) local function wave(x) return math.sin(x) * 4 end return wave(t) + wave(t * 2) * 0.5 end\n";
        return c;
    }

    // What the broad grammar's code works on besides: a record of a record, an array of records, a
    // map of counts by event name, a closure adding to a local of the top level, a function that
    // throws past a bound, an iterator of the script's own, a function calling the one it is
    // handed, a dispatcher of a long `else if` chain and a label made of a long concatenation.
    Code broadHelpers() {
        Code c;
        // The keys of `counts` are the five entries of `names`, so that `counts[names[k % 5]]`
        // always finds a number. A name added to one list needs an entry in the other.
        c.hx += "var q = {pos: {x: 0.0, y: 0.0}, speed: 2}; var objs = [{t: 0}, {t: 1}, {t: 2}]; "
                "var counts = ['Hey!' => 0, 'Play Animation' => 0, 'Camera Zoom' => 0, 'Set Speed' => 0, 'Flash' => 0]; var total = 0; ";
        c.lua += "local q = {pos = {x = 0.0, y = 0.0}, speed = 2}\nlocal objs = {{t = 0}, {t = 1}, {t = 2}}\n"
                 "local counts = {['Hey!'] = 0, ['Play Animation'] = 0, ['Camera Zoom'] = 0, ['Set Speed'] = 0, ['Flash'] = 0}\n"
                 "local total = 0\n";
        // The same closure over `total`, declared as a function in half of the programs and held
        // in a variable in the rest; callers write `addHits(...)` either way.
        if (chance(50)) {
            c.hx += "function addHits(v) { total += v; return total % 1000; } ";
            c.lua += "local function addHits(v) total = total + v return total % 1000 end\n";
        } else {
            c.hx += "var addHits = function(v) { total += v; return total % 1000; }; ";
            c.lua += "local addHits = function(v) total = total + v return total % 1000 end\n";
        }
        // Callers pass a count drawn under the limit of 1000, so values from 901 up take the path
        // of the throw and the smaller ones return unchanged.
        c.hx += "function check(v) { if (v > 900) throw 'over'; return v; } ";
        c.lua += "local function check(v) if v > 900 then error('over') end return v end\n";
        // HScript's loop asks an object for hasNext and next; Lua's calls one function until it
        // returns nil. Both yield the value before the decrement: countdown(3) gives 3, 2, 1.
        c.hx += "function countdown(k) { var c = k; return {hasNext: function() return c > 0, next: function() return c--}; } ";
        c.lua += "local function countdown(k) local c = k return function() if c > 0 then local v = c c = c - 1 return v end end end\n";
        c.hx += "function twice(g, x) return g(g(x)); ";
        c.lua += "local function twice(g, x) return g(g(x)) end\n";
        // Either a short chain or one of a hundred arms and more. The number is kept in the field
        // because callers take their id modulo `dispatchCases_ + 2`, which lets two ids, those
        // equal to the count and one above, reach the final `else`.
        dispatchCases_ = chance(50) ? small(8, 30) : small(100, 200);
        c.hx += "function dispatch(id) { ";
        c.lua += "local function dispatch(id) ";
        for (int k = 0; k < dispatchCases_; ++k) {
            const std::string v = std::to_string(small(0, 20));
            // Lua's `elseif` keeps the chain flat, so a single `end` closes it whatever the number
            // of arms; the second `end` written after the loop closes the function.
            c.hx += std::string(k ? "else if" : "if") + " (id == " + std::to_string(k) + ") return " + v + "; ";
            c.lua += std::string(k ? "elseif" : "if") + " id == " + std::to_string(k) + " then return " + v + "\n";
        }
        c.hx += "else return -1; } ";
        c.lua += "else return -1 end end\n";
        // Lua parses a concatenation by recursion and stops at about two hundred terms: its side
        // joins them a hundred at a time, as a Lua programmer would.
        const int terms = chance(50) ? small(10, 40) : small(150, 199);
        static const char* const pieces[] = {"'L'", "':'", "' '", "'/'", "a", "b", "'x'"};
        c.hx += "function label(a, b) return ";
        c.lua += "local function label(a, b) local t = ";
        for (int k = 0; k < terms; ++k) {
            // The first term is always a text. Were it `a` or `b`, HScript's `+` could add two
            // numbers before a text came along: 3 + 4 + 'x' is '7x', where Lua's `..` gives '34x'.
            const std::string piece = k == 0 ? "'L'" : pieces[pick(7)];
            c.hx += (k ? " + " : "") + piece;
            // Term 100 starts a new statement that joins onto `t`. With 150 terms, 0 to 99 make
            // the first statement and 100 to 149 the second, and the text is the same as that of
            // one long concatenation.
            c.lua += (k == 0 ? "" : k % 100 == 0 ? "\nt = t .. " : " .. ") + piece;
        }
        c.hx += "; ";
        c.lua += "\nreturn t end\n";
        return c;
    }

    // --- expressions

    std::vector<Local*> visible(Type type, bool nonNegative = false, bool writable = false) {
        // The pointers lead into the scopes' own vectors, so they hold only until the next
        // declare() or change of scope, which may move the elements. Callers finish with them
        // first; drawing an expression in between is fine, since expressions declare nothing.
        std::vector<Local*> out;
        for (auto& scope : scopes_)
            for (Local& l : scope)
                if (l.type == type && (!nonNegative || l.nonNegative) && (!writable || !l.fixed)) out.push_back(&l);
        return out;
    }
    Ex local(const Local& l) const { return atom(l.name, l.name, l.type, l.nonNegative, l.bound); }
    // A negative value is written with its sign directly, as in `s - -3`; the spaces around the
    // operators keep Lua from reading two minus signs as the start of a comment.
    Ex constant(int v) { return atom(std::to_string(v), std::to_string(v), Type::Int, v >= 0, std::abs(v)); }

    // An Int that is never negative and at most `limit`.
    Ex count(int depth, double limit = kSmall) {
        // Draws up to eight times until the estimate fits, then settles for a small literal. Under
        // a limit of 1000 a draw of `p.hits`, estimated at 1e7, is thrown away and its random
        // numbers are spent all the same.
        for (int tries = 0; tries < 8; ++tries) {
            Ex e = countOnce(depth, limit);
            if (e.bound <= limit) return e;
        }
        return constant(small(0, 9));
    }
    Ex countOnce(int depth, double limit) {
        // Another draw guarded by broad_ first, so that the narrower grammar's sequence does not
        // depend on it.
        if (broad_ && depth > 0 && chance(15)) return broadCount(depth);
        const auto vars = visible(Type::Int, true);
        // At depth 0 a leaf is forced, which ends the recursion; above it a leaf still comes up
        // three times in ten, so expressions vary in size.
        if (depth <= 0 || chance(30)) {
            switch (pick(5)) {
                case 0: return constant(small(0, 12));
                case 1: return vars.empty() ? constant(small(1, 5)) : local(*vars[pick(vars.size())]);
                case 2: return atom("i", "i", Type::Int, true, 5000);
                case 3: return fieldOrElement();
                default: return vars.empty() ? atom("i", "i", Type::Int, true, 5000) : local(*vars[pick(vars.size())]);
            }
        }
        switch (pick(9)) {
            case 0: {
                Ex e = binary(count(depth - 1, limit), " + ", " + ", kSum, count(depth - 1, limit));
                e.bound = limit * 2;
                return withBound(e, Type::Int, true, limit);
            }
            case 1: {
                const int k = small(2, 7);
                // The limit is divided beforehand: with a limit of 1000 and k = 4 the operand may
                // reach 250, and the product stays within 1000.
                Ex a = count(depth - 1, limit / k);
                Ex e = binary(a, " * ", " * ", kProduct, constant(k));
                return withBound(e, Type::Int, true, a.bound * k);
            }
            case 2: {
                const int k = small(2, 16);
                // A remainder shrinks whatever it is given, so the operand may be as large as
                // 1e12. This wide limit is passed only where a `%` follows, and it is what lets
                // `i`, the record's hits and the array's elements into the programs.
                Ex e = binary(count(depth - 1, 1e12), " % ", " % ", kRemainder, constant(k));
                return withBound(e, Type::Int, true, k - 1);
            }
            case 3: {
                // Masks of one to five low bits, that is 1, 3, 7, 15 or 31; the result can be no
                // larger than the mask.
                const int k = (1 << small(1, 5)) - 1;
                Ex e = binary(count(depth - 1, kBitLimit), " & ", " & ", kBitAnd, constant(k));
                return withBound(e, Type::Int, true, k);
            }
            case 4: {
                const int k = small(1, 3);
                Ex a = count(depth - 1, kBitLimit);
                Ex e = binary(a, " >> ", " >> ", kShift, constant(k));
                // The operand's bound is kept instead of a halved one: a looser estimate, still
                // true of a value that is not negative.
                return withBound(e, Type::Int, true, a.bound);
            }
            case 5: {
                Ex a = count(depth - 1, kBitLimit);
                Ex e = binary(a, " | ", " | ", kBitOr, constant(small(1, 8)));
                return withBound(e, Type::Int, true, a.bound * 2 + 8);
            }
            case 6: return call(depth - 1, limit, true);
            case 7: {
                Ex t = textExpr(depth - 1);
                // Both languages need the text closed off before its length is taken: `#'a' ..
                // 'b'` in Lua would measure 'a' alone, and in HScript `.length` would belong to
                // the last part of a sum.
                return atom(wrapped(t.hx, t.prec.hx < kAtom.hx) + ".length", "#" + wrapped(t.lua, t.prec.lua < kUnary.lua),
                            Type::Int, true, 60);
            }
            default: {
                // Std.int of a Float that is not negative is its floor in both.
                Ex x = positive(depth - 1);
                // Only a value that is not negative will do: Std.int(-2.5) cuts to -2 while
                // math.floor(-2.5) goes down to -3.
                return atom("Std.int(" + x.hx + ")", "math.floor(" + x.lua + ")", Type::Int, true, x.bound);
            }
        }
    }
    // The broad grammar's counts: a ternary, the dispatcher's answer, the closure's total, a label's
    // length, a count of the map keyed by names, a function made for the call and handed to another.
    Ex broadCount(int depth) {
        switch (pick(6)) {
            case 0: {
                Ex c = truth(depth - 1), x = count(depth - 1), y = count(depth - 1);
                // Lua has no ternary. `c and x or y` stands in for it as long as x is neither nil
                // nor false, and x is a number here; 0 counts as true in Lua, so a count of 0 is
                // returned properly. The outer parentheses let the whole pass as an atom.
                return atom("((" + c.hx + ") ? " + x.hx + " : " + y.hx + ")", "((" + c.lua + ") and " + x.lua + " or " + y.lua + ")",
                            Type::Int, true, std::max(x.bound, y.bound));
            }
            case 1: {
                Ex k = count(depth - 1, 1e12);
                const std::string id = wrapped(k.hx, k.prec.hx < kRemainder.hx) + " % " + std::to_string(dispatchCases_ + 2);
                const std::string lid = wrapped(k.lua, k.prec.lua <= kRemainder.lua) + " % " + std::to_string(dispatchCases_ + 2);
                // The dispatcher answers -1 to 20, and adding 1 moves that to 0 to 21, which
                // satisfies the promise of a count.
                Ex e = binary(atom("dispatch(" + id + ")", "dispatch(" + lid + ")", Type::Int, false, 20), " + ", " + ", kSum, constant(1));
                return withBound(e, Type::Int, true, 21);
            }
            case 2: {
                Ex v = count(depth - 1, 1e12);
                // At most 9 is added per call, so `total` only grows here, and its remainder by
                // 1000 gives the 999. Each call changes the state, as with `tick`.
                return atom("addHits(" + wrapped(v.hx, v.prec.hx < kRemainder.hx) + " % 10)",
                            "addHits(" + wrapped(v.lua, v.prec.lua <= kRemainder.lua) + " % 10)", Type::Int, true, 999);
            }
            case 3: {
                Ex x = count(depth - 1), y = count(depth - 1);
                return atom("label(" + x.hx + ", " + y.hx + ").length", "#label(" + x.lua + ", " + y.lua + ")", Type::Int, true, 700);
            }
            case 4: {
                Ex k = count(depth - 1, 1e12);
                // The index runs from 0 to 4 for HScript and from 1 to 5 for Lua, by the `+ 1`
                // after the remainder.
                return atom("counts[names[" + wrapped(k.hx, k.prec.hx < kRemainder.hx) + " % 5]]",
                            "counts[names[" + wrapped(k.lua, k.prec.lua <= kRemainder.lua) + " % 5 + 1]]", Type::Int, true, 1e7);
            }
            default: {
                // The added count is drawn at depth 0 and under 50 because it is applied twice:
                // with x = 7 and k = 3 the call gives 13, hence the bound of x plus twice that of
                // k.
                Ex x = count(depth - 1), k = count(0, 50);
                const bool arrow = chance(50);
                const std::string g = arrow ? "x -> x + " + wrapped(k.hx, k.prec.hx <= kSum.hx)
                                            : "function(x) return x + " + wrapped(k.hx, k.prec.hx <= kSum.hx);
                return atom("twice(" + g + ", " + x.hx + ")",
                            "twice(function(x) return x + " + wrapped(k.lua, k.prec.lua <= kSum.lua) + " end, " + x.lua + ")", Type::Int,
                            true, x.bound + 2 * k.bound);
            }
        }
    }
    // Overwrites what is known of the value and leaves both texts and the precedence alone, so it
    // can follow binary() without affecting parentheses.
    static Ex withBound(Ex e, Type type, bool nonNegative, double bound) {
        e.type = type;
        e.nonNegative = nonNegative;
        e.bound = bound;
        return e;
    }
    // A field of the record, an element of the array or an entry of the map that holds a count.
    Ex fieldOrElement() {
        switch (pick(3)) {
            case 0: return atom("p.hits", "p.hits", Type::Int, true, 1e7);
            case 1: {
                Ex k = atom("i % 8", "i % 8 + 1", Type::Int, true, 7);
                if (chance(50)) {
                    // (The first grammar draws the element of each language apart, and keeps doing so
                    // for its programs to stay the ones measured before: they agree only where both
                    // elements hold the same count.)
                    const size_t luaAt = pick(8);
                    const size_t at = broad_ ? luaAt : pick(8);
                    return atom("a[" + std::to_string(at) + "]", "a[" + std::to_string(luaAt + 1) + "]", Type::Int, true, 1e7);
                }
                // The array has eight elements throughout: the statement that pushes a value also
                // shifts one out. `i % 8` thus always names an element.
                return atom("a[" + k.hx + "]", "a[" + k.lua + "]", Type::Int, true, 1e7);
            }
            default: {
                static const char* const keys[] = {"hits", "miss", "combo"};
                const std::string key = keys[pick(3)];
                return atom("m['" + key + "']", "m['" + key + "']", Type::Int, true, 1e7);
            }
        }
    }
    // A call of a function the program declared, its value an Int (one never negative when asked).
    Ex call(int depth, double limit, bool nonNegative = false) {
        // When the value must not be negative, the choice is narrowed to tri and tick, since mix
        // and rank are recorded as possibly negative.
        switch (nonNegative ? 2 + pick(2) : pick(4)) {
            case 0: {
                Ex x = count(depth, kSmall), y = count(depth, kSmall);
                // For arguments up to 1000 the larger branch is x * 2 + y, which reaches 3000.
                return atom("mix(" + x.hx + ", " + y.hx + ")", "mix(" + x.lua + ", " + y.lua + ")", Type::Int, false, 3000);
            }
            case 1: {
                Ex v = count(depth, kSmall);
                return atom("rank(" + v.hx + ")", "rank(" + v.lua + ")", Type::Int, false, 10);
            }
            case 2: {
                // Kept small because tri calls itself once per unit: tri(8) goes eight levels down
                // and gives 8 + 7 + ... + 1 = 36.
                Ex k = count(depth, 8);
                return atom("tri(" + k.hx + ")", "tri(" + k.lua + ")", Type::Int, true, 36);
            }
            default: {
                // The counter grows with each call, so a remainder by 3 to 50 brings its answer
                // back to a small number.
                Ex e = binary(atom("tick(1)", "tick(1)", Type::Int, true, 1e7), " % ", " % ", kRemainder, constant(small(3, 50)));
                return withBound(e, Type::Int, true, std::min(limit, 50.0));
            }
        }
    }
    // An Int that may be negative.
    Ex integer(int depth) {
        if (depth <= 0 || chance(40)) return chance(70) ? count(depth) : constant(-small(1, 9));
        switch (pick(3)) {
            case 0: {
                // Two values between 0 and 1000 differ by at most 1000 either way, so the bound
                // needs no growth, only the loss of the sign's guarantee.
                Ex e = binary(count(depth - 1), " - ", " - ", kSum, count(depth - 1));
                return withBound(e, Type::Int, false, kSmall);
            }
            case 1: {
                Ex x = number(depth - 1);
                // Rounding down can add to the size of a negative number, as -2.5 becomes -3,
                // hence the 1 added to the bound.
                return atom("Math.floor(" + x.hx + ")", "math.floor(" + x.lua + ")", Type::Int, false, x.bound + 1);
            }
            default: return call(depth - 1, kSmall);
        }
    }
    // A Float that is not negative.
    Ex positive(int depth) {
        switch (pick(4)) {
            case 0: return atom("elapsed", "elapsed", Type::Float, true, 1);
            case 1: {
                Ex c = count(depth, kSmall);
                Ex e = binary(c, " * ", " * ", kProduct, atom("0.5", "0.5", Type::Float, true, 0.5));
                return withBound(e, Type::Float, true, c.bound);
            }
            case 2: {
                Ex x = number(depth);
                return atom("Math.abs(" + x.hx + ")", "math.abs(" + x.lua + ")", Type::Float, true, x.bound);
            }
            default: {
                Ex x = number(depth);
                // A sine lies between -1 and 1, so adding 1 gives 0 to 2.
                Ex e = binary(atom("Math.sin(" + x.hx + ")", "math.sin(" + x.lua + ")", Type::Float, false, 1), " + ", " + ",
                              kSum, constant(1));
                return withBound(e, Type::Float, true, 2);
            }
        }
    }
    // A number, Float or Int.
    Ex number(int depth) {
        const auto floats = visible(Type::Float);
        if (depth <= 0 || chance(30)) {
            switch (pick(5)) {
                // With no Float local in scope the list is empty and cannot be picked from, so
                // `elapsed`, which both forms of the loop define, takes its place.
                case 0: return floats.empty() ? atom("elapsed", "elapsed", Type::Float, true, 1) : local(*floats[pick(floats.size())]);
                case 1: return atom("p.x", "p.x", Type::Float, false, 1e6);
                case 2: return atom("p.vx", "p.vx", Type::Float, false, 10);
                case 3: return atom("1.5", "1.5", Type::Float, true, 1.5);
                default: return integer(0);
            }
        }
        switch (pick(7)) {
            case 0: {
                Ex e = binary(number(depth - 1), " + ", " + ", kSum, number(depth - 1));
                return withBound(e, Type::Float, false, 2e6);
            }
            case 1: {
                Ex e = binary(number(depth - 1), " - ", " - ", kSum, number(depth - 1));
                return withBound(e, Type::Float, false, 2e6);
            }
            case 2: {
                Ex e = binary(number(depth - 1), " * ", " * ", kProduct, atom("0.25", "0.25", Type::Float, true, 0.25));
                return withBound(e, Type::Float, false, 1e6);
            }
            case 3: {
                // The divisor is a literal from 2 to 8, so no division by zero can arise, and the
                // size does not grow.
                Ex e = binary(number(depth - 1), " / ", " / ", kProduct, constant(small(2, 8)));
                return withBound(e, Type::Float, false, 1e6);
            }
            case 4: {
                static const char* const fns[] = {"sin", "cos"};
                const std::string fn = fns[pick(2)];
                Ex x = number(depth - 1);
                return atom("Math." + fn + "(" + x.hx + ")", "math." + fn + "(" + x.lua + ")", Type::Float, false, 1);
            }
            case 5: {
                Ex x = number(depth - 1);
                // Each wave is a sine times 4, so the sum is at most 4 + 4 * 0.5 = 6 in size.
                return atom("bob(" + x.hx + ")", "bob(" + x.lua + ")", Type::Float, false, 6);
            }
            default: {
                Ex x = number(depth - 1), y = number(depth - 1);
                return atom("Math.max(" + x.hx + ", " + y.hx + ")", "math.max(" + x.lua + ", " + y.lua + ")", Type::Float, false,
                            std::max(x.bound, y.bound));
            }
        }
    }
    // A text built from literals, counts and names.
    Ex textExpr(int depth) {
        static const char* const labels[] = {"Score: ", "Misses: ", " | ", "Combo ", "x", "Rating: "};
        const auto texts = visible(Type::Text);
        if (depth <= 0 || chance(30)) {
            if (!texts.empty() && chance(50)) return local(*texts[pick(texts.size())]);
            const std::string l = labels[pick(6)];
            return atom("'" + l + "'", "'" + l + "'", Type::Text, true, 0);
        }
        if (chance(25)) {
            Ex k = count(depth - 1, kSmall);
            // Starts from the bare form and then puts the operand in parentheses where it binds
            // looser than the `%`. For `i + 3` that gives `(i + 3) % 5`; bare, it would be read as
            // `i + (3 % 5)`.
            std::string khx = k.hx + " % 5", klua = k.lua + " % 5 + 1";
            if (k.prec.hx < kRemainder.hx) khx = "(" + k.hx + ") % 5";
            if (k.prec.lua <= kRemainder.lua) klua = "(" + k.lua + ") % 5 + 1";
            return atom("names[" + khx + "]", "names[" + klua + "]", Type::Text, true, 0);
        }
        // A text and a number (or another text) joined; the number's sum or difference stands in
        // parentheses in HScript, where `+` joins left to right.
        Ex left = textExpr(depth - 1);
        if (left.type != Type::Text) left = atom("'" + std::string(labels[0]) + "'", "'" + std::string(labels[0]) + "'", Type::Text, true, 0);
        // The number comes from integer(), not number(): languages print Floats in their own ways,
        // and a different number of digits would change the text's length, which is added to `n`.
        Ex right = chance(60) ? integer(depth - 1) : textExpr(depth - 1);
        Ex e;
        // Without the parentheses `'x' + 3 + 4` would make 'x34'; with them `'x' + (3 + 4)` makes
        // 'x7', which is what Lua's `'x' .. 3 + 4` gives by its tighter sum.
        e.hx = wrapped(left.hx, left.prec.hx < kSum.hx) + " + " + wrapped(right.hx, right.prec.hx <= kSum.hx);
        // The tests are the mirror image of those in binary(), since `..` groups to the right: a
        // concatenation on the left is wrapped, and one on the right may stand bare.
        e.lua = wrapped(left.lua, left.prec.lua <= kConcat.lua) + " .. " + wrapped(right.lua, right.prec.lua < kConcat.lua);
        e.prec = kConcat;
        return withBound(e, Type::Text, true, 0);
    }
    Ex truth(int depth) {
        if (depth > 0 && chance(25)) {
            const bool both = chance(50);
            // Both languages skip the right side once the left decides. That matters because the
            // right side may call `tick` or addHits, which must step equally often in the two
            // runs.
            Ex e = binary(truth(depth - 1), both ? " && " : " || ", both ? " and " : " or ", both ? kAnd : kOr, truth(depth - 1));
            return withBound(e, Type::Truth, true, 0);
        }
        // The two lists are matched by position and differ only in the last entry, so an operator
        // has to be added at the same place in both.
        static const char* const hxOps[] = {" < ", " > ", " <= ", " >= ", " == ", " != "};
        static const char* const luaOps[] = {" < ", " > ", " <= ", " >= ", " == ", " ~= "};
        const size_t op = pick(6);
        Ex l, r;
        switch (pick(4)) {
            case 0:
                l = count(depth);
                r = constant(small(0, 20));
                break;
            case 1:
                l = number(depth);
                r = number(0);
                break;
            case 2: {
                l = textExpr(depth);
                static const char* const names[] = {"'Hey!'", "'Flash'", "'Score: 3'"};
                const std::string t = names[pick(3)];
                r = atom(t, t, Type::Text, true, 0);
                // Texts are tested for equality only; the drawn operator is reduced to `==` when
                // its index is even and `!=` when odd, so no ordering of texts is relied on.
                return withBound(binary(l, op % 2 ? " != " : " == ", op % 2 ? " ~= " : " == ", kCompare, r), Type::Truth, true, 0);
            }
            default:
                l = integer(depth);
                r = integer(depth);
                break;
        }
        return withBound(binary(l, hxOps[op], luaOps[op], kCompare, r), Type::Truth, true, 0);
    }

    // --- statements

    Code statements(int depth, size_t count) {
        Code c;
        for (size_t k = 0; k < count; ++k) c.add(statement(depth));
        return c;
    }
    // A block of its own scope.
    Code block(int depth, size_t count) {
        // Names declared inside are dropped from scopes_ at the end, so code written after the
        // block cannot mention a local that has ended in either language.
        scopes_.emplace_back();
        Code c = statements(depth, count);
        scopes_.pop_back();
        return c;
    }
    // Call this only once the text of the initial value is drawn. Declared earlier, the name could
    // turn up in its own initializer. The value's type, sign and bound are taken over as what
    // later expressions may assume.
    void declare(const std::string& name, const Ex& e, bool fixed = false) {
        scopes_.back().push_back({name, e.type, e.nonNegative, e.bound, fixed});
    }

    Code statement(int depth) {
        if (broad_ && chance(40)) return broadStatement(depth);
        // At depth 0 only the first nine kinds can come up, none of which holds a block; the kinds
        // above pass `depth - 1` on, so nesting ends by itself.
        switch (pick(depth > 0 ? 16 : 9)) {
            case 0:
            case 1: {
                // A local of a count, a number or a text, used after.
                const std::string name = fresh("v");
                // The second draw happens only when the first fails, which makes 40% counts, 36%
                // numbers and 24% texts.
                Ex e = chance(40) ? count(2) : chance(60) ? number(2) : textExpr(2);
                declare(name, e);
                return {"var " + name + " = " + e.hx + "; ", "local " + name + " = " + e.lua + "\n"};
            }
            case 2: {
                Ex e = integer(2);
                // Lua has no `+=`, so its side spells out the sum. HScript's operator takes the
                // entire right side as one value, so the Lua form must wrap anything that binds no
                // tighter than `+`.
                if (chance(50)) return {"s += " + e.hx + "; ", "s = s + " + wrapped(e.lua, e.prec.lua <= kSum.lua) + "\n"};
                return {"s = s + " + wrapped(e.hx, e.prec.hx <= kSum.hx) + "; ", "s = s + " + wrapped(e.lua, e.prec.lua <= kSum.lua) + "\n"};
            }
            case 3: {
                Ex e = number(2);
                // The parentheses matter even for a plain sum here: with Floats `f + (x + y)` and
                // `f + x + y` can round differently.
                return {"f += " + e.hx + "; ", "f = f + " + wrapped(e.lua, e.prec.lua <= kSum.lua) + "\n"};
            }
            case 4: {
                // The record moved by its velocity, its hits counted.
                switch (pick(3)) {
                    case 0: return {"p.x += p.vx * elapsed; p.y = p.y + p.vy; ", "p.x = p.x + p.vx * elapsed; p.y = p.y + p.vy\n"};
                    case 1: return {"p.hits++; ", "p.hits = p.hits + 1\n"};
                    default: {
                        Ex e = number(1);
                        // The old velocity is halved each time and little is added, which damps
                        // the speed instead of letting it build up over the passes.
                        return {"p.vx = p.vx * 0.5 + " + wrapped(e.hx, e.prec.hx <= kSum.hx) + " * 0.001; ",
                                "p.vx = p.vx * 0.5 + " + wrapped(e.lua, e.prec.lua <= kProduct.lua) + " * 0.001\n"};
                    }
                }
            }
            case 5: {
                // A count stored back into an element or an entry, kept small.
                Ex e = count(2, 1e12);
                static const char* const keys[] = {"hits", "miss", "combo"};
                const std::string key = keys[pick(3)];
                const std::string v = wrapped(e.hx, e.prec.hx < kRemainder.hx) + " % 1000";
                const std::string lv = wrapped(e.lua, e.prec.lua <= kRemainder.lua) + " % 1000";
                switch (pick(4)) {
                    case 0: return {"a[i % 8] = " + v + "; ", "a[i % 8 + 1] = " + lv + "\n"};
                    case 1: return {"m['" + key + "'] += 1; ", "m['" + key + "'] = m['" + key + "'] + 1\n"};
                    case 2: return {"m['" + key + "'] = m['" + key + "'] + " + v + "; ", "m['" + key + "'] = m['" + key + "'] + " + lv + "\n"};
                    // Push and shift belong together: they keep the array at eight elements while
                    // moving all of them down by one.
                    default: return {"a.push(" + v + "); a.shift(); ", "table.insert(a, " + lv + ") table.remove(a, 1)\n"};
                }
            }
            case 6: {
                Ex t = textExpr(3);
                const std::string name = fresh("t");
                declare(name, t);
                // The length is added to `n` straight away, so a text that no later statement
                // reads still affects the result.
                return {"var " + name + " = " + t.hx + "; n += " + name + ".length; ",
                        "local " + name + " = " + t.lua + "\nn = n + #" + name + "\n"};
            }
            case 7: {
                // The math library on the time.
                const std::string name = fresh("y");
                const std::string k = std::to_string(small(1, 4));
                Ex x = number(1);
                // The value lies between 100 - 10 - 5 = 85 and 100 + 10 + 5 = 115, hence the sign
                // and the bound. It is fixed, so no later statement rewrites it.
                declare(name, atom(name, name, Type::Float, true, 115), true);
                return {"var " + name + " = 100 + Math.sin(" + x.hx + ") * 10 + Math.cos(elapsed * " + k + ") * 5; s += Math.floor(" +
                            name + "); ",
                        "local " + name + " = 100 + math.sin(" + x.lua + ") * 10 + math.cos(elapsed * " + k + ") * 5\ns = s + math.floor(" +
                            name + ")\n"};
            }
            case 8: {
                // A local updated, keeping what the code in scope knows of it, or a function made
                // and called on the pass.
                std::vector<Local*> counts, floats;
                for (Local* l : visible(Type::Int, true, true))
                    if (l->bound >= 999) counts.push_back(l);
                for (Local* l : visible(Type::Float, false, true))
                    if (!l->nonNegative) floats.push_back(l);
                if (!counts.empty() && chance(40)) {
                    const Local& l = *counts[pick(counts.size())];
                    Ex e = count(1);
                    // Sum and remainder act on values that are not negative, so the result is
                    // again a count from 0 to 999, as the record in scopes_ says.
                    return {l.name + " = (" + l.name + " + " + e.hx + ") % 1000; ", l.name + " = (" + l.name + " + " + e.lua + ") % 1000\n"};
                }
                if (!floats.empty() && chance(50)) {
                    const Local& l = *floats[pick(floats.size())];
                    Ex e = number(1);
                    return {l.name + " = " + l.name + " * 0.5 + " + wrapped(e.hx, e.prec.hx <= kSum.hx) + "; ",
                            l.name + " = " + l.name + " * 0.5 + " + wrapped(e.lua, e.prec.lua <= kSum.lua) + "\n"};
                }
                if (chance(50)) {
                    const std::string g = fresh("g");
                    Ex k = count(1);
                    // The function is made anew on each pass and called once. Its name is not
                    // declared in scopes_, since a Local describes a value to read, not something
                    // to call.
                    return {"var " + g + " = function(x) return x * 2 + " + wrapped(k.hx, k.prec.hx <= kSum.hx) + "; s += " + g + "(i % 7); ",
                            "local " + g + " = function(x) return x * 2 + " + wrapped(k.lua, k.prec.lua <= kSum.lua) + " end\ns = s + " + g +
                                "(i % 7)\n"};
                }
                Ex c = call(1, kSmall);
                return {"s += " + c.hx + "; ", "s = s + " + c.lua + "\n"};
            }
            case 9:
            case 10: {
                Ex c = truth(2);
                // Each branch gets its own scope, so a local of the first cannot be read in the
                // second. The condition is drawn before both and sees the outer names only.
                Code then = block(depth - 1, 1 + pick(2));
                Code c2;
                c2.hx = "if (" + c.hx + ") { " + then.hx + "} ";
                c2.lua = "if " + c.lua + " then\n" + then.lua;
                if (chance(60)) {
                    Code otherwise = block(depth - 1, 1 + pick(2));
                    c2.hx += "else { " + otherwise.hx + "} ";
                    c2.lua += "else\n" + otherwise.lua;
                }
                c2.lua += "end\n";
                return c2;
            }
            case 11: return switchOnCount(depth);
            case 12: return switchOnName(depth);
            case 13: return innerLoop(depth);
            case 14: return whileLoop(depth);
            default: return attempt(depth);
        }
    }

    // A statement of the broad grammar (the first eleven kinds hold no statements of their own).
    Code broadStatement(int depth) {
        // As in statement(), depth 0 leaves only the kinds without blocks.
        switch (pick(depth > 0 ? 18 : 11)) {
            case 0: {
                Ex k = count(1, 1e12);
                const std::string cases = std::to_string(dispatchCases_ + 2);
                return {"s += dispatch(" + wrapped(k.hx, k.prec.hx < kRemainder.hx) + " % " + cases + "); ",
                        "s = s + dispatch(" + wrapped(k.lua, k.prec.lua <= kRemainder.lua) + " % " + cases + ")\n"};
            }
            case 1: {
                // A try around a call that throws past a bound.
                Ex v = count(1);
                const std::string ok = fresh("ok");
                // Lua has no try: pcall runs the function and reports by its first result whether
                // it finished. When check throws, the assignment to `s` has not happened, so `s`
                // stays as it was on both sides.
                return {"try { s += check(" + v.hx + "); } catch (e:" + (chance(50) ? "String" : "Dynamic") + ") { m['miss'] += 1; } ",
                        "local " + ok + " = pcall(function() s = s + check(" + v.lua + ") end)\nif not " + ok +
                            " then m['miss'] = m['miss'] + 1 end\n"};
            }
            case 2: {
                const std::string k = fresh("k");
                if (chance(50))
                    return {"for (" + k + " in m.keys()) s += m[" + k + "] % 7; ", "for " + k + " in pairs(m) do s = s + m[" + k + "] % 7 end\n"};
                return {"for (" + k + " in counts.keys()) if (counts[" + k + "] > 3) n += 1; ",
                        "for " + k + " in pairs(counts) do if counts[" + k + "] > 3 then n = n + 1 end end\n"};
            }
            case 3: {
                const std::string v = fresh("v");
                switch (pick(3)) {
                    case 0: return {"for (" + v + " in counts) n += " + v + " % 5; ", "for _, " + v + " in pairs(counts) do n = n + " + v + " % 5 end\n"};
                    case 1:
                        return {"for (" + v + " in m.iterator()) s += " + v + " & 15; ",
                                "for _, " + v + " in pairs(m) do s = s + (" + v + " & 15) end\n"};
                    default:
                        return {"for (" + v + " in counts.keyValueIterator()) n += " + v + ".key.length + " + v + ".value % 4; ",
                                "for k, " + v + " in pairs(counts) do n = n + #k + " + v + " % 4 end\n"};
                }
            }
            case 4: {
                const std::string x = fresh("x");
                switch (pick(4)) {
                    case 0: return {"for (" + x + " in a) s += " + x + " % 10; ", "for _, " + x + " in ipairs(a) do s = s + " + x + " % 10 end\n"};
                    case 1:
                        return {"for (" + x + " in a.iterator()) s += " + x + " & 3; ",
                                "for _, " + x + " in ipairs(a) do s = s + (" + x + " & 3) end\n"};
                    case 2:
                        return {"for (" + x + " in a.keyValueIterator()) s += " + x + ".key * (" + x + ".value % 3); ",
                                "for k, " + x + " in ipairs(a) do s = s + (k - 1) * (" + x + " % 3) end\n"};
                    default: {
                        Ex k = count(1);
                        return {"for (" + x + " in objs) " + x + ".t = (" + x + ".t + " + k.hx + ") % 1000; ",
                                "for _, " + x + " in ipairs(objs) do " + x + ".t = (" + x + ".t + " + k.lua + ") % 1000 end\n"};
                    }
                }
            }
            case 5: {
                Ex k = count(1, 1e12);
                const std::string x = fresh("x");
                // The argument is 1 to 4, so the loop runs at least once; for 3 it adds (3 + 2 +
                // 1) * 2 = 12.
                return {"for (" + x + " in countdown(" + wrapped(k.hx, k.prec.hx < kRemainder.hx) + " % 4 + 1)) s += " + x + " * 2; ",
                        "for " + x + " in countdown(" + wrapped(k.lua, k.prec.lua <= kRemainder.lua) + " % 4 + 1) do s = s + " + x +
                            " * 2 end\n"};
            }
            case 6: {
                Ex k = count(1, 1e12);
                const std::string e = fresh("e");
                // The index was drawn before the name is declared. The name is fixed because the
                // lines that follow use it as a key of `counts`.
                declare(e, atom(e, e, Type::Text, true, 0), true);
                Code c{"var " + e + " = names[" + wrapped(k.hx, k.prec.hx < kRemainder.hx) + " % 5]; ",
                       "local " + e + " = names[" + wrapped(k.lua, k.prec.lua <= kRemainder.lua) + " % 5 + 1]\n"};
                if (chance(50)) c.add({"counts[" + e + "] = counts[" + e + "] + 1; ", "counts[" + e + "] = counts[" + e + "] + 1\n"});
                else c.add({"counts[" + e + "] += 2; ", "counts[" + e + "] = counts[" + e + "] + 2\n"});
                return c;
            }
            case 7: {
                // A closure made on the pass over what the pass sees, a local function, the closure of
                // the top level.
                Ex k = count(1);
                const std::string g = fresh("h");
                const std::string khx = wrapped(k.hx, k.prec.hx <= kSum.hx), klua = wrapped(k.lua, k.prec.lua <= kSum.lua);
                switch (pick(3)) {
                    case 0:
                        return {"var " + g + " = " + (chance(50) ? "x -> x * 3 + " : "(x) -> x * 3 + ") + khx + "; s += " + g + "(i % 9); ",
                                "local " + g + " = function(x) return x * 3 + " + klua + " end\ns = s + " + g + "(i % 9)\n"};
                    case 1:
                        return {"function " + g + "(x) { return x + " + khx + "; } s += " + g + "(i % 5) % 100; ",
                                "local function " + g + "(x) return x + " + klua + " end\ns = s + " + g + "(i % 5) % 100\n"};
                    default:
                        return {"s += addHits(" + wrapped(k.hx, k.prec.hx < kRemainder.hx) + " % 10); ",
                                "s = s + addHits(" + wrapped(k.lua, k.prec.lua <= kRemainder.lua) + " % 10)\n"};
                }
            }
            case 8: {
                // A text of many parts.
                const std::string t = fresh("t");
                const auto counts = visible(Type::Int, true);
                // The text starts with a literal, so HScript's left-to-right `+` joins all the way
                // along: 'a' + 3 + 4 is 'a34', as with `..`. The parts added are names, indexings
                // and literals, which need no parentheses.
                Code c{"var " + t + " = 'a'", "local " + t + " = 'a'"};
                for (int k = small(5, 40); k > 0; --k) {
                    std::string hx, lua;
                    switch (pick(4)) {
                        case 0: hx = lua = "i"; break;
                        case 1: hx = lua = counts.empty() ? std::string("'-'") : counts[pick(counts.size())]->name; break;
                        case 2: hx = "names[i % 5]", lua = "names[i % 5 + 1]"; break;
                        default: hx = lua = chance(50) ? "', '" : "'='";
                    }
                    c.add({" + " + hx, " .. " + lua});
                }
                declare(t, atom(t, t, Type::Text, true, 0));
                c.add({"; n += " + t + ".length; ", "\nn = n + #" + t + "\n"});
                return c;
            }
            case 9:
                switch (pick(3)) {
                    case 0: return {"q.pos.x += q.speed; q.pos.y = q.pos.y + elapsed; ", "q.pos.x = q.pos.x + q.speed\nq.pos.y = q.pos.y + elapsed\n"};
                    case 1: return {"f *= 0.5; f -= elapsed; ", "f = f * 0.5\nf = f - elapsed\n"};
                    default: {
                        Ex k = count(1);
                        return {"q.speed = (q.speed + " + k.hx + ") % 5; ", "q.speed = (q.speed + " + k.lua + ") % 5\n"};
                    }
                }
            case 10: {
                // A list built on the pass.
                Ex k = count(1);
                const std::string l = fresh("l"), j = fresh("j"), passes = std::to_string(small(2, 4));
                const std::string khx = wrapped(k.hx, k.prec.hx <= kSum.hx), klua = wrapped(k.lua, k.prec.lua <= kSum.lua);
                // At least two elements are pushed, so index 1 exists. With three passes and k = 5
                // the list is 5, 6, 7 and `s` gains 6 + 3 = 9; Lua reads the same element as
                // `l[2]`.
                return {"var " + l + " = []; for (" + j + " in 0..." + passes + ") " + l + ".push(" + j + " + " + khx + "); s += " + l +
                            "[1] + " + l + ".length; ",
                        "local " + l + " = {}\nfor " + j + " = 0, " + passes + " - 1 do " + l + "[#" + l + " + 1] = " + j + " + " + klua +
                            " end\ns = s + " + l + "[2] + #" + l + "\n"};
            }
            case 11:
            case 12: {
                // A try that seldom throws.
                Code body = block(depth - 1, 1 + pick(2));
                const std::string ok = fresh("ok");
                return {"try { " + body.hx + "} catch (e:Dynamic) { n += 1; } ",
                        "local " + ok + " = pcall(function()\n" + body.lua + "end)\nif not " + ok + " then n = n + 1 end\n"};
            }
            case 13:
            case 14: return elseIfChain(depth);
            case 15: {
                const std::string w = fresh("w");
                const std::string bound = std::to_string(small(1, 5));
                scopes_.emplace_back();
                // The counter is fixed, so the body can read it but not change it, and the loop
                // ends. The scope opened by hand makes it visible to the body alone.
                declare(w, atom(w, w, Type::Int, true, 6), true);
                const Code body = statements(depth - 1, 1 + pick(2));
                scopes_.pop_back();
                // The counter steps before the test, so the body sees 1 up to the bound and runs
                // exactly that many times.
                return {"var " + w + " = 0; while (true) { " + w + "++; if (" + w + " > " + bound + ") break; " + body.hx + "} ",
                        "local " + w + " = 0\nwhile true do\n" + w + " = " + w + " + 1\nif " + w + " > " + bound + " then break end\n" +
                            body.lua + "end\n"};
            }
            case 16: {
                Ex c = truth(1), x = count(1), y = count(1);
                return {"s += ((" + c.hx + ") ? " + x.hx + " : " + y.hx + "); ", "s = s + ((" + c.lua + ") and " + x.lua + " or " + y.lua + ")\n"};
            }
            default:
                if (chance(50))
                    return {"if (m.exists('combo')) m['combo'] = (m['combo'] + 1) % 1000; ",
                            "if m['combo'] ~= nil then m['combo'] = (m['combo'] + 1) % 1000 end\n"};
                return {"n += m.get('hits') % 3; ", "n = n + m['hits'] % 3\n"};
        }
    }
    // A chain of `else if` on a count or a name.
    Code elseIfChain(int depth) {
        static const char* const names[] = {"Hey!", "Play Animation", "Camera Zoom", "Set Speed", "Flash"};
        Ex k = count(1, 1e12);
        const bool onName = chance(30);
        const int arms = onName ? small(2, 5) : small(3, 12);
        const std::string c = fresh("c");
        Code chain;
        if (onName) {
            chain = {"var " + c + " = names[" + wrapped(k.hx, k.prec.hx < kRemainder.hx) + " % 5]; ",
                     "local " + c + " = names[" + wrapped(k.lua, k.prec.lua <= kRemainder.lua) + " % 5 + 1]\n"};
            declare(c, atom(c, c, Type::Text, true, 0), true);
        } else {
            // One more remainder than there are arms: with 3 arms the subject is 0 to 3, where 0,
            // 1 and 2 meet their arm and 3 goes to the final `else`.
            const std::string mod = std::to_string(arms + 1);
            chain = {"var " + c + " = " + wrapped(k.hx, k.prec.hx < kRemainder.hx) + " % " + mod + "; ",
                     "local " + c + " = " + wrapped(k.lua, k.prec.lua <= kRemainder.lua) + " % " + mod + "\n"};
            declare(c, atom(c, c, Type::Int, true, arms), true);
        }
        for (int v = 0; v < arms; ++v) {
            const std::string test = onName ? " == '" + std::string(names[v]) + "'" : " == " + std::to_string(v);
            // Each arm holds one statement of the next lower depth. The subject was declared
            // before, so the arms may read it, and it stays readable after the chain.
            Code body = block(depth - 1, 1);
            chain.add({std::string(v ? "else if (" : "if (") + c + test + ") { " + body.hx + "} ",
                       std::string(v ? "elseif " : "if ") + c + test + " then\n" + body.lua});
        }
        Code otherwise = block(depth - 1, 1);
        chain.add({"else { " + otherwise.hx + "} ", "else\n" + otherwise.lua + "end\n"});
        return chain;
    }

    Code switchOnCount(int depth) {
        const int k = small(3, 6);
        Ex subject = count(1, 1e12);
        // This name exists in the Lua text only, holding the subject so that it is worked out
        // once. It is not declared in scopes_, or an HScript expression could mention a variable
        // that its text lacks.
        const std::string sw = fresh("c");
        Code c;
        c.hx = "switch (" + wrapped(subject.hx, subject.prec.hx < kRemainder.hx) + " % " + std::to_string(k) + ") { ";
        c.lua = "local " + sw + " = " + wrapped(subject.lua, subject.prec.lua <= kRemainder.lua) + " % " + std::to_string(k) + "\n";
        const int cases = small(2, k);
        for (int v = 0; v < cases; ++v) {
            Code body = block(depth - 1, 1 + pick(2));
            // A pair takes the next value too, and the loop then skips it, so no value is listed
            // twice. With four cases and a pair at 1 the arms are 0, then 1 and 2, then 3.
            const bool pair = v + 1 < cases && chance(30);
            c.hx += "case " + std::to_string(v) + (pair ? ", " + std::to_string(v + 1) : "") + ": " + body.hx;
            c.lua += std::string(v == 0 ? "if " : "elseif ") + sw + " == " + std::to_string(v) +
                     (pair ? " or " + sw + " == " + std::to_string(v + 1) : "") + " then\n" + body.lua;
            if (pair) ++v;
        }
        Code otherwise = block(depth - 1, 1);
        // Reached when the subject is at or above the number of cases; if there are as many cases
        // as remainders, this block is written but not run.
        c.hx += "default: " + otherwise.hx + "} ";
        c.lua += "else\n" + otherwise.lua + "end\n";
        return c;
    }
    Code switchOnName(int depth) {
        static const char* const names[] = {"Hey!", "Play Animation", "Camera Zoom", "Set Speed", "Flash"};
        Ex k = count(1, 1e12);
        const std::string ev = fresh("e");
        Code c;
        c.hx = "var " + ev + " = names[" + wrapped(k.hx, k.prec.hx < kRemainder.hx) + " % 5]; switch (" + ev + ") { ";
        c.lua = "local " + ev + " = names[" + wrapped(k.lua, k.prec.lua <= kRemainder.lua) + " % 5 + 1]\n";
        // Unlike the subject of switchOnCount() this variable stands in both texts, so the arms
        // may use it.
        declare(ev, atom(ev, ev, Type::Text, true, 0), true);
        // Two to four cases cover the first names only; 'Flash', the fifth, is reached through an
        // arm that lists it as a second value, or else goes to the default.
        const size_t cases = 2 + pick(3);
        for (size_t v = 0; v < cases; ++v) {
            Code body = block(depth - 1, 1 + pick(2));
            const std::string name = names[v];
            const bool pair = chance(25);
            c.hx += "case '" + name + "'" + (pair ? ", 'Flash'" : "") + ": " + body.hx;
            c.lua += std::string(v == 0 ? "if " : "elseif ") + ev + " == '" + name + "'" + (pair ? " or " + ev + " == 'Flash'" : "") +
                     " then\n" + body.lua;
        }
        Code otherwise = block(depth - 1, 1);
        c.hx += "default: " + otherwise.hx + "} ";
        c.lua += "else\n" + otherwise.lua + "end\n";
        return c;
    }
    // A range loop of a few passes with a break or a continue taken on some of them.
    Code innerLoop(int depth) {
        const std::string j = fresh("j");
        const int passes = small(2, 6);
        scopes_.emplace_back();
        declare(j, atom(j, j, Type::Int, true, passes), true);
        Code c;
        c.hx = "for (" + j + " in 0..." + std::to_string(passes) + ") { ";
        c.lua = "for " + j + " = 0, " + std::to_string(passes - 1) + " do\n";
        const int jump = static_cast<int>(pick(3));
        // Both ends count, and the upper one is a value the loop variable does not reach, so some
        // of the drawn jumps are never taken.
        const std::string at = std::to_string(small(0, passes));
        if (jump == 1) {
            c.hx += "if (" + j + " == " + at + ") break; ";
            c.lua += "if " + j + " == " + at + " then break end\n";
        }
        const Code body = statements(depth - 1, 1 + pick(2));
        if (jump == 2) {
            c.hx += "if (" + j + " == " + at + ") continue; " + body.hx;
            // Lua has no `continue`, so the rest of the body goes under the opposite test: passes
            // other than `at` run it, and the chosen one moves on to the next.
            c.lua += "if " + j + " ~= " + at + " then\n" + body.lua + "end\n";
        } else {
            c.add(body);
        }
        scopes_.pop_back();
        c.hx += "} ";
        c.lua += "end\n";
        return c;
    }
    Code whileLoop(int depth) {
        const std::string w = fresh("w");
        const int passes = small(1, 4);
        Code c;
        scopes_.emplace_back();
        declare(w, atom(w, w, Type::Int, true, passes), true);
        const Code body = statements(depth - 1, 1 + pick(2));
        scopes_.pop_back();
        if (chance(50)) {
            // The step comes after the body, which works because the body cannot contain a
            // `continue` aimed at this loop; one would skip the step and the loop would not end.
            c.hx = "var " + w + " = 0; while (" + w + " < " + std::to_string(passes) + ") { " + body.hx + w + "++; } ";
            c.lua = "local " + w + " = 0\nwhile " + w + " < " + std::to_string(passes) + " do\n" + body.lua + w + " = " + w + " + 1\nend\n";
        } else {
            // At least one pass is drawn, so testing at the end runs the body as often as testing
            // at the start. Lua's `until` states when to stop, so the test is turned round from
            // `<` to `>=`.
            c.hx = "var " + w + " = 0; do { " + body.hx + w + "++; } while (" + w + " < " + std::to_string(passes) + "); ";
            c.lua = "local " + w + " = 0\nrepeat\n" + body.lua + w + " = " + w + " + 1\nuntil " + w + " >= " + std::to_string(passes) + "\n";
        }
        return c;
    }
    // A failure thrown on some passes and caught.
    Code attempt(int depth) {
        Ex c = truth(1);
        Code body = block(depth - 1, 1 + pick(2));
        Code handler = block(depth - 1, 1);
        // The throw stands before the body, so a failing pass runs none of the body, and the
        // handler does its work instead.
        return {"try { if (" + c.hx + ") throw 'miss'; " + body.hx + "} catch (e:String) { m['miss'] += 1; " + handler.hx + "} ",
                "local ok = pcall(function()\nif " + c.lua + " then error('miss') end\n" + body.lua +
                    "end)\nif not ok then\nm['miss'] = m['miss'] + 1\n" + handler.lua + "end\n"};
    }

    // Every draw moves this on, so adding, removing or reordering one changes all the text written
    // afterwards for a given seed.
    std::mt19937 rng_;
    const bool broad_;
    int names_ = 0;
    // Stays 0 under the narrower grammar, where nothing reads it.
    int dispatchCases_ = 0;  // the dispatcher's arms
    // Innermost scope last. Each push is matched by a pop in the method that made it, so the
    // enclosing code finds its own scope on top again.
    std::vector<std::vector<Local>> scopes_;
};

}  // namespace

// A new Writer per call, so no names, scopes or random state carry over from one program to the
// next.
ModProgram modShapesProgram(uint32_t seed, Grammar grammar) { return Writer(seed, grammar).program(); }

}  // namespace hscript_test
