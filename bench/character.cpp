// One singing character drawn from a Sparrow sheet of 30 animations (4 frames of 32×32 each),
// generated into a temporary content folder: every frame the character is updated and drawn into
// one camera's quad batch, which is then emptied; every 10th frame it sings the next of its
// animations and every 30th it dances, so offsets, the hold timer and the return to its dance
// all run. `items_per_second` is frames per second. Fails when a frame allocates.
#include "AllocationCounter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "objects/Character.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/system/debug/log/LogStyle.h"
#include "platform/display/BitmapData.h"

namespace {

constexpr int32_t kAnimations = 30;
constexpr int32_t kFrames = 4;
constexpr int32_t kSize = 32;

std::string animationName(int32_t i) {
    static const char* const sings[] = {"idle", "singLEFT", "singDOWN", "singUP", "singRIGHT"};
    return i < 5 ? sings[i] : "pose" + std::to_string(i);
}

// "mods/images/singer.png" with its description and "mods/characters/singer.json".
void writeCharacter() {
    std::filesystem::create_directories("mods/images");
    std::filesystem::create_directories("mods/characters");
    platform::BitmapData(kSize * kFrames, kSize * kAnimations, true, 0xFF4080C0).savePng("mods/images/singer.png");
    std::ofstream xml("mods/images/singer.xml");
    std::ofstream json("mods/characters/singer.json");
    xml << "<TextureAtlas imagePath=\"singer.png\">";
    json << R"({"image":"singer","scale":1,"sing_duration":4,"animations":[)";
    for (int32_t a = 0; a < kAnimations; ++a) {
        const std::string name = animationName(a);
        for (int32_t f = 0; f < kFrames; ++f)
            xml << "<SubTexture name=\"" << name << " frame000" << f << "\" x=\"" << f * kSize << "\" y=\""
                << a * kSize << "\" width=\"" << kSize << "\" height=\"" << kSize << "\"/>";
        json << (a ? "," : "") << R"({"anim":")" << name << R"(","name":")" << name << R"( frame","fps":24,)"
             << R"("loop":false,"offsets":[)" << a << "," << -a << "]}";
    }
    xml << "</TextureAtlas>";
    json << "]}";
}

void BM_SparrowCharacterUpdateAndDraw(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "grooba-bench-character";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    writeCharacter();
    LogStyle::WARNING->throwException = false;
    OrbG::renderTile = true;
    OrbG::renderBlit = false;
    auto camera = rt::make<OrbCamera>(0, 0, 640, 480);
    OrbG::camera = camera;
    auto cameras = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camera)});

    auto singer = rt::make<Character>(100, 100, "singer");
    singer->set_cameras(cameras);
    std::vector<std::string> names;
    for (int32_t a = 0; a < kAnimations; ++a) names.push_back(animationName(a));
    int64_t frame = 0;
    const auto oneFrame = [&] {
        if (frame % 10 == 0) singer->playAnim(names[static_cast<size_t>(frame / 10 % kAnimations)], true);
        if (frame % 30 == 0) singer->dance();
        singer->update(1.0 / 60);
        singer->draw();
        camera->clearDrawStack();
        ++frame;
    };
    for (int32_t i = 0; i < 10 * kAnimations; ++i) oneFrame();
    bench::measureWithoutAllocation(state, oneFrame);
    state.SetItemsProcessed(state.iterations());
    singer->destroy();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SparrowCharacterUpdateAndDraw);

}  // namespace
