// A camera's draw stack and the reuse lists of its batches are linked through fields scripts can
// write, and the repair of the globals can put back a reuse list's head that was taken since it
// was remembered. Whatever the links then hold, a camera renders and gives back only its own
// batches, each once, a reuse list hands out only what it holds, and the frames after draw as any
// other.
#include <gtest/gtest.h>

#include <functional>

#include "../sprite/SpriteFixture.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "orb/system/GlobalsRepair.h"
#include "runtime/ClassInfo.h"

namespace {

constexpr int32_t kSprites = 4;

class DrawStackLinks : public SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        for (int32_t i = 0; i < kSprites; ++i) sprites.push_back(solid(4, 4, 0xFF000000 | (0x40u << (i % 3 * 8))));
        other = rt::make<OrbCamera>(0, 0, 64, 48);
    }
    void TearDown() override {
        other->clearDrawStack();
        SpriteFixture::TearDown();
    }

    // One frame: the stack cleared, the sprites drawn (each its own graphic, so its own batch),
    // the stack rendered; how many fills the canvas was given.
    size_t frame() {
        camera->clearDrawStack();
        camera->canvas->graphics()->clear();
        for (const auto& sprite : sprites) sprite->draw();
        camera->render();
        return camera->canvas->graphics()->fills().size();
    }
    // Draws the sprite on the other camera only.
    void drawOnOther(OrbSprite& sprite) {
        const rt::Ref<rt::Array> before = sprite._cameras;
        sprite.set_cameras(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(other)}));
        sprite.draw();
        sprite.set_cameras(before);
    }
    static rt::Value classValue(const char* name) { return rt::Value(rt::Ref<rt::ClassInfo>(rt::ClassInfo::byName(name))); }

    std::vector<rt::Ref<OrbSprite>> sprites;
    rt::Ref<OrbCamera> other;
};

TEST_F(DrawStackLinks, WhateverTheLinksHoldEachBatchIsRenderedOnce) {
    const rt::Value cameras = classValue("orb.OrbCamera");
    struct Case {
        const char* name;
        // Run after a frame, before the next.
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"the last batch linked back to the first",
         [&] { rt::setField(rt::Value(camera->_currentDrawItem), "next", rt::Value(camera->_headOfDrawStack)); }},
        {"a batch linked to itself by kind",
         [&] { rt::setField(rt::Value(camera->_headTiles), "nextTyped", rt::Value(camera->_headTiles)); }},
        {"the stack's head set to another camera's batch",
         [&] {
             for (const auto& sprite : sprites) drawOnOther(*sprite);
             rt::setField(rt::Value(camera), "_headOfDrawStack", rt::Value(other->_headOfDrawStack));
         }},
        {"the batch started last set to another camera's",
         [&] {
             for (const auto& sprite : sprites) drawOnOther(*sprite);
             rt::setField(rt::Value(camera), "_currentDrawItem", rt::Value(other->_currentDrawItem));
         }},
        {"the quad batches' head emptied, the batch started last kept",
         [&] { rt::setField(rt::Value(camera), "_headTiles", rt::Value()); }},
        {"the reuse list's head set to a batch in use",
         [&] { rt::setField(cameras, "_storageTilesHead", rt::Value(camera->_headTiles)); }},
        {"the reuse list closed into a ring",
         [&] {
             camera->clearDrawStack();
             rt::setField(rt::Value(OrbCamera::_storageTilesHead), "nextTyped", rt::Value(OrbCamera::_storageTilesHead));
             for (const auto& sprite : sprites) sprite->draw();
         }},
        {"the reuse list's head, remembered, put back by the repair after the game took it",
         [&] {
             camera->clearDrawStack();
             GlobalsRepair repair;
             repair.remember();
             // Drawn until the list is empty: the game took every item it held.
             while (OrbCamera::_storageTilesHead) drawOnOther(*solid(2, 2));
             repair.mend();
             for (const auto& sprite : sprites) sprite->draw();
         }},
    };
    const size_t fills = frame();
    ASSERT_EQ(fills, size_t(kSprites));
    for (const Case& c : cases) {
        c.damage();
        camera->render();
        EXPECT_LE(camera->canvas->graphics()->fills().size(), 2 * fills + kSprites) << c.name;
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(frame(), fills) << c.name;
        other->clearDrawStack();
    }
}

}  // namespace
