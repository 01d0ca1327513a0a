// Evaluation speed of the script interpreter: a loop of a million arithmetic passes, and a
// script function called a hundred thousand times.
#include <benchmark/benchmark.h>

#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"

namespace {

using namespace quorvex::hscript;

// The returned reference keeps the tree alive after the local parser is released.
ExprRef parsed(const char* text) {
    auto p = rt::make<Parser>();
    p->allowTypes = p->allowMetadata = p->allowJSON = true;
    return p->parseString(text);
}

void ArithmeticLoop(benchmark::State& state) {
    // Parsed once, outside the timed loop. The modulo keeps `total` under 1000003, so no
    // intermediate sum exceeds 3,750,000 and the arithmetic stays within 32 bits.
    const ExprRef tree = parsed(
        "var total = 0; var x = 3;\n"
        "for (i in 0...1000000) { total = (total + i * x - (i >> 2)) % 1000003; }\n"
        "total;");
    auto in = rt::make<Interp>();
    // One interpreter serves all iterations; the script's own `var total = 0` restarts the sum
    // each time.
    for (auto _ : state) benchmark::DoNotOptimize(in->execute(tree.get()));
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(ArithmeticLoop)->Unit(benchmark::kMillisecond);

void FunctionCalls(benchmark::State& state) {
    // The call omits `c`, so each one takes the null branch and returns `a + b` unmultiplied.
    const ExprRef tree = parsed(
        "function step(a, b, ?c) { var s = a + b; return c == null ? s : s * c; }\n"
        "var total = 0;\n"
        "for (i in 0...100000) total = step(total, i) % 65521;\n"
        "total;");
    auto in = rt::make<Interp>();
    for (auto _ : state) benchmark::DoNotOptimize(in->execute(tree.get()));
    // Items are script calls, so this factor must match the script's loop bound.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(FunctionCalls)->Unit(benchmark::kMillisecond);

}  // namespace
