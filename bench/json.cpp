// The strict and tolerant JSON readers against RapidJSON (Debian's rapidjson-dev) on a generated
// 10 MB chart, written compact (/0) and tab-indented (/1): every iteration parses the text with
// RapidJSON into a DOM and frees it, then does the same with our reader, each timed as parse plus
// free. `refMs` and `oursMs` are the medians of their runs (`parseMs` and `freeMs` split ours) and
// `ratio` their quotient; the target is a ratio of at most 1.5.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "GeneratedChart.h"
#include "runtime/Json.h"
#include "runtime/TolerantJson.h"

namespace {

template <class F>
double millisecondsOf(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

const std::string& chartText(bool tabIndented) {
    static const std::string compact = rt::Json::stringify(rt::Json::parse(bench::generatedChart(false)), "");
    static const std::string indented = rt::Json::stringify(rt::Json::parse(compact), "\t");
    return tabIndented ? indented : compact;
}

template <class Parse>
void CompareWithRapidJson(benchmark::State& state, Parse parse) {
    const std::string& text = chartText(state.range(0) != 0);
    std::vector<double> ref, ours, parsing, freeing;
    for (auto _ : state) {
        ref.push_back(millisecondsOf([&] {
            rapidjson::Document document;
            document.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(document.HasParseError());
        }));
        rt::Value value;
        parsing.push_back(millisecondsOf([&] { value = parse(text); }));
        freeing.push_back(millisecondsOf([&] { value = rt::Value(); }));
        const double ms = parsing.back() + freeing.back();
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["refMs"] = median(ref);
    state.counters["oursMs"] = median(ours);
    state.counters["parseMs"] = median(parsing);
    state.counters["freeMs"] = median(freeing);
    state.counters["ratio"] = median(ours) / median(ref);
}

void Strict(benchmark::State& state) { CompareWithRapidJson(state, rt::Json::parse); }
void Tolerant(benchmark::State& state) { CompareWithRapidJson(state, rt::TolerantJson::parse); }

BENCHMARK(Strict)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Tolerant)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
