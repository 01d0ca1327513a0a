#pragma once

// Text sprites in tile rendering, read back from their own bitmaps on the CPU; the graphics
// cache is emptied after each test.

#include <gtest/gtest.h>

#include <cstdint>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/text/OrbText.h"

class TextFixture : public ::testing::Test {
protected:
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
    }
    void TearDown() override { OrbG::bitmap->reset(); }

    // The text's bitmap after a rebuild.
    static platform::BitmapData& bitmapOf(OrbText& text) {
        text.regenGraphic();
        return *text.graphic->bitmap;
    }

    struct Box {
        int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive
        bool empty() const { return right < 0; }
    };
    // The box of the pixels whose colour (alpha ignored) and alpha match.
    template <class Pred>
    static Box boxOf(const platform::BitmapData& b, Pred pred) {
        Box box;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (pred(b.getPixel32(x, y))) {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                }
        return box;
    }
    static bool opaqueRgb(uint32_t argb, uint32_t rgb) { return argb >> 24 == 0xFF && (argb & 0xFFFFFF) == rgb; }
};
