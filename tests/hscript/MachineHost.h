#pragma once

// A script run on the register machine and on the tree walk, each with the same host functions,
// leaves what each run leaves observable, for the machine's tests to compare.
#include <string>
#include <vector>

#include "InterpFixture.h"

namespace hscript_test {

// An interpreter that is not a plain one never runs the machine: the reference.
class TreeWalkOnly final : public Interp {};

// Scripts run on the machine and on the tree walk leave the same outcome: any script; scripts that
// must run to a value (one that failed on both sides, a parse error say, would compare nothing);
// the same two given the host functions of outcomesWithTheHost. (Their cases are in several files.)
class SameAsTheTreeWalk : public testing::TestWithParam<const char*> {};
class SameValueAsTheTreeWalk : public SameAsTheTreeWalk {};
class SameWithTheHost : public SameAsTheTreeWalk {};
class SameValueWithTheHost : public SameAsTheTreeWalk {};

// What a run leaves observable: its value (with the kinds of what it holds) or what it raised, the
// node entered last, the declaration log, the depth, the locals and the traces.
std::string outcome(Interp& in, const std::string& text);

// What a script leaves on the machine and on the tree walk, in that order, each given host
// functions: remove a field from a record, make a reflected object (with a field `r`) or one whose
// string form runs script code or one whose setters call a function or one of number members or
// one whose getter calls a function, call a function from native code, the same giving "failed"
// for what the call raised, write a member from native code, parse a text into a tree.
std::vector<std::string> outcomesWithTheHost(const std::string& text);

}  // namespace hscript_test
