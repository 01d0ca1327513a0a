// Cost of a texture-atlas character: one atlas sprite whose main symbol places 50 instances of a
// four-frame limb symbol (each on its own first frame, turned and scaled, every other one tinted),
// updated and drawn into a 640×360 camera each frame, the camera's batches recorded on its canvas
// and the stage rendered on a headless window (waiting for the GPU with glFinish). The
// atlas (a 64×16 sheet of four sprites, its sprite map and animation) is generated here. A second
// run makes five of the instances movie clips under a glow filter, drawn through their cached
// bitmaps. `items_per_second` is frames per second; each benchmark fails when a frame allocates
// after the warm-up.
#include "AllocationCounter.h"

#include <cmath>
#include <memory>
#include <string>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orbanimate/OrbAnimate.h"
#include "orbanimate/frames/OrbAnimateFrames.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/display/BitmapData.h"
#include "platform/render/OpenGL.h"

namespace {

constexpr int kInstances = 50;

std::string spriteMap() {
    std::string sprites;
    for (int i = 0; i < 4; ++i)
        sprites += std::string(i ? "," : "") + R"({"SPRITE":{"name":"s)" + std::to_string(i) + R"(","x":)" +
                   std::to_string(16 * i) + R"(,"y":0,"w":16,"h":16,"rotated":false}})";
    return R"({"ATLAS":{"SPRITES":[)" + sprites + R"(]},"meta":{"size":{"w":64,"h":16}}})";
}

std::string animation(bool glow) {
    std::string limbFrames;
    for (int i = 0; i < 4; ++i)
        limbFrames += std::string(i ? "," : "") + R"({"I":)" + std::to_string(i) +
                      R"(,"DU":1,"E":[{"ASI":{"N":"s)" + std::to_string(i) + R"(","POS":{"x":0,"y":0}}}]})";
    std::string instances;
    for (int i = 0; i < kInstances; ++i) {
        const double turn = i * 0.3, scale = 0.5 + (i % 5) * 0.25;
        const double a = std::cos(turn) * scale, b = std::sin(turn) * scale;
        const bool filtered = glow && i % 10 == 0;
        instances += std::string(i ? "," : "") + R"({"SI":{"SN":"limb","IN":"","ST":")" + (filtered ? "MC" : "G") +
                     R"(","FF":)" + std::to_string(i % 4) + R"(,"LP":"LP","TRP":{"x":0,"y":0},"M3D":[)" +
                     std::to_string(a) + "," + std::to_string(b) + ",0,0," + std::to_string(-b) + "," +
                     std::to_string(a) + ",0,0,0,0,1,0," + std::to_string(40 + (i % 10) * 56) + "," +
                     std::to_string(40 + (i / 10) * 60) + ",0,1]" +
                     (i % 2 ? R"(,"C":{"M":"T","TC":"#FF8000","TM":0.5})" : "") +
                     (filtered ? R"(,"F":{"GF_0":{"C":"#00FF00","A":1,"BLX":4,"BLY":4,"STR":2,"Q":1}})" : "") + "}}";
    }
    return R"({"AN":{"N":"Stage","SN":"character","TL":{"L":[{"LN":"body","FR":[{"I":0,"DU":24,"E":[)" + instances +
           R"(]}]}]}},"SD":{"S":[{"SN":"limb","TL":{"L":[{"LN":"art","FR":[)" + limbFrames +
           R"(]}]}}]},"MD":{"FRT":24}})";
}

void BM_AtlasCharacter(benchmark::State& state, bool glow) {
    platform::WindowAttributes attributes;
    attributes.title = "bench";
    attributes.width = 640;
    attributes.height = 360;
    platform::Application app(attributes, std::make_unique<platform::ManualClock>());
    OrbG::renderTile = true;
    OrbG::renderBlit = false;
    auto camera = rt::make<OrbCamera>(0, 0, 640, 360);
    auto cameras = rt::make<rt::Array>();
    cameras->push(rt::Value(camera));
    app.root().addChild(camera->flashSprite);

    auto sheet = rt::make<platform::BitmapData>(64, 16, true, 0);
    const uint32_t colors[4] = {0xFFE04040, 0xFF40E040, 0xFF4040E0, 0xFFE0E040};
    for (int i = 0; i < 4; ++i) sheet->fillRect({16.0 * i + 2, 2, 12, 12}, colors[i]);
    auto character = rt::make<OrbAnimate>();
    character->loadSeparateAtlas(animation(glow), rt::Ref<OrbFramesCollection>(OrbAnimateFrames::fromSpriteMap(
                                                       rt::Value(spriteMap()), rt::Value(sheet)).get()));
    character->set_cameras(cameras);
    character->anim->play();

    const auto frame = [&] {
        camera->clearDrawStack();
        camera->canvas->graphics()->clear();
        character->update(1.0 / 60);
        character->draw();
        camera->render();
        app.stage().render(app.renderer());
        glFinish();
    };
    for (int i = 0; i < 30; ++i) frame();  // every limb frame drawn once, the shaders built
    bench::measureWithoutAllocation(state, frame);
    state.SetItemsProcessed(state.iterations());
    camera->clearDrawStack();
}

}  // namespace

BENCHMARK_CAPTURE(BM_AtlasCharacter, plain, false);
BENCHMARK_CAPTURE(BM_AtlasCharacter, glowing_movie_clips, true);
