// Loading a generated 10 MB chart file through `Song.getChart` (read, parse into the chart
// record, convert), against a plain JSON DOM parse (nlohmann::json) of the same file read the
// same way, timed side by side in every iteration; neither times the freeing of its result. `vsDomParse` is the chart load's time over
// the DOM parse's. The older form (/1) converts every note; the current form (/0) is only read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "GeneratedChart.h"
#include "backend/Song.h"
#include "runtime/Function.h"
#include "runtime/Log.h"

namespace {

namespace fs = std::filesystem;
// A working folder holding the chart as "data/bench/bench.json" of the shared assets; the
// chart load's conversion trace is kept out of the output.
struct ChartFolder {
    explicit ChartFolder(bool olderForm) {
        previous = fs::current_path();
        root = fs::temp_directory_path() / ("grooba-bench-chart-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "assets/shared/data/bench");
        fs::current_path(root);
        std::ofstream("assets/shared/data/bench/bench.json", std::ios::binary) << bench::generatedChart(olderForm);
        bytes = static_cast<int64_t>(fs::file_size("assets/shared/data/bench/bench.json"));
        trace = std::exchange(rt::Log::trace(), rt::Value(rt::makeFunction("silent", 2, [](std::span<const rt::Value>) {
                                  return rt::Value();
                              })));
    }
    ~ChartFolder() {
        rt::Log::trace() = trace;
        fs::current_path(previous);
        fs::remove_all(root);
    }
    fs::path previous, root;
    int64_t bytes = 0;
    rt::Value trace;
};

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class F>
double secondsOf(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void LoadChart(benchmark::State& state) {
    const ChartFolder folder(state.range(0) != 0);
    double chartSeconds = 0, domSeconds = 0;
    for (auto _ : state) {
        // Both results are freed after their timing: a loaded chart lives until the next one.
        rt::Value chart;
        nlohmann::json dom;
        const double chartTime = secondsOf([&] { chart = Song::getChart("bench"); });
        domSeconds += secondsOf([&] { dom = nlohmann::json::parse(readFile("assets/shared/data/bench/bench.json")); });
        benchmark::DoNotOptimize(chart);
        benchmark::DoNotOptimize(dom);
        chartSeconds += chartTime;
        state.SetIterationTime(chartTime);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * folder.bytes);
    state.counters["domParseMs"] = domSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["vsDomParse"] = chartSeconds / domSeconds;
}
BENCHMARK(LoadChart)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
