// Cost of the week, menu-character, dialogue, dialogue-portrait and note-splash editors on the
// generated content: one steady frame of each (its new default record shown, the panels and
// preview drawn, no input), whose target is under 2 ms of CPU and no allocation.
#include "AllocationCounter.h"
#include "HeadlessGame.h"

#include <filesystem>
#include <functional>

#include "backend/Controls.h"
#include "objects/AlphaCharacter.h"
#include "orb/OrbG.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/debug/log/LogStyle.h"
#include "platform/assets/Assets.h"
#include "states/editors/dialogue/DialogueCharacterEditorState.h"
#include "states/editors/dialogue/DialogueEditorState.h"
#include "states/editors/menucharacter/MenuCharacterEditorState.h"
#include "states/editors/notesplash/NoteSplashEditorState.h"
#include "states/editors/week/WeekEditorState.h"

namespace {

// The game at 1280 × 720 in the build folder, whose "assets" and asset manifest are the
// generated content the game ships, showing one editor.
struct EditorBench {
    explicit EditorBench(const std::function<rt::Ref<OrbState>()>& make) : headless(1280, 720) {
        std::filesystem::current_path(BUILD_OUTPUT_DIR);
        platform::Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json");
        LogStyle::WARNING->throwException = false;
        Controls::instance = rt::make<Controls>();
        // As the start-up's translations do: the letters of the bold menu text.
        AlphaCharacter::loadAlphabetData();
        OrbTransitionableState::skipNextTransOut = true;
        OrbG::switchState(NextState(make()));
        // The fade-in closes, every picture is uploaded and the animations go round once.
        for (int32_t i = 0; i < 240; ++i) headless.frame();
    }
    ~EditorBench() {
        OrbG::switchState(NextState(rt::make<OrbState>()));
        headless.frame();
        platform::Assets::unloadLibrary("default");
    }
    void step() { headless.stepAndDraw(); }

    bench::HeadlessGame headless;
};

void steadyFrame(benchmark::State& state, const std::function<rt::Ref<OrbState>()>& make) {
    EditorBench bench(make);
    bench::measureWithoutAllocation(state, [&] { bench.step(); });
}

BENCHMARK_CAPTURE(steadyFrame, WeekEditor, [] { return rt::Ref<OrbState>(rt::make<WeekEditorState>()); })
    ->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(steadyFrame, MenuCharacterEditor, [] { return rt::Ref<OrbState>(rt::make<MenuCharacterEditorState>()); })
    ->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(steadyFrame, DialogueEditor, [] { return rt::Ref<OrbState>(rt::make<DialogueEditorState>()); })
    ->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(steadyFrame, DialoguePortraitEditor,
                  [] { return rt::Ref<OrbState>(rt::make<DialogueCharacterEditorState>()); })
    ->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(steadyFrame, NoteSplashEditor, [] { return rt::Ref<OrbState>(rt::make<NoteSplashEditorState>()); })
    ->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
