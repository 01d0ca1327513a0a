// A camera's draw stack and the reuse lists of its batches are linked through fields scripts can
// write, and the repair of the globals can put back a reuse list's head that was taken since it
// was remembered. Whatever the links then hold, a camera renders and gives back only its own
// batches, each once, a reuse list hands out only what it holds, and the frames after draw as any
// other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../AllClassesBuilt.h"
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
        // The reuse lists' heads are statics: places once a script reached their class.
        buildAllClasses();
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

// A field a batch can be written into by name, of the camera, of a batch of its stack (the
// `batch`th along it) or of the camera class.
struct Link {
    enum class Of { Camera, Batch, Class } of;
    int32_t batch;
    rt::Name field;
    std::string name;
};

TEST_F(DrawStackLinks, WhateverALinkIsSetToEachBatchIsRenderedOnce) {
    const rt::Value cameras = classValue("orb.OrbCamera");
    const auto holderOf = [&](const Link& link) {
        if (link.of == Link::Of::Camera) return rt::Value(camera);
        if (link.of == Link::Of::Class) return cameras;
        rt::Ref<OrbDrawBaseItem> item = camera->_headOfDrawStack;
        for (int32_t i = 0; i < link.batch; ++i) item = item->next;
        return rt::Value(item);
    };
    const size_t fills = frame();
    ASSERT_EQ(fills, size_t(kSprites));

    // Every stored field, found from the reflection, that takes a batch and gives it back.
    std::vector<Link> links;
    const auto linksOf = [&](Link::Of of, int32_t batch, const std::vector<const rt::Member*>& fields) {
        for (const rt::Member* field : fields) {
            const Link link{of, batch, field->name, ""};
            const rt::Value holder = holderOf(link), before = rt::getField(holder, field->name);
            if (!field->hasStorage() || !(before.isNull() || before.as<OrbDrawBaseItem>())) continue;
            try {
                rt::setField(holder, field->name, rt::Value(camera->_headTiles));
            } catch (const rt::Error&) {
                continue;
            }
            if (rt::getField(holder, field->name) == rt::Value(camera->_headTiles))
                links.push_back({of, batch, field->name, (of == Link::Of::Class ? "OrbCamera." : of == Link::Of::Camera ? "camera." : "batch " + std::to_string(batch) + ".") + field->name.str()});
            rt::setField(holder, field->name, before);
        }
    };
    linksOf(Link::Of::Camera, 0, rt::classOf(rt::Value(camera))->instanceFields());
    linksOf(Link::Of::Class, 0, rt::ClassInfo::byName("orb.OrbCamera")->staticFields());
    for (int32_t i = 0; i < kSprites; ++i) linksOf(Link::Of::Batch, i, rt::classOf(holderOf({Link::Of::Batch, i, {}, ""}))->instanceFields());
    ASSERT_GE(links.size(), size_t(4 + 2 * kSprites));

    for (const Link& link : links) {
        for (int32_t value = 0; value < 5; ++value) {
            ASSERT_EQ(frame(), fills) << link.name;
            other->clearDrawStack();
            for (const auto& sprite : sprites) drawOnOther(*sprite);
            const std::pair<const char*, rt::Value> values[] = {
                {"null", rt::Value()},
                {"the stack's first batch", rt::Value(camera->_headOfDrawStack)},
                {"the batch started last", rt::Value(camera->_currentDrawItem)},
                {"another camera's batch", rt::Value(other->_headOfDrawStack)},
                {"the reuse list's head", rt::Value(OrbCamera::_storageTilesHead)},
            };
            const auto& [what, written] = values[value];
            try {
                rt::setField(holderOf(link), link.field, written);
            } catch (const rt::Error&) {
                continue;
            }
            camera->render();
            EXPECT_LE(camera->canvas->graphics()->fills().size(), 2 * fills) << link.name << " set to " << what;
            for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(frame(), fills) << link.name << " set to " << what;
        }
    }
}

// The repair of the globals remembers the reuse list's head, the game takes every item the list
// held, and the repair puts the head back: the list hands out only what it holds.
TEST_F(DrawStackLinks, AReuseListHeadPutBackAfterTheGameTookItIsNotHandedOutAgain) {
    const size_t fills = frame();
    camera->clearDrawStack();
    GlobalsRepair repair;
    repair.remember();
    while (OrbCamera::_storageTilesHead) drawOnOther(*solid(2, 2));
    repair.mend();
    ASSERT_TRUE(OrbCamera::_storageTilesHead);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(frame(), fills);
}

}  // namespace
