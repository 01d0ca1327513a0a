// Cost of the stage editor on a stage of 60 objects (20 solid squares, 20 pictures and 20
// animated sprites playing) with the three characters, on the generated content: a steady frame
// updated and drawn with the mouse still, whose target is under 2 ms of CPU and no allocation;
// and writing the stage file's text (the objects back into the record, then the tab-indented
// JSON), whose target is under 10 ms.
#include "AllocationCounter.h"
#include "HeadlessGame.h"

#include <filesystem>

#include "backend/Controls.h"
#include "orb/OrbG.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/debug/log/LogStyle.h"
#include "platform/assets/Assets.h"
#include "runtime/Json.h"
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "states/editors/stage/StageEditorState.h"
#include "vorpalua/ModchartSprite.h"

namespace {

struct EditorBench {
    EditorBench() : headless(1280, 720) {
        std::filesystem::current_path(BUILD_OUTPUT_DIR);
        platform::Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json");
        LogStyle::WARNING->throwException = false;
        Controls::instance = rt::make<Controls>();
        editor = rt::make<StageEditorState>();
        OrbTransitionableState::skipNextTransOut = true;
        OrbG::switchState(NextState(rt::Ref<OrbState>(editor)));
        headless.frame();
        const char* kinds[] = {"square", "sprite", "animatedSprite"};
        for (int32_t i = 0; i < 60; ++i) {
            const std::string type = kinds[i % 3];
            auto sprite = rt::make<ModchartSprite>();
            if (type == "square") sprite->makeGraphic(1, 1, 0xFFFFFFFF);
            const rt::Value entry(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
                {"type", type}, {"name", editor->findUnoccupiedName()}}));
            editor->insertMeta(rt::make<StageEditorMetaSprite>(entry, sprite));
            StageEditorMetaSprite* meta = editor->getSelected();
            editor->tryLoadImage(meta, std::string(type == "sprite" ? "stageback" : "limo/limoDancer"));
            meta->set_x(40.0 * i);
            meta->set_y(10.0 * i);
            if (type == "animatedSprite") {
                sprite->animation->addByPrefix("dance", "bg dancer sketch PINK", 24, true);
                sprite->playAnim("dance", true);
            }
        }
    }
    void step() { headless.stepAndDraw(); }

    bench::HeadlessGame headless;
    rt::Ref<StageEditorState> editor;
};

void BM_StageOf60ObjectsSteadyFrame(benchmark::State& state) {
    EditorBench bench;
    // Pictures are uploaded, captions drawn and the draw batches reach their size while the
    // animations go round once.
    for (int32_t i = 0; i < 240; ++i) bench.headless.frame();
    bench::measureWithoutAllocation(state, [&] { bench.step(); });
    state.counters["objects"] = bench.editor->stageSprites->length();
}

void BM_SavingTheStageFile(benchmark::State& state) {
    EditorBench bench;
    bench.headless.frame();
    size_t bytes = 0;
    for (auto _ : state) {
        bench.editor->saveObjectsToJson();
        const std::string text = rt::Json::stringify(bench.editor->stageJson, "\t");
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_StageOf60ObjectsSteadyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SavingTheStageFile)->Unit(benchmark::kMillisecond);

}  // namespace
