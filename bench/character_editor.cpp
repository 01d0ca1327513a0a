// Cost of the character editor with a texture-atlas character of 30 animations (one symbol of
// four frames each, generated here), on the build's generated content: one steady frame of the
// editor (the character held on a frame as while its offsets are edited, the panels and texts
// drawn, no input), whose target is under 2 ms of CPU and no allocation; and one save of the character file (the record printed and the
// native save dialog asked for, the dialog then cancelled), whose target is under 10 ms.
#include "AllocationCounter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/util/typeLimit/InitialState.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/Function.h"
#include "states/editors/character/CharacterEditorState.h"

namespace {

constexpr int32_t kAnimations = 30;

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An atlas whose symbols "pose 0" ... "pose 29" each show four of its eight sprites, and the
// character file that plays every symbol as one animation.
void writeCharacter() {
    const std::string base = "mods/images/posesAtlas/";
    std::filesystem::create_directories(base);
    platform::BitmapData(512, 64, true, 0xFFC08040).savePng(base + "spritemap1.png");
    std::string sprites;
    for (int32_t i = 0; i < 8; ++i)
        sprites += std::string(i ? "," : "") + R"({"SPRITE":{"name":"s)" + std::to_string(i) + R"(","x":)" +
                   std::to_string(64 * i) + R"(,"y":0,"w":64,"h":64,"rotated":false}})";
    writeFile(base + "spritemap1.json", R"({"ATLAS":{"SPRITES":[)" + sprites +
                                            R"(]},"meta":{"image":"spritemap1.png","size":{"w":512,"h":64}}})");
    std::string symbols, animations;
    for (int32_t s = 0; s < kAnimations; ++s) {
        std::string frames;
        for (int32_t f = 0; f < 4; ++f)
            frames += std::string(f ? "," : "") + R"({"I":)" + std::to_string(f) + R"(,"DU":1,"E":[{"ASI":{"N":"s)" +
                      std::to_string((s + f) % 8) + R"(","POS":{"x":0,"y":0}}}]})";
        symbols += std::string(s ? "," : "") + R"({"SN":"pose )" + std::to_string(s) + R"(","TL":{"L":[{"LN":"a","FR":[)" +
                   frames + "]}]}}";
        animations += std::string(s ? "," : "") + R"({"anim":")" + (s ? "pose" + std::to_string(s) : std::string("idle")) +
                      R"(","name":"pose )" + std::to_string(s) + R"(","fps":24,"loop":true,"indices":[],"offsets":[0,0]})";
    }
    writeFile(base + "Animation.json",
              R"({"AN":{"N":"Stage","SN":"main","TL":{"L":[{"LN":"L","FR":[{"I":0,"DU":4,"E":[{"SI":{"SN":"pose 0",)"
              R"("IN":"","ST":"G","FF":0,"LP":"LP","TRP":{"x":0,"y":0},"M3D":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]}}]}]}]}},)"
              R"("SD":{"S":[)" + symbols + R"(]},"MD":{"FRT":24}})");
    writeFile("mods/characters/poser.json",
              R"({"image":"posesAtlas","scale":1,"sing_duration":4,"healthicon":"face","position":[0,0],)"
              R"("camera_position":[0,0],"flip_x":false,"healthbar_colors":[10,20,30],"animations":[)" + animations + "]}");
}

// The game at 1280 × 720 in a folder of its own, with the generated content linked in, showing
// the editor on the atlas character.
struct EditorBench {
    EditorBench() : previous(std::filesystem::current_path()) {
        folder = std::filesystem::temp_directory_path() / "grooba-bench-character-editor";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        std::filesystem::create_directory_symlink(std::filesystem::path(BUILD_OUTPUT_DIR) / "assets", "assets");
        writeCharacter();
        // No desktop dialog can open: each save's dialog fails on its worker at once.
        setenv("GROOBA_NO_FILE_PORTAL", "1", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        platform::Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json");
        LogStyle::WARNING->throwException = false;

        platform::WindowAttributes attributes;
        attributes.title = "bench";
        attributes.width = 1280;
        attributes.height = 720;
        app = std::make_unique<platform::Application>(attributes, std::make_unique<platform::ManualClock>());
        game = rt::make<OrbGame>(1280, 720, InitialState(), 60, 60, true);
        game->getTimer = rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
        app->runFrame();
        OrbTransitionableState::skipNextTransOut = true;
        editor = rt::make<CharacterEditorState>("poser", false);
        OrbG::switchState(NextState(rt::Ref<OrbState>(editor)));
        // The fade-in closes and every picture is uploaded.
        for (int32_t i = 0; i < 120; ++i) frame();
    }
    ~EditorBench() {
        editor = nullptr;
        OrbG::switchState(NextState(rt::Ref<OrbState>(rt::make<OrbState>())));
        frame();
        app->root().removeChild(game.get());
        game = nullptr;
        app.reset();
        platform::Assets::unloadLibrary("default");
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    void frame() {
        now += 1000.0 / 60;
        app->runFrame();
    }
    bool ready() const {
        return editor->character && editor->character->isAnimateAtlas && editor->anims &&
               editor->anims->length() == kAnimations && !editor->character->isAnimationNull();
    }

    std::filesystem::path previous;
    std::filesystem::path folder;
    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    rt::Ref<CharacterEditorState> editor;
    double now = 0;
};

void BM_CharacterEditorFrame(benchmark::State& state) {
    EditorBench bench;
    if (!bench.ready()) {
        state.SkipWithError("the atlas character did not load with its 30 animations");
        return;
    }
    // A playing animation rewrites the frame display whenever its frame changes, which lays the
    // text out anew.
    bench.editor->character->set_animPaused(true);
    bench.frame();
    bench::measureWithoutAllocation(state, [&] { bench.frame(); });
}

void BM_SaveCharacter(benchmark::State& state) {
    EditorBench bench;
    if (!bench.ready()) {
        state.SkipWithError("the atlas character did not load with its 30 animations");
        return;
    }
    for (auto _ : state) {
        bench.editor->saveCharacter();
        if (!bench.editor->_file) {
            state.SkipWithError("no save dialog was asked for");
            return;
        }
        bench.editor->onSaveCancel();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_CharacterEditorFrame)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCharacter)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
