// Quads per second through Graphics.drawQuads with a per-vertex alpha shader fill, headless
// (SDL_VIDEODRIVER=offscreen): record, batch, upload and draw a frame, then wait for the GPU.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/display/Graphics.h"
#include "platform/render/OpenGL.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

const char* kVertex = R"(attribute float openfl_Alpha;
attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;
attribute float alpha;
varying float openfl_Alphav;
varying vec2 openfl_TextureCoordv;
uniform mat4 openfl_Matrix;
void main(void)
{
	openfl_Alphav = openfl_Alpha * alpha;
	openfl_TextureCoordv = openfl_TextureCoord;
	gl_Position = openfl_Matrix * openfl_Position;
})";
const char* kFragment = R"(varying float openfl_Alphav;
varying vec2 openfl_TextureCoordv;
uniform sampler2D bitmap;
void main(void)
{
	gl_FragColor = texture2D(bitmap, openfl_TextureCoordv) * openfl_Alphav;
})";

// Owns the hidden window and its GL context. Any failed step leaves `gl` null, which is the one
// sign of failure the benchmark tests.
struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;

    Context() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // SDL reads these attributes when it creates the window and context, so they must be set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) gl = SDL_GL_CreateContext(window);
    }
    ~Context() {
        // Released in reverse order of creation, and only what was made, since the constructor can
        // stop at any step.
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

void BM_DrawQuads(benchmark::State& state) {
    // Static, so the runs for all quad counts share one context, which outlives each run's
    // renderer, shader and atlas.
    static Context context;
    if (!context.gl) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const auto quads = size_t(state.range(0));
    Renderer renderer;
    auto atlas = rt::make<BitmapData>(256, 256, true, 0xFFFFFFFF);
    auto shader = rt::make<Shader>(kFragment, kVertex);
    shader->input("bitmap")->input = atlas;

    // The camera's arrays: filled once here, reused every frame.
    std::vector<double> rects, transforms, alphas;
    // Quad 17, for example, takes the 16 by 16 atlas cell at (16, 16) and is drawn unscaled at
    // (629, 181), as 17 * 53 = 901 wraps at 720.
    for (size_t i = 0; i < quads; ++i) {
        rects.insert(rects.end(), {double(i % 16) * 16, double(i / 16 % 16) * 16, 16, 16});
        transforms.insert(transforms.end(), {1, 0, 0, 1, double(i * 37 % kWidth), double(i * 53 % kHeight)});
        // One alpha for each of the quad's four corners, as the shader reads it per vertex.
        alphas.insert(alphas.end(), 4, 0.75);
    }
    Graphics graphics;
    for (auto _ : state) {
        graphics.clear();
        shader->parameter("alpha")->value = alphas;
        graphics.beginShaderFill(shader);
        graphics.drawQuads(rects, {}, transforms);
        renderer.beginFrame(kWidth, kHeight, 0xFF000000);
        renderer.drawGraphics(graphics, {});
        renderer.endFrame();
        // Blocks until the GPU has finished; without it an iteration could end with drawing still
        // queued.
        glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(quads));
    state.counters["drawCalls"] = renderer.drawCallsLastFrame();
}

}  // namespace

// Wall-clock time, because a thread waiting in `glFinish` may use little CPU time.
BENCHMARK(BM_DrawQuads)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
