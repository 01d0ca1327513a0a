// Parse speed of the script parser on a generated script of about 2,000 lines mixing
// declarations, functions, loops, switches, literals, comments and preprocessor lines, and on a
// long chain of operators read the general way (tables a script changed, errors resumed).
#include <benchmark/benchmark.h>

#include <string>

#include "quorvex/hscript/Parser.h"

namespace {

std::string generatedScript() {
    std::string s = "import game.Sound;\nimport data.Records as Table;\nusing StringTools;\n";
    for (int i = 0; i < 77; ++i) {
        const std::string n = std::to_string(i);
        s += "// helper number " + n + "\n";
        s += "var counter" + n + ":Int = " + n + ";\n";
        s += "final names" + n + " = [\"a\", 'b\\n', \"c\\u0041\"];\n";
        s += "function update" + n + "(elapsed:Float, ?scale:Float = 1.5):Void {\n";
        s += "    /* keep the beat in step */\n";
        s += "    var total = counter" + n + " * 2 + elapsed / scale - 0x1F % 3;\n";
        s += "    for (i in 0...names" + n + ".length) {\n";
        s += "        if (i > 2 && total != 0 || !Sound.playing) total += i; else total -= 1;\n";
        s += "    }\n";
        s += "    while (total > 100) total = total >> 1;\n";
        s += "    switch (counter" + n + ") {\n";
        s += "        case 0, 1: trace('low');\n";
        s += "        case v if (v > 10): trace(\"high \" + v);\n";
        s += "        default: trace(total);\n";
        s += "    }\n";
        s += "    #if debug\n    trace(\"debug\");\n    #else\n    counter" + n + "++;\n    #end\n";
        s += "    var point = {x: 1.25e2, y: -3, label: \"p" + n + "\"};\n";
        s += "    var doubled = [for (k in 0...4) k * 2];\n";
        s += "    var pick = (a, b:Int) -> a > b ? a : b;\n";
        s += "    try { point.x = pick(1, 2); } catch (e:Dynamic) { throw e; }\n";
        s += "    return;\n";
        s += "}\n";
    }
    return s;
}

void ParseScript(benchmark::State& state) {
    const std::string script = generatedScript();
    auto parser = rt::make<quorvex::hscript::Parser>();
    parser->allowTypes = parser->allowMetadata = parser->allowJSON = true;
    for (auto _ : state) {
        parser->line = 1;
        benchmark::DoNotOptimize(parser->parseString(script, "bench"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(script.size()));
    state.counters["lines"] = static_cast<double>(parser->line);
}
BENCHMARK(ParseScript)->Unit(benchmark::kMillisecond);

void LexScript(benchmark::State& state) {
    const std::string script = generatedScript();
    auto parser = rt::make<quorvex::hscript::Parser>();
    parser->allowJSON = true;
    for (auto _ : state) {
        parser->initParser("bench");
        parser->input = rt::String::make(script);
        int tokens = 0;
        while (parser->token()->index != quorvex::hscript::Token::TEof) ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(script.size()));
}
BENCHMARK(LexScript)->Unit(benchmark::kMillisecond);

// A chain of 933 terms (about as long as the nesting limit allows) read by a parser whose operator
// table a script has written to, and by one resuming errors: the way taken whenever the standard
// tables cannot be assumed. Time linear in the chain's length is a few microseconds a hundred terms.
void ParseLongChainTheGeneralWay(benchmark::State& state) {
    std::string text = "var t = a";
    for (int k = 1; k < 700; ++k) text += k % 3 ? " + b" : " * 2 - c";
    text += ";";
    auto parser = rt::make<quorvex::hscript::Parser>();
    if (state.range(0) == 0) parser->opPriority->set("@@", rt::Value(3));
    else parser->resumeErrors = true;
    for (auto _ : state) {
        parser->line = 1;
        benchmark::DoNotOptimize(parser->parseString(text, "bench"));
    }
    state.SetLabel(state.range(0) == 0 ? "tables written" : "errors resumed");
}
BENCHMARK(ParseLongChainTheGeneralWay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
