// What the record of scripts' changes costs a script: a loop of writes by name of a field of an
// object the game made, of calls of its method (and of one whose object holds a list of 10,000
// entries, which the method does not touch), of an entry of its list of 10,000 set and set back
// and of one pushed and popped, of calls of a method of a vector drawing of 10,000 rects (whose
// state the record keeps whole before the first) and of a game method that changes that drawing
// through no member of its own, and of writes of an object the script made
// (which the record leaves alone), each with the engine's record watching and with none, in the
// same program: the ratio of the two is the record's cost.
#include <benchmark/benchmark.h>

#include "orb/system/GlobalChanges.h"
#include "platform/display/Graphics.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/RuneConfig.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

namespace bench {

// An object of the game's, which a script reaches by a static.
class Target : public rt::Object {
    RT_CLASS(Target);

public:
    double x = 0;
    int32_t steps = 0;
    void step() { ++steps; }
    // Changes the game's drawing, which is none of this object's members.
    void restyle() { drawing->overrideBlendMode(std::nullopt); }
    rt::Ref<rt::Array> notes;
    static inline rt::Ref<Target> instance;
    // One holding a list of 10,000 entries.
    static inline rt::Ref<Target> holder;
    // A list of the game's, apart from the instance, whose method's calls then look at none of it.
    static inline rt::Ref<rt::Array> list;
    // A drawing of the game's.
    static inline rt::Ref<platform::Graphics> drawing;
};

RT_REFLECT(Target, "bench.Target", rt::Object) {
    r.construct([](rt::Args) { return rt::make<Target>(); });
    r.field("x", &Target::x);
    r.field("steps", &Target::steps);
    r.field("notes", &Target::notes);
    r.method("step", &Target::step);
    r.method("restyle", &Target::restyle);
    r.staticField("instance", &Target::instance);
    r.staticField("holder", &Target::holder);
    r.staticField("list", &Target::list);
    r.staticField("drawing", &Target::drawing);
}

}  // namespace bench

namespace {

constexpr int64_t kPasses = 100000;

// The loop `body` run `kPasses` times by one call of a script's function, with the record
// watching or not.
void run(benchmark::State& state, const char* body, bool watched) {
    bench::Target::instance = rt::make<bench::Target>();
    bench::Target::list = rt::make<rt::Array>(std::vector<rt::Value>(10000, rt::Value(0)));
    bench::Target::holder = rt::make<bench::Target>();
    bench::Target::holder->notes = rt::make<rt::Array>(std::vector<rt::Value>(10000, rt::Value(0)));
    bench::Target::drawing = rt::make<platform::Graphics>();
    bench::Target::drawing->beginFill(0xFF0000);
    for (int32_t i = 0; i < 10000; ++i) bench::Target::drawing->drawRect(i, 0, 1, 1);
    GlobalChanges changes;
    if (watched) changes.watch({});
    else rt::ScriptChanges::watch(nullptr);
    const rt::Ref<quorvex::rune::Rune> script = quorvex::rune::Rune::create(
        std::string("import bench.Target; var t = Target.instance; var own = new Target();\n"
                    "var holder = Target.holder; var drawing = Target.drawing;\n"
                    "function loop() { for (i in 0...") +
            std::to_string(kPasses) + ") " + body + " }",
        rt::Value(rt::make<quorvex::rune::RuneConfig>("changes")));
    for (auto _ : state) benchmark::DoNotOptimize(script->call("loop"));
    state.SetItemsProcessed(state.iterations() * kPasses);
    script->destroy();
    changes.giveBack(GlobalChanges::Whose::All, GlobalChanges::Which::Everything);
    bench::Target::instance = nullptr;
    bench::Target::holder = nullptr;
    bench::Target::list = nullptr;
    bench::Target::drawing = nullptr;
}

void GameFieldWrites(benchmark::State& state) { run(state, "t.x = i;", state.range(0)); }
void GameMethodCalls(benchmark::State& state) { run(state, "t.step();", state.range(0)); }
void GameMethodCallsOnAHolderOfABigList(benchmark::State& state) { run(state, "holder.step();", state.range(0)); }
void OwnFieldWrites(benchmark::State& state) { run(state, "own.x = i;", state.range(0)); }
void GameListEntrySetAndBack(benchmark::State& state) { run(state, "{ Target.list[5000] = i; Target.list[5000] = 0; }", state.range(0)); }
void GameListPushAndPop(benchmark::State& state) { run(state, "{ Target.list.push(i); Target.list.pop(); }", state.range(0)); }
void GameDrawingCalls(benchmark::State& state) { run(state, "drawing.overrideBlendMode(null);", state.range(0)); }
void GameMethodChangingADrawing(benchmark::State& state) { run(state, "t.restyle();", state.range(0)); }

BENCHMARK(GameFieldWrites)->ArgName("watched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GameMethodCalls)->ArgName("watched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GameMethodCallsOnAHolderOfABigList)->ArgName("watched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OwnFieldWrites)->ArgName("watched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GameListEntrySetAndBack)->ArgName("watched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GameListPushAndPop)->ArgName("watched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GameDrawingCalls)->ArgName("watched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GameMethodChangingADrawing)->ArgName("watched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
