// Textured, rotated, tinted sprites through a state and the default camera of a 1280×720 game,
// against a plain hand-written renderer drawing the same picture on the same window: one
// streaming buffer of 20-byte vertices (position, texture coordinate, colour as four bytes), a
// static index buffer and one draw call. Each iteration times one frame of each, alternately
// (the engine's whole application frame, the raw program's clear, vertex build, upload, draw and
// swap), both waited for with glFinish. `engineMs` and `rawMs` are the medians, `ratio` the
// engine's frames per second over the raw program's; `engineAllocations` the allocations of an
// engine frame, on average.
#include "AllocationCounter.h"
#include "HeadlessGame.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/input/mouse/OrbMouse.h"
#include "platform/display/BitmapData.h"
#include "platform/render/OpenGL.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr uint32_t kTints[] = {0xFF8080, 0x80FF80, 0x8080FF, 0xFFC040};

// Where and how sprite `i` of `size` pixels is drawn, alike in both renderers.
struct Placement {
    double x, y, angle;
    uint32_t tint;
};

Placement placementOf(int i, int size) {
    return {double((i * 37) % (kWidth - size)), double((i * 53) % (kHeight - size)), double((i * 13) % 360),
            kTints[i % 4]};
}

// An opaque checker of four colours, so that sampling shows.
rt::Ref<platform::BitmapData> makePattern(int size) {
    auto bitmap = rt::make<platform::BitmapData>(size, size, true, 0);
    const uint32_t colours[] = {0xFFE0E0E0, 0xFF4080C0, 0xFFC06040, 0xFF60C060};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) bitmap->setPixel32(x, y, colours[((x * 4 / size) + (y * 4 / size) * 2) % 4]);
    return bitmap;
}

const char* kRawVertex = R"(#version 120
attribute vec2 position;
attribute vec2 texCoord;
attribute vec4 colour;
uniform mat4 projection;
varying vec2 vTexCoord;
varying vec4 vColour;
void main(void)
{
	vTexCoord = texCoord;
	vColour = colour;
	gl_Position = projection * vec4(position, 0.0, 1.0);
})";
const char* kRawFragment = R"(#version 120
uniform sampler2D image;
varying vec2 vTexCoord;
varying vec4 vColour;
void main(void)
{
	gl_FragColor = texture2D(image, vTexCoord) * vColour;
})";

// The hand-written renderer: its own program, texture and buffers on the current context.
class RawRenderer {
public:
    RawRenderer(const platform::BitmapData& pattern, int count, int size) : size_(size) {
        program_ = glCreateProgram();
        attach(GL_VERTEX_SHADER, kRawVertex);
        attach(GL_FRAGMENT_SHADER, kRawFragment);
        glLinkProgram(program_);
        position_ = glGetAttribLocation(program_, "position");
        texCoord_ = glGetAttribLocation(program_, "texCoord");
        colour_ = glGetAttribLocation(program_, "colour");

        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pattern.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        for (int i = 0; i < count; ++i) sprites_.push_back(placementOf(i, size));
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < uint32_t(count); ++q)
            for (uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(q * 4 + corner);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        vertices_.reserve(size_t(count) * 4);
    }
    ~RawRenderer() {
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        glDeleteTextures(1, &texture_);
        glDeleteProgram(program_);
    }

