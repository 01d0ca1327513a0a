/*
 * Checks how a pointer turns its global screen position into screen, world and camera-view
 * coordinates, and how it tests overlap with objects and groups. Pointers are built by hand, so no
 * input events or steps are involved. Queries work the result out afresh from the camera given, or
 * the main camera if none is, while the pointer's own x, y and screen fields change only on an
 * update. The main camera's scroll and the scale mode are shared, so tests that change them set
 * them back.
 */
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "orb/OrbCamera.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbGroup.h"
#include "orb/input/OrbPointer.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "runtime/Error.h"

namespace {

class OrbPointerTest : public HeadlessGame {
protected:
    // A pointer at the global screen position.
    static rt::Ref<OrbPointer> at(int32_t x, int32_t y) {
        // Writing the global fields directly leaves the cached x, y and screenX untouched, so a
        // test that reads those must call updatePositions() first.
        auto pointer = rt::make<OrbPointer>();
        pointer->_globalScreenX = x;
        pointer->_globalScreenY = y;
        return pointer;
    }
    static std::pair<double, double> xy(const rt::Ref<OrbBasePoint>& p) { return {p->x, p->y}; }
};

TEST_F(OrbPointerTest, PositionsThroughACamera) {
    struct Case {
        double camX, camY, zoom, initialZoom, scrollX, scrollY, margin;
        int32_t globalX, globalY;
        std::pair<double, double> screen, world, view;
    };
    // In the last row zoom 2 halves global (100, 40) to (50, 20). The screen position adds the 320
    // and 180 that a centred zoom cuts from the left and top of 1280 by 720, giving (370, 200);
    // the world adds a scroll of 0. The view adds the margin of 320 on both axes instead, giving
    // (370, 340).
    const Case cases[] = {
        {0, 0, 1, 1, 0, 0, 0, 30, 20, {30, 20}, {30, 20}, {30, 20}},
        {0, 0, 2, 1, 0, 0, 0, 640, 360, {640, 360}, {640, 360}, {320, 180}},  // the centre stays in place
        {0, 0, 2, 1, 0, 0, 0, 0, 0, {320, 180}, {320, 180}, {0, 0}},
        {0, 0, 1, 1, 100, 50, 0, 30, 20, {30, 20}, {130, 70}, {30, 20}},
        {10, 5, 1, 1, 0, 0, 0, 30, 20, {20, 15}, {20, 15}, {20, 15}},
        {0, 0, 2, 1, 0, 0, 320, 100, 40, {370, 200}, {370, 200}, {370, 340}},
    };
    for (const Case& c : cases) {
        auto camera = rt::make<OrbCamera>(c.camX, c.camY, 1280, 720);
        camera->zoom = c.zoom;
        camera->initialZoom = c.initialZoom;
        camera->scroll->set(c.scrollX, c.scrollY);
        // The margin comes from the row and is not worked out from the zoom, so with zoom 2 and
        // margin 0 the view's origin lies at global (0, 0).
        camera->viewMarginX = camera->viewMarginY = c.margin;
        auto pointer = at(c.globalX, c.globalY);
        EXPECT_EQ(xy(pointer->getScreenPosition(camera)), c.screen) << c.globalX;
        EXPECT_EQ(xy(pointer->getWorldPosition(camera)), c.world) << c.globalX;
        EXPECT_EQ(xy(pointer->getPositionInCameraView(camera)), c.view) << c.globalX;
    }
}

TEST_F(OrbPointerTest, CachedPositionsChangeOnlyWhenUpdated) {
    auto pointer = at(30, 20);
    pointer->updatePositions();
    EXPECT_EQ(std::pair(pointer->x, pointer->screenX), std::pair(30, 30));
    OrbG::camera->scroll->set(100.7, 50);
    EXPECT_EQ(pointer->x, 30);
    // The query keeps the fraction, 30 + 100.7 = 130.7, where the cached field after the update is
    // cut to 130.
    EXPECT_EQ(xy(pointer->getWorldPosition()), std::pair(130.7, 70.0));
    pointer->updatePositions();
    EXPECT_EQ(std::pair(pointer->x, pointer->y), std::pair(130, 70));
    EXPECT_EQ(pointer->toString(), "(x: 130 | y: 70)");
    OrbG::camera->scroll->set(0, 0);
}

TEST_F(OrbPointerTest, GlobalPositionIsScaledAndTruncatedTowardZero) {
    OrbG::scaleMode->scale->set(2, 2);
    struct Case {
        double x, y;
        int32_t globalX, globalY;
    };
    // With a scale of 2, 101 becomes 50.5 and then 50, and -3 becomes -1.5 and then -1; rounding
    // down would give -2.
    const Case cases[] = {{101, 51, 50, 25}, {-3, -3, -1, -1}, {5.9, 0, 2, 0}};
    for (const Case& c : cases) {
        auto pointer = rt::make<OrbPointer>();
        pointer->setGlobalScreenPositionUnsafe(c.x, c.y);
        EXPECT_EQ(std::pair(pointer->_globalScreenX, pointer->_globalScreenY), std::pair(c.globalX, c.globalY)) << c.x;
        // The setter refreshes the cached position too, with no call to updatePositions().
        EXPECT_EQ(pointer->screenX, c.globalX);
    }
    OrbG::scaleMode->scale->set(1, 1);
}

TEST_F(OrbPointerTest, QueriesWriteIntoTheGivenPointOrAPooledOne) {
    auto pointer = at(7, 8);
    auto mine = rt::make<OrbBasePoint>();
    EXPECT_EQ(pointer->getScreenPosition(nullptr, mine), mine);
    auto pooled = pointer->getWorldPosition();
    // Both points hold (7, 8), so this compares the objects and not their coordinates.
    EXPECT_NE(pooled, mine);
    EXPECT_EQ(xy(pooled), std::pair(7.0, 8.0));
    EXPECT_FALSE(pooled->_inPool);
    // A pooled point belongs to the caller until it is put back, and must not be read after that.
    pooled->put();
}

TEST_F(OrbPointerTest, OverlapsObjectsAndGroupMembers) {
    auto object = rt::make<OrbObject>(10, 10, 20, 20);
    // The object covers 10 up to but not including 30 on each axis: 29 is over it and 30 is not.
    const std::pair<std::pair<int32_t, int32_t>, bool> edges[] = {
        {{10, 10}, true}, {{29, 29}, true}, {{30, 10}, false}, {{10, 30}, false}, {{9, 15}, false},
    };
    for (const auto& [position, over] : edges)
        EXPECT_EQ(at(position.first, position.second)->overlaps(object.get()), over) << position.first << "," << position.second;

    auto pointer = at(15, 15);
    auto group = rt::make<OrbGroup>();
    EXPECT_FALSE(pointer->overlaps(group.get()));
    group->add(object.get());
    // A member that does not exist is passed over, even though it lies under the pointer.
    object->exists = false;
    EXPECT_FALSE(pointer->overlaps(group.get()));
    object->exists = true;
    auto outer = rt::make<OrbGroup>();
    // The object is now two levels down, so the check has to descend through the inner group.
    outer->add(group.get());
    EXPECT_TRUE(pointer->overlaps(outer.get()));
    EXPECT_THROW(pointer->overlaps(nullptr), rt::Error);
}

}  // namespace
