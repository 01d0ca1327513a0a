#pragma once

// Programs of the shapes mod scripts take, drawn from a grammar by a generator of fixed seeds and
// written twice from each draw: in HScript and in Lua 5.4, each as its programmers write it, so
// that both compute the same number. The machine's tests run the HScript side on the register
// machine and on the tree walk; bench_hscript_vs_lua also runs the Lua side and compares their
// instructions.
//
// A program declares what per-frame code works on (a record, an array, a map, texts, small helper
// functions, a recursive one, a closure over a counter) and runs a loop of passes whose body is
// drawn from the grammar: locals, arithmetic of Ints and Floats, branches, inner loops with break
// and continue, switches on numbers and texts, calls, texts built and measured, the math library,
// and failures thrown and caught. It gives a sum of what it computed. Values stay where both
// languages agree: Ints never leave 32 bits where an operator would read them as Ints, `%` and the
// bitwise operators read only numbers that are not negative, texts are built from whole numbers.
//
// The broad grammar adds the shapes the first one leaves out: tries that seldom throw, closures
// made and called on every pass and handed to functions, loops over maps' keys, values and pairs,
// over arrays and over iterators of the script's own, maps keyed by texts, long `else if` chains and
// long concatenations, ternaries, nested records, lists built on a pass and loops left by a break.
#include <cstdint>
#include <string>

namespace hscript_test {

struct ModProgram {
    std::string hscript;
    std::string lua;
};

enum class Grammar { Mod, Broad };

// The program of the seed's draws from the grammar.
ModProgram modShapesProgram(uint32_t seed, Grammar grammar = Grammar::Mod);

}  // namespace hscript_test
