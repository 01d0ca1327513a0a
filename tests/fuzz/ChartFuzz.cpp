// Charts: any text is a chart or an error, with and without conversion; a chart always comes
// back as a record holding a list of sections, and loading with the default target leaves it in
// the current format.

#include <optional>
#include <string>
#include <utility>

#include "FuzzTarget.h"
#include "backend/Song.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Record.h"

namespace {

// Conversion traces a line per chart; the fuzzer's output stays readable without them.
class QuietTrace {
public:
    QuietTrace() : previous_(std::exchange(rt::Log::trace(), silent())) {}
    ~QuietTrace() { rt::Log::trace() = previous_; }
    QuietTrace(const QuietTrace&) = delete;
    QuietTrace& operator=(const QuietTrace&) = delete;

private:
    static rt::Value silent() {
        static const rt::Value function(rt::makeFunction("silent", 2, [](std::span<const rt::Value>) { return rt::Value(); }));
        return function;
    }
    rt::Value previous_;
};

void load(std::string_view input, const std::optional<std::string>& target) {
    rt::Value chart;
    try {
        chart = Song::parseJSON(std::string(input), std::string("fuzz"), target);
    } catch (const rt::Error&) {
        return;
    }
    const rt::Record* record = chart.asRecord();
    fuzz::expect(record && record->get("notes").asArray(), "a chart without its list of sections");
    if (!target)
        fuzz::expect(record->get("format").toString().starts_with("vorpa_v1"), "a chart left in an older format");
    fuzz::release(chart);
}

}  // namespace

FUZZ_TARGET(chart) {
    const QuietTrace quiet;
    load(input, std::nullopt);
    load(input, std::string(""));
}
