#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/render/Renderer.h"

// A hidden SDL window with a GL 2.1 compatibility context (SDL_VIDEODRIVER=offscreen under CTest),
// shared by the tests of a suite, and a fresh Renderer per test.
class GlFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 64, kHeight = 64;

    static void SetUpTestSuite() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
    }

    static void TearDownTestSuite() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr, window_ = nullptr;
        SDL_Quit();
    }

    void SetUp() override {
        ASSERT_NE(context_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<platform::Renderer>();
    }
    void TearDown() override { renderer_.reset(); }

    // Straight ARGB of a pixel of the frame just drawn.
    uint32_t pixel(int x, int y) { return renderer_->readFrame()->getPixel32(x, y); }

    inline static SDL_Window* window_ = nullptr;
    inline static SDL_GLContext context_ = nullptr;
    std::unique_ptr<platform::Renderer> renderer_;
};

// Channel-wise comparison of ARGB colours, within `tolerance` per channel.
inline ::testing::AssertionResult colorNear(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "%08X is not near %08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}
