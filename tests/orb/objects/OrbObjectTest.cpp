/*
 * Exercises the life of a basic object: construction, one step of motion, damage, reset,
 * destruction and access by name. Most tests build an object, set its public fields, make one call
 * and read the fields back. A step through update first records the position in last, then
 * integrates velocity into x, y and angle, and moves the touching flags on to wasTouching. Vector
 * and rectangle fields come from shared pools, so destroy has to hand them back as well as clear
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/OrbObject.h"
#include "orb/util/OrbAxes.h"
#include "runtime/ClassInfo.h"

namespace {

using rt::Value;

TEST(OrbObject, NewObjectDefaults) {
    auto o = rt::make<OrbObject>();
    EXPECT_EQ(o->orbType, 1);
    EXPECT_EQ(o->x, 0);
    EXPECT_EQ(o->get_width(), 0);
    EXPECT_TRUE(o->moves);
    EXPECT_EQ(o->health, 1);
    EXPECT_EQ(o->mass, 1);
    EXPECT_EQ(o->maxVelocity->x, 10000);
    EXPECT_EQ(o->maxVelocity->y, 10000);
    EXPECT_EQ(o->scrollFactor->x, 1);
    EXPECT_EQ(o->scrollFactor->y, 1);
    EXPECT_EQ(o->allowCollisions, OrbObject::ANY);
    EXPECT_EQ(o->collisionXDrag, 2);
    EXPECT_EQ(o->collisionYDrag, 0);
    EXPECT_FALSE(o->pixelPerfectRender.has_value());
    // Compared with the static default and not with a literal, since that default can be changed
    // for the whole program.
    EXPECT_EQ(o->pixelPerfectPosition, OrbObject::defaultPixelPerfectPosition);
    EXPECT_EQ(o->toString(), "(x: 0 | y: 0 | w: 0 | h: 0 | visible: true | velocity: (x: 0 | y: 0))");
}

TEST(OrbObject, ConstructionRecordsTheBoxAsLast) {
    auto o = rt::make<OrbObject>(10, 20, 32, 32);
    // last is where the step's movement starts. Left at 0, a new object at (10, 20) would count as
    // swept from the world's corner and could hit things on the way.
    EXPECT_EQ(o->last->x, 10);
    EXPECT_EQ(o->last->y, 20);
    EXPECT_EQ(o->toString(), "(x: 10 | y: 20 | w: 32 | h: 32 | visible: true | velocity: (x: 0 | y: 0))");
}

// A subclass whose overrides see the constructor's writes.
struct Recording : OrbObject {
    std::vector<std::string> calls;
    // The NoInit base constructor leaves the setup to construct, called here in the body. By then
    // calls exists and virtual calls reach the overrides; from within the base constructor they
    // would run OrbObject's own versions.
    Recording() : OrbObject(rt::NoInit{}) { construct(1, 2, 3, 4); }
    double set_x(double v) override { return calls.push_back("x"), OrbObject::set_x(v); }
    double set_width(double v) override { return calls.push_back("width"), OrbObject::set_width(v); }
    void initVars() override {
        calls.push_back("initVars");
        OrbObject::initVars();
    }
};

TEST(OrbObject, SubclassOverridesRunDuringConstruction) {
    auto r = rt::make<Recording>();
    // y and height are written too but have no recording override, so they leave no entry; the
    // height is checked by value below.
    EXPECT_EQ(r->calls, (std::vector<std::string>{"x", "width", "initVars"}));
    EXPECT_EQ(r->height, 4);
    EXPECT_TRUE(r->velocity);
}

struct MotionCase {
    const char* name;
    double velocity, acceleration, drag, maxVelocity, elapsed;
    double wantVelocity, wantMove;
};

// The distance is the mean of the old and new velocity times the elapsed time. With drag 50 for
// one second, 100 falls to 50, so the object moves 75. The limit applies before the mean is taken:
// from rest to a limit of 60 gives 30.
TEST(OrbObject, MotionAlongXUsesTheMeanVelocity) {
    const MotionCase cases[] = {
        {"velocity only", 100, 0, 0, 10000, 0.5, 100, 50},
        {"acceleration from rest", 0, 100, 0, 10000, 1, 100, 50},
        {"drag", 100, 0, 50, 10000, 1, 50, 75},
        {"limited", 0, 100, 0, 60, 1, 60, 30},
        {"no limit", 0, 20000, 0, 0, 1, 20000, 10000},
        {"drag stops at zero", -10, 0, 50, 10000, 1, 0, -5},
    };
    for (const auto& c : cases) {
        auto o = rt::make<OrbObject>(5, 0);
        o->velocity->x = c.velocity;
        o->acceleration->x = c.acceleration;
        o->drag->x = c.drag;
        // A limit of 0 switches limiting off; the default of 10000 would cut the 20000 row in
        // half.
        o->maxVelocity->x = c.maxVelocity;
        o->update(c.elapsed);
        EXPECT_DOUBLE_EQ(o->velocity->x, c.wantVelocity) << c.name;
        EXPECT_DOUBLE_EQ(o->x - 5, c.wantMove) << c.name;
        EXPECT_EQ(o->y, 0) << c.name;
        EXPECT_EQ(o->last->x, 5) << c.name;
    }
}

TEST(OrbObject, AngularMotionAndTheYAxis) {
    auto o = rt::make<OrbObject>();
    o->angularAcceleration = 90;
    // Lifts the limit so that the spin can reach 90 * 2 = 180 degrees a second. The mean of 90
    // over two seconds then turns the object by 180 degrees.
    o->maxAngular = 0;
    o->acceleration->y = 10;
    o->update(2);
    EXPECT_DOUBLE_EQ(o->angularVelocity, 180);
    EXPECT_DOUBLE_EQ(o->angle, 180);
    EXPECT_DOUBLE_EQ(o->velocity->y, 20);
    EXPECT_DOUBLE_EQ(o->y, 20);
}

TEST(OrbObject, WithoutMovesOnlyLastAndTouchingFollow) {
    auto o = rt::make<OrbObject>();
    o->velocity->x = 100;
    o->set_moves(false);
    o->touching = OrbObject::FLOOR;
    // Moving by hand still works with moves off, and last has to catch up, or the next step would
    // see this shift as movement.
    o->set_x(7);
    o->update(1);
    EXPECT_EQ(o->x, 7);
    EXPECT_EQ(o->last->x, 7);
    EXPECT_EQ(o->wasTouching, OrbObject::FLOOR);
    EXPECT_EQ(o->touching, OrbObject::NONE);
}

TEST(OrbObject, HurtKillsAtZeroHealth) {
    auto o = rt::make<OrbObject>();
    o->hurt(0.5);
    EXPECT_TRUE(o->alive);
    // Health starts at 1, so this second half brings it to exactly 0, which already kills; it need
    // not go below.
    o->hurt(0.5);
    EXPECT_FALSE(o->alive || o->exists);
    auto p = rt::make<OrbObject>();
    p->hurt(1);
    EXPECT_FALSE(p->alive);
}

TEST(OrbObject, ResetRevivesAtTheNewPositionAtRest) {
    auto o = rt::make<OrbObject>();
    o->velocity->set(3, 4);
    o->acceleration->x = 9;
    o->touching = o->wasTouching = OrbObject::ANY;
    o->kill();
    o->reset(30, 40);
    EXPECT_TRUE(o->alive && o->exists);
    EXPECT_EQ(o->velocity->x, 0);
    EXPECT_EQ(o->velocity->y, 0);
    // reset stops the velocity but keeps the acceleration, so a revived object speeds up again on
    // its next step unless the caller clears it.
    EXPECT_EQ(o->acceleration->x, 9);
    EXPECT_EQ(o->touching | o->wasTouching, OrbObject::NONE);
    EXPECT_EQ(o->last->x, 30);
    EXPECT_EQ(o->last->y, 40);
}

TEST(OrbObject, DestroyGivesThePooledValuesBack) {
    auto o = rt::make<OrbObject>();
    // These extra references keep the values reachable after destroy has emptied the object's
    // fields.
    rt::Ref<OrbBasePoint> v = o->velocity;
    rt::Ref<OrbRect> r = o->_rect;
    o->destroy();
    EXPECT_FALSE(o->exists);
    EXPECT_TRUE(v->_inPool);
    EXPECT_TRUE(r->_inPool);
    for (const auto* p : {&o->velocity, &o->acceleration, &o->drag, &o->last, &o->_point}) EXPECT_FALSE(*p);
    EXPECT_FALSE(o->maxVelocity);
    EXPECT_FALSE(o->scrollFactor);
    EXPECT_FALSE(o->_rect);
}

TEST(OrbObject, ScreenCenterAndBounds) {
    auto o = rt::make<OrbObject>(3, 4, 10, 20);
    EXPECT_EQ(o->screenCenter(OrbAxes::NONE), o.get());
    EXPECT_EQ(o->x, 3);
    EXPECT_EQ(o->y, 4);
    rt::Ref<OrbRect> hit = o->getHitbox();
    EXPECT_EQ(hit->toString(), "(x: 3 | y: 4 | w: 10 | h: 20)");
    EXPECT_EQ(o->getMidpoint()->toString(), "(x: 8 | y: 14)");
    o->set_angle(90);
    EXPECT_EQ(o->getRotatedBounds(hit).get(), hit.get());
    // The box turns about its top-left corner (3, 4). At 90 degrees its height of 20 extends to
    // the left, giving x = 3 - 20 = -17, and its width of 10 extends downwards.
    EXPECT_EQ(hit->toString(), "(x: -17 | y: 4 | w: 20 | h: 10)");
}

TEST(OrbObject, ByName) {
    const rt::ClassInfo* info = rt::ClassInfo::byName("orb.OrbObject");
    ASSERT_NE(info, nullptr);
    // A null argument and a left-out trailing one both take the constructor's default, so y is 0
    // here.
    const Value o = info->construct(std::vector<Value>{1, Value(), 3});
    EXPECT_EQ(rt::getField(o, "x").toFloat(), 1);
    EXPECT_EQ(rt::getField(o, "y").toFloat(), 0);
    EXPECT_EQ(rt::getField(o, "width").toFloat(), 3);
    const std::vector<std::string> own = {
        "x", "y", "width", "height", "pixelPerfectRender", "pixelPerfectPosition", "angle", "moves", "immovable",
        "scrollFactor", "velocity", "acceleration", "drag", "maxVelocity", "last", "mass", "elasticity",
        "angularVelocity", "angularAcceleration", "angularDrag", "maxAngular", "health", "touching", "wasTouching",
        "allowCollisions", "collisionXDrag", "collisionYDrag", "path", "_point", "_rect"};
    const std::vector<std::string> names = rt::fieldNames(o);
    // Must stop the test on failure, because the range below would otherwise run past the end of
    // names. Further names may follow the listed ones, whose order counts.
    ASSERT_GE(names.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(own.size())), own);

    // createEmpty skips the constructor's setup, so the reference fields are still null.
    const Value empty = info->createEmpty();
    EXPECT_TRUE(rt::getField(empty, "velocity").isNull());
    EXPECT_TRUE(rt::getField(empty, "_rect").isNull());
    EXPECT_TRUE(rt::getField(empty, "pixelPerfectRender").isNull());

    const Value cls(info);
    EXPECT_EQ(rt::getField(cls, "SEPARATE_BIAS").toFloat(), 4);
    EXPECT_TRUE(rt::getField(cls, "defaultMoves").toBool());
}

}  // namespace
