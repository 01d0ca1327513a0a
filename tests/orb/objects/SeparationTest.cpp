/*
 * Checks how two overlapping OrbObjects are pushed apart, which velocities and touching flags they
 * end up with, and when a pair is left alone. Each pair is built as if one movement step had just
 * ended, because the move made in that step decides the direction of the push and how deep an
 * overlap still counts. The tests go from one axis to the overlap limit, then to both axes
 * together, sideways carrying, and flags set without any push. The last one covers the
 * script-facing properties over the collision fields.
 */
#include <gtest/gtest.h>

#include "orb/OrbCollisionDragMode.h"
#include "orb/OrbObject.h"
#include "runtime/ClassInfo.h"

namespace {

using Obj = rt::Ref<OrbObject>;

// An object of 10 x 10 that moved from (fromX, fromY) to (x, y) during this step.
Obj moved(double fromX, double fromY, double x, double y) {
    // The constructor position remains the start of the step and the setters change only the
    // current position. Their difference is the move that separation works from.
    auto o = rt::make<OrbObject>(fromX, fromY, 10, 10);
    o->set_x(x);
    o->set_y(y);
    return o;
}

struct SeparateXCase {
    const char* name;
    bool immovable1, immovable2;
    double elasticity;
    double wantX1, wantX2, wantV1, wantV2;
};

// Object 1 moved 2 px right at 100 px/s into object 2, at rest, and now overlaps it by 4.
TEST(Separation, SeparateXPushesApartAndExchangesVelocities) {
    // The right edge of object 1 is at 16 and object 2 starts at 12, so the overlap is 4. Two
    // movable objects share it, 2 px each (6 to 4, 12 to 14); next to an immovable one, the other
    // takes all 4. Without elasticity equal masses end at the average, 50; with elasticity 1 they
    // swap speeds, or bounce back at -100 from an immovable object.
    const SeparateXCase cases[] = {
        {"both movable", false, false, 0, 4, 14, 50, 50},
        {"both movable, elastic", false, false, 1, 4, 14, 0, 100},
        {"into immovable", false, true, 0, 2, 12, 0, 0},
        {"into immovable, elastic", false, true, 1, 2, 12, -100, 0},
        {"immovable pushed into", true, false, 0, 6, 16, 100, 100},
    };
    for (const auto& c : cases) {
        Obj a = moved(4, 0, 6, 0), b = moved(12, 0, 12, 0);
        a->velocity->x = 100;
        a->immovable = c.immovable1;
        b->immovable = c.immovable2;
        a->elasticity = b->elasticity = c.elasticity;
        EXPECT_TRUE(OrbObject::separateX(a.get(), b.get())) << c.name;
        EXPECT_DOUBLE_EQ(a->x, c.wantX1) << c.name;
        EXPECT_DOUBLE_EQ(b->x, c.wantX2) << c.name;
        EXPECT_DOUBLE_EQ(a->velocity->x, c.wantV1) << c.name;
        EXPECT_DOUBLE_EQ(b->velocity->x, c.wantV2) << c.name;
        EXPECT_EQ(a->touching, OrbObject::RIGHT) << c.name;
        EXPECT_EQ(b->touching, OrbObject::LEFT) << c.name;
    }
}

TEST(Separation, PairsThatAreNotSeparated) {
    struct Case {
        const char* name;
        Obj a, b;
        bool immovable;
        int32_t allow1;
    };
    // Equal moves, or none, give no direction to push in, even where the boxes overlap by 5. The
    // limit row overlaps by 6.5 where only 6 is accepted.
    const Case cases[] = {
        {"both immovable", moved(4, 0, 6, 0), moved(12, 0, 12, 0), true, OrbObject::ANY},
        {"moved the same", moved(0, 0, 5, 0), moved(10, 0, 15, 0), false, OrbObject::ANY},
        {"at rest, overlapping", moved(0, 0, 0, 0), moved(5, 0, 5, 0), false, OrbObject::ANY},
        {"right side not allowed", moved(4, 0, 6, 0), moved(12, 0, 12, 0), false, OrbObject::LEFT},
        {"beyond the limit", moved(0, 0, 2, 0), moved(5.5, 0, 5.5, 0), false, OrbObject::ANY},
        {"apart", moved(0, 0, 2, 0), moved(30, 0, 30, 0), false, OrbObject::ANY},
    };
    for (const auto& c : cases) {
        c.a->immovable = c.b->immovable = c.immovable;
        c.a->allowCollisions = c.allow1;
        const double x1 = c.a->x, x2 = c.b->x;
        EXPECT_FALSE(OrbObject::separateX(c.a.get(), c.b.get())) << c.name;
        EXPECT_EQ(c.a->x, x1) << c.name;
        EXPECT_EQ(c.b->x, x2) << c.name;
        // The flags are joined with a bitwise or, so one comparison covers both objects.
        EXPECT_EQ(c.a->touching | c.b->touching, OrbObject::NONE) << c.name;
    }
}

TEST(Separation, OverlapLimitIsBothMovesPlusTheBias) {
    struct Case {
        double moved2, overlap;
        bool resolved;
    };
    // Object 1 moved 2 px right; object 2 moved 0 or 1 px right.
    for (const Case c : {Case{0, 6, true}, Case{0, 6.5, false}, Case{1, 7, true}, Case{1, 7.5, false}}) {
        // The right edge of object 1 ends at 12, so placing object 2 at 12 minus the overlap gives
        // exactly the wanted depth. The bias is 4: the limit is 2 + 0 + 4 = 6 when object 2 rests
        // and 2 + 1 + 4 = 7 when it moves 1 px.
        Obj a = moved(0, 0, 2, 0);
        Obj b = moved(12 - c.overlap - c.moved2, 0, 12 - c.overlap, 0);
        EXPECT_EQ(OrbObject::computeOverlapX(a.get(), b.get()), c.resolved ? c.overlap : 0) << c.overlap;
        EXPECT_EQ(a->touching, c.resolved ? OrbObject::RIGHT : OrbObject::NONE) << c.overlap;
        // Passing false switches the limit off, so the raw depth comes back even for the rows
        // refused above.
        EXPECT_EQ(OrbObject::computeOverlapX(a.get(), b.get(), false), c.overlap) << c.overlap;
    }
}

TEST(Separation, SeparateCountsEitherAxis) {
    // Falling 2 px onto a box at rest: only the vertical pass separates.
    Obj faller = moved(0, -3, 0, -1), ground = moved(0, 8, 0, 8);
    EXPECT_TRUE(OrbObject::separate(faller.get(), ground.get()));
    // The bottom of the faller is at 9 and the ground starts at 8. The overlap of 1 is split, half
    // a pixel each way.
    EXPECT_DOUBLE_EQ(faller->y, -1.5);
    EXPECT_DOUBLE_EQ(ground->y, 8.5);
    EXPECT_TRUE(faller->isTouching(OrbObject::FLOOR));
    EXPECT_TRUE(ground->isTouching(OrbObject::CEILING));
    EXPECT_FALSE(faller->isTouching(OrbObject::WALL));
}

TEST(Separation, PlatformsCarryWhatLandsOnThem) {
    struct Case {
        const char* name;
        int32_t dragMode;
        bool immovable, moves, active;
        double mass;
        double wantShift;
    };
    // A carried rider shifts by the platform's own 3 px. Mass 100 does not help under
    // DRAG_IF_IMMOVABLE, and DRAG_IF_HEAVIER needs a strictly greater mass than the rider's, so
    // equal masses do not carry.
    const Case cases[] = {
        {"immovable platform", OrbCollisionDragMode::DRAG_IF_IMMOVABLE, true, true, true, 1, 3},
        {"movable platform", OrbCollisionDragMode::DRAG_IF_IMMOVABLE, false, true, true, 100, 0},
        {"heavier platform", OrbCollisionDragMode::DRAG_IF_HEAVIER, false, true, true, 2, 3},
        {"as heavy", OrbCollisionDragMode::DRAG_IF_HEAVIER, false, true, true, 1, 0},
        {"always", OrbCollisionDragMode::DRAG_ALWAYS, false, true, true, 1, 3},
        {"never", OrbCollisionDragMode::DRAG_NEVER, true, true, true, 1, 0},
        {"platform does not move", OrbCollisionDragMode::DRAG_ALWAYS, true, false, true, 1, 0},
        {"platform not active", OrbCollisionDragMode::DRAG_ALWAYS, true, true, false, 1, 0},
    };
    for (const auto& c : cases) {
        Obj rider = moved(5, -12, 5, -9);  // came down 3 px, 1 px into the platform
        Obj platform = moved(0, 0, 3, 0);  // moved 3 px right
        rider->collisionXDrag = c.dragMode;
        platform->immovable = c.immovable;
        platform->moves = c.moves;
        platform->active = c.active;
        platform->mass = c.mass;
        // The vertical push happens in every row; the drag mode decides only the sideways shift.
        EXPECT_TRUE(OrbObject::separateY(rider.get(), platform.get())) << c.name;
        EXPECT_DOUBLE_EQ(rider->x, 5 + c.wantShift) << c.name;
    }
}

TEST(Separation, TouchingFlagsOnlyAndJustTouched) {
    // Now a spans 30 to 40, wholly below b at 12 to 22. It still counts as a hit because the path
    // covered in the step is tested: the depth is 40 - 12 = 28, less than the 30 px moved.
    Obj a = moved(0, 0, 0, 30), b = moved(0, 12, 0, 12);  // a fell deep into b
    a->velocity->y = 50;
    EXPECT_TRUE(OrbObject::updateTouchingFlags(a.get(), b.get()));
    EXPECT_EQ(a->y, 30);
    EXPECT_EQ(a->velocity->y, 50);
    EXPECT_TRUE(a->justTouched(OrbObject::FLOOR));
    // An update turns the current flags into those of the previous step. That is why the contact
    // set by hand below is touching but no longer new.
    a->update(0);
    EXPECT_FALSE(a->justTouched(OrbObject::FLOOR));
    a->touching = OrbObject::DOWN;
    EXPECT_TRUE(a->isTouching(OrbObject::ANY));
    EXPECT_FALSE(a->justTouched(OrbObject::FLOOR));
}

TEST(Separation, SolidAndCollisonXDragProperties) {
    auto o = rt::make<OrbObject>();
    EXPECT_TRUE(o->get_solid());
    EXPECT_TRUE(o->get_collisonXDrag());
    const rt::Value v(o);
    rt::setProperty(v, "solid", false);
    EXPECT_EQ(o->allowCollisions, OrbObject::NONE);
    EXPECT_FALSE(rt::getProperty(v, "solid").toBool());
    // The property and the field behind it differ by one letter. Writing true stores mode 2; the
    // getter answers false for modes 0, 1 and 3.
    rt::setProperty(v, "collisonXDrag", true);
    EXPECT_EQ(o->collisionXDrag, 2);
    for (int32_t mode : {0, 1, 3}) {
        o->collisionXDrag = mode;
        EXPECT_FALSE(o->get_collisonXDrag()) << mode;
    }
    rt::setProperty(v, "collisonXDrag", false);
    EXPECT_EQ(o->collisionXDrag, 0);
}

}  // namespace
