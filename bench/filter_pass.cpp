// Cost of a full-screen filter per frame: a 1280 × 720 picture on the stage drawn through its
// filters into offscreen images, then composited, on a headless window (Mesa's software renderer
// when no GPU is present). Each iteration draws the stage and waits for the GPU (glFinish);
// `items_per_second` is frames per second, and the unfiltered frame runs in the same program as
// the reference. Every benchmark fails when a frame allocates after the warm-up.
#include "AllocationCounter.h"

#include <memory>

#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/display/GraphicsShader.h"
#include "platform/display/Sprite.h"
#include "platform/filters/BlurFilter.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/filters/GlowFilter.h"
#include "platform/filters/ShaderFilter.h"
#include "platform/render/OpenGL.h"
#include "runtime/Array.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A mod-style grey-scale pass.
const char* kGrey = R"(varying vec2 openfl_TextureCoordv;
uniform sampler2D bitmap;
void main(void)
{
	vec4 color = texture2D(bitmap, openfl_TextureCoordv);
	gl_FragColor = vec4(vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), color.a);
})";

enum class Kind { None, Shader, ColorMatrix, Blur, Glow, Chain };

rt::Ref<BitmapFilter> filterOf(Kind kind) {
    switch (kind) {
    case Kind::Shader: return rt::make<ShaderFilter>(rt::make<GraphicsShader>(kGrey));
    case Kind::ColorMatrix: return rt::make<ColorMatrixFilter>();
    case Kind::Blur: return rt::make<BlurFilter>(4, 4);
    case Kind::Glow: return rt::make<GlowFilter>(0x00FF00, 1, 6, 6, 2);
    default: return nullptr;
    }
}

void BM_FullScreenFilter(benchmark::State& state, Kind kind) {
    WindowAttributes attributes;
    attributes.title = "bench";
    attributes.width = kWidth;
    attributes.height = kHeight;
    Application app(attributes, std::make_unique<ManualClock>());

    // A picture with detail everywhere, so no pass can skip work.
    auto picture = rt::make<BitmapData>(kWidth, kHeight, true, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture->setPixel32(x, y, 0xFF000000u | uint32_t(x * 7 ^ y * 13) * 2654435761u >> 8);
    auto sprite = rt::make<Sprite>();
    sprite->graphics()->beginBitmapFill(picture);
    sprite->graphics()->drawRect(0, 0, kWidth, kHeight);
    app.root().addChild(sprite);

    auto filters = rt::make<rt::Array>();
    if (kind == Kind::Chain) {
        for (Kind k : {Kind::Blur, Kind::ColorMatrix, Kind::Shader}) filters->push(rt::Value(filterOf(k)));
    } else if (kind != Kind::None) {
        filters->push(rt::Value(filterOf(kind)));
    }
    sprite->filters = rt::Value(filters);

    auto frame = [&] {
        app.stage().render(app.renderer());
        glFinish();
    };
    // Mesa's software renderer compiles its shader variants (allocating) over the first frames.
    for (int i = 0; i < 3; ++i) frame();
    bench::measureWithoutAllocation(state, frame);
    state.SetItemsProcessed(state.iterations());
    state.counters["drawCalls"] = app.renderer().drawCallsLastFrame();
}

}  // namespace

BENCHMARK_CAPTURE(BM_FullScreenFilter, none, Kind::None)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenFilter, shader, Kind::Shader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenFilter, colorMatrix, Kind::ColorMatrix)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenFilter, blur, Kind::Blur)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenFilter, glow, Kind::Glow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FullScreenFilter, blurColorMatrixShader, Kind::Chain)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