    void frame(SDL_Window* window) {
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!sprites_.empty()) draw();
        SDL_GL_SwapWindow(window);
        glFinish();
    }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    static_assert(sizeof(Vertex) == 20);

    void attach(GLenum kind, const char* source) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program_, shader);
        glDeleteShader(shader);
    }

    void draw() {
        vertices_.clear();
        const double half = size_ * 0.5;
        for (const Placement& s : sprites_) {
            const double radians = s.angle * std::numbers::pi / 180;
            const double c = std::cos(radians), n = std::sin(radians);
            const uint8_t r = uint8_t(s.tint >> 16), g = uint8_t(s.tint >> 8), b = uint8_t(s.tint);
            const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& corner : corners) {
                const double lx = corner[0] * size_ - half, ly = corner[1] * size_ - half;
                vertices_.push_back({float(c * lx - n * ly + s.x + half), float(n * lx + c * ly + s.y + half),
                                     float(corner[0]), float(corner[1]), r, g, b, 255});
            }
        }
        const float projection[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        glUseProgram(program_);
        glUniformMatrix4fv(glGetUniformLocation(program_, "projection"), 1, GL_FALSE, projection);
        glUniform1i(glGetUniformLocation(program_, "image"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(GLuint(position_));
        glEnableVertexAttribArray(GLuint(texCoord_));
        glEnableVertexAttribArray(GLuint(colour_));
        glVertexAttribPointer(GLuint(position_), 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(GLuint(texCoord_), 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
        glVertexAttribPointer(GLuint(colour_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
        glDrawElements(GL_TRIANGLES, GLsizei(sprites_.size() * 6), GL_UNSIGNED_INT, nullptr);
        // The engine's renderer keeps its own record of enabled arrays and bindings.
        glDisableVertexAttribArray(GLuint(position_));
        glDisableVertexAttribArray(GLuint(texCoord_));
        glDisableVertexAttribArray(GLuint(colour_));
        glUseProgram(0);
    }

    int size_;
    GLuint program_ = 0, texture_ = 0, vbo_ = 0, ibo_ = 0;
    GLint position_ = -1, texCoord_ = -1, colour_ = -1;
    std::vector<Placement> sprites_;
    std::vector<Vertex> vertices_;
};

// The frame just presented, as RGBA bytes.
std::vector<uint32_t> presentedFrame() {
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

template <class F>
double timedMs(F&& frame) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// state.range(0) sprites of state.range(1) pixels; 0 sprites is the empty frame.
void BM_SpritesVsRaw(benchmark::State& state) {
    // Both renderers share this process's heap, and Mesa's software renderer allocates and frees
    // its scene memory every frame. With glibc's default trimming, what one frame frees goes back
    // to the system and the next frame to need it pays the page faults: the raw program's times
    // moved by up to 20 % with how the engine's frames before them had used the heap. The heap
    // keeps its memory instead, so each renderer's times are its own.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const int count = int(state.range(0)), size = int(state.range(1));
    bench::HeadlessGame engine(kWidth, kHeight);
    // The raw program draws the sprites alone, so the engine's mouse cursor is hidden: both
    // frames are then the same picture.
    OrbG::mouse->set_visible(false);
    const auto pattern = makePattern(size);
    for (int i = 0; i < count; ++i) {
        const Placement p = placementOf(i, size);
        auto sprite = rt::make<OrbSprite>(p.x, p.y);
        sprite->loadGraphic(rt::Value(pattern));
        sprite->set_angle(p.angle);
        sprite->set_color(p.tint);
        engine.state().add(sprite.get());
    }
    RawRenderer raw(*pattern, count, size);
    // Mesa compiles its shader variants over the first frames.
    for (int i = 0; i < 5; ++i) {
        engine.frame();
        glFinish();
        raw.frame(engine.app->window());
    }
    // Both draw the same picture, byte for byte.
    engine.frame();
    glFinish();
    const std::vector<uint32_t> enginePicture = presentedFrame();
    raw.frame(engine.app->window());
    if (presentedFrame() != enginePicture) {
        state.SkipWithError("the engine's and the raw program's pictures differ");
        return;
    }
    std::vector<double> engineMs, rawMs;
    engineMs.reserve(size_t(state.max_iterations));
    rawMs.reserve(size_t(state.max_iterations));
    size_t engineAllocations = 0;
    for (auto _ : state) {
        const size_t before = bench::allocations;
        const double e = timedMs([&] {
            engine.frame();
            glFinish();
        });
        engineAllocations += bench::allocations - before;
        rawMs.push_back(timedMs([&] { raw.frame(engine.app->window()); }));
        engineMs.push_back(e);
        state.SetIterationTime(e / 1000);
    }
    state.counters["engineMs"] = median(engineMs);
    state.counters["rawMs"] = median(rawMs);
    state.counters["ratio"] = median(rawMs) / median(engineMs);
    state.counters["engineAllocations"] = double(engineAllocations) / double(std::max<size_t>(1, engineMs.size()));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpritesVsRaw)
    ->ArgNames({"sprites", "px"})
    ->Args({0, 16})
    ->Args({1000, 16})
    ->Args({1000, 64})
    ->Args({10000, 16})
    ->Args({10000, 64})
    ->Args({50000, 16})
    ->Args({50000, 64})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
