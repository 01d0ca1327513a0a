#pragma once

// A fuzz target is a function of one input. Each registers under its name, so the same code
// runs under libFuzzer (one target per program) and in the corpus test (every target, every
// kept input, once).

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace fuzz {

using Target = void (*)(std::string_view input);

struct Registered {
    const char* name;
    Target run;
};

std::vector<Registered>& targets();
bool add(const char* name, Target run);

// A broken promise of the code under test (a round trip that changed the text, ...).
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
void expect(bool condition, const std::string& what);

// Empties every container reachable from v, so that values read from data that refer to
// themselves are freed.
void release(const rt::Value& v);

}  // namespace fuzz

#define FUZZ_TARGET(name)                                                  \
    static void fuzz_##name(std::string_view input);                       \
    [[maybe_unused]] static const bool fuzz_registered_##name = fuzz::add(#name, fuzz_##name); \
    static void fuzz_##name(std::string_view input)
