/*
 * Checks how a change made on a sprite group reaches its members: as a difference (position,
 * angle), as a factor or a plain value (alpha), as a plain value (flags, colour, blend), as a
 * converted rectangle, as copied point coordinates or as a shared camera list. Most tests are
 * tables of a setter and a check, run on a group and members from the common fixture. The last two
 * tests drive the same member walks by name through the runtime's dynamic calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/math/OrbCallbackPoint.h"
#include "runtime/Function.h"

namespace {

using Group = OrbTypedSpriteGroup;

// A sprite that counts the writes of its position and angle.
class CountingSprite : public OrbSprite {
public:
    using OrbSprite::OrbSprite;
    // Counts calls of the three setters below, whether or not the value changes, so an unchanged
    // total proves that the group did not walk its members. Direct writes to the fields are not
    // counted.
    int writes = 0;
    double set_x(double v) override { return ++writes, OrbSprite::set_x(v); }
    double set_y(double v) override { return ++writes, OrbSprite::set_y(v); }
    double set_angle(double v) override { return ++writes, OrbSprite::set_angle(v); }
};

struct PropagationFixture : ::testing::Test {
    rt::Ref<Group> group = rt::make<Group>();
    std::vector<rt::Ref<CountingSprite>> members;

    // Members at the given x (y = x / 10), added to the group at (0, 0).
    void addMembers(std::initializer_list<double> xs) {
        // The group must still be at (0, 0) for the members to keep these coordinates, because
        // adding shifts a sprite by the group's position.
        for (double x : xs) {
            members.push_back(rt::make<CountingSprite>(x, x / 10));
            group->add(members.back().get());
        }
    }
    // The sum covers the adding as well, so a test has to take the total before the step it
    // measures and compare afterwards.
    int writes() const {
        int n = 0;
        for (const auto& m : members) n += m->writes;
        return n;
    }
};

TEST_F(PropagationFixture, PositionAndAngleTravelAsDifferences) {
    struct Case {
        const char* name;
        double (*get)(OrbObject&);
        double (*set)(OrbObject&, double);
    };
    // The y row reads times 10 and writes divided by 10. With y = x / 10 all three rows then share
    // the same numbers: y goes from 0.5 to 1.5 and reads as 5 and 15.
    const Case cases[] = {
        {"x", [](OrbObject& o) { return o.x; }, [](OrbObject& o, double v) { return o.set_x(v); }},
        {"y", [](OrbObject& o) { return o.y * 10; }, [](OrbObject& o, double v) { return o.set_y(v / 10); }},
        {"angle", [](OrbObject& o) { return o.angle; }, [](OrbObject& o, double v) { return o.set_angle(v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh group and fresh members keep the shift of one row out of the next, so 5 and 15
        // are the starting values again.
        group = rt::make<Group>();
        members.clear();
        addMembers({5, 15});
        // Adding does not supply the angles the third row needs, so they are set here to the x
        // values 5 and 15.
        for (auto& m : members) m->set_angle(m->x);
        // The group goes from 0 to 10 and the members receive the difference: 5 becomes 15 and 15
        // becomes 25. Had they been given the value itself, both would read 10.
        c.set(*group, c.get(*group) + 10);
        EXPECT_DOUBLE_EQ(c.get(*members[0]), 15);
        EXPECT_DOUBLE_EQ(c.get(*members[1]), 25);
        const int before = writes();
        c.set(*group, c.get(*group));  // the value already held: no walk
        EXPECT_EQ(writes(), before);
    }
}

TEST_F(PropagationFixture, PositionOfAGroupThatDoesNotExistStaysItsOwn) {
    addMembers({5, 15});
    // This also sets the members to not existing, which is why the last line of the test checks
    // that the flag came back.
    group->set_exists(false);
    group->set_x(10);
    EXPECT_EQ(group->x, 10);
    EXPECT_EQ(members[0]->x, 5);
    // Existing again does not make up for the missed move: the group stays at 10 and the members
    // at 5 and 15, so their offsets from the group have changed for good.
    group->set_exists(true);
    EXPECT_EQ(members[0]->x, 5);
    EXPECT_EQ(members[1]->x, 15);
    EXPECT_TRUE(members[0]->exists);
}

TEST_F(PropagationFixture, AlphaScalesOrIsGivenDirectly) {
    struct Case {
        bool direct;
        double from, to;
        std::vector<double> before, after;
        double stored;
    };
    // Without direct alpha the factor is the new value over the old one, after limiting the new
    // value to 0..1. From 0.5 to 2 the value becomes 1 and the factor 2, so 0.2 ends at 0.4; an
    // unlimited factor of 4 would give 0.8. Direct alpha ignores what the members held.
    const Case cases[] = {
        {false, 1, 0.5, {1, 0.8}, {0.5, 0.4}, 0.5},
        {false, 0.5, 0, {0.5, 0.4}, {0, 0}, 0},
        {false, 0, 0.7, {0, 0.3}, {0.7, 0.7}, 0.7},       // a group at 0 cannot scale
        {false, 0.5, 1, {0.3, 0.6, 0}, {0.6, 1, 0.5}, 1},  // factor 2: capped, and 1 / 2 for 0
        {false, 1, -1, {0.8}, {0}, 0},
        {false, 0.5, 2, {0.2}, {0.4}, 1},
        {true, 1, 0.5, {0.8, 0.2}, {0.5, 0.5}, 0.5},
        {true, 0.5, 0.9, {0.1}, {0.9}, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.direct ? "direct " : "") << c.from << " -> " << c.to);
        group = rt::make<Group>();
        group->directAlpha = c.direct;
        std::vector<rt::Ref<OrbSprite>> sprites;
        for (double a : c.before) {
            sprites.push_back(group->add(rt::make<OrbSprite>().get()));
            // Comes after the add, which multiplies a sprite's alpha by the group's, so the member
            // starts the case with exactly this value.
            sprites.back()->set_alpha(a);
        }
        // Writes the field, not the setter: set_alpha would already rescale the members prepared
        // above.
        group->alpha = c.from;
        EXPECT_DOUBLE_EQ(group->set_alpha(c.to), c.stored);
        EXPECT_DOUBLE_EQ(group->alpha, c.stored);
        for (size_t i = 0; i < sprites.size(); ++i) EXPECT_DOUBLE_EQ(sprites[i]->alpha, c.after[i]) << "member " << i;
    }
}

TEST_F(PropagationFixture, FlagsAndValuesReachEveryMember) {
    const auto camera = rt::make<OrbCamera>();
    struct Case {
        const char* name;
        std::function<void(Group&)> change;
        std::function<bool(OrbSprite&)> took;
        // True for changes that reach the members even when the group itself does not exist. The
        // camera, alive and exists rows have it; the other rows are held back.
        bool passesWhileGone;
    };
    const Case cases[] = {
        {"visible", [](Group& g) { g.set_visible(false); }, [](OrbSprite& m) { return !m.visible; }, false},
        {"active", [](Group& g) { g.set_active(false); }, [](OrbSprite& m) { return !m.active; }, false},
        {"moves", [](Group& g) { g.set_moves(false); }, [](OrbSprite& m) { return !m.moves; }, false},
        {"immovable", [](Group& g) { g.set_immovable(true); }, [](OrbSprite& m) { return m.immovable; }, false},
        {"solid", [](Group& g) { g.set_solid(false); }, [](OrbSprite& m) { return m.allowCollisions == 0; }, false},
        {"flipX", [](Group& g) { g.set_flipX(true); }, [](OrbSprite& m) { return m.flipX; }, false},
        {"flipY", [](Group& g) { g.set_flipY(true); }, [](OrbSprite& m) { return m.flipY; }, false},
        {"facing", [](Group& g) { g.set_facing(OrbObject::LEFT); },
         [](OrbSprite& m) { return m.facing == OrbObject::LEFT; }, false},
        {"color", [](Group& g) { g.set_color(0xFF0000); }, [](OrbSprite& m) { return m.color == 0xFF0000; }, false},
        {"blend", [](Group& g) { g.set_blend(platform::BlendMode::ADD); },
         [](OrbSprite& m) { return m.blend == platform::BlendMode::ADD; }, false},
        {"pixelPerfectRender", [](Group& g) { g.set_pixelPerfectRender(true); },
         [](OrbSprite& m) { return m.pixelPerfectRender == true; }, false},
        {"camera", [&](Group& g) { g.set_camera(camera); },
         [&](OrbSprite& m) { return m.get_camera() == camera; }, true},
        {"alive", [](Group& g) { g.set_alive(false); }, [](OrbSprite& m) { return !m.alive; }, true},
        {"exists", [](Group& g) { g.set_exists(false); }, [](OrbSprite& m) { return !m.exists; }, true},
    };
    for (bool groupExists : {true, false}) {
        for (const Case& c : cases) {
            // Setting `exists` on a group that does not exist is no change.
            if (!groupExists && c.name == std::string("exists")) continue;
            SCOPED_TRACE(testing::Message() << c.name << (groupExists ? "" : " (group does not exist)"));
            group = rt::make<Group>();
            auto plain = rt::make<OrbSprite>();
            auto hidden = rt::make<OrbSprite>();  // flags of the member do not matter
            // Green shows that the group's red replaces the member's colour. Multiplying the two
            // would give black and fail the color row.
            plain->set_color(0x00FF00);
            group->add(plain.get());
            group->add(hidden.get());
            hidden->set_exists(false);
            hidden->set_active(false);
            // The check for this row is that the member is inactive, so it has to start active.
            // Otherwise the check would hold before the change, and fail where nothing should be
            // passed on.
            if (c.name == std::string("active")) hidden->set_active(true);
            // The field is written directly because set_exists would pass the flag on and alter
            // the members under test.
            group->exists = groupExists;
            c.change(*group);
            const bool expected = groupExists || c.passesWhileGone;
            EXPECT_EQ(c.took(*plain), expected);
            // In the exists row this member was set to not existing beforehand, so asking it would
            // prove nothing.
            if (c.name != std::string("exists")) {
                EXPECT_EQ(c.took(*hidden), expected);
            }
        }
    }
}

TEST_F(PropagationFixture, ColourIsGivenExactlyAndNotToLaterMembers) {
    addMembers({0, 1});
    members[0]->set_color(0x123456);
    group->set_color(0xFF0000);
    for (auto& m : members) EXPECT_EQ(m->color, 0xFF0000u);
    auto late = rt::make<OrbSprite>();
    late->set_color(0x00FF00);
    // Unlike alpha and scroll factor, the group's colour is not applied on joining; the sprite
    // keeps its green until the group's colour is set again.
    group->add(late.get());
    EXPECT_EQ(late->color, 0x00FF00u);
}

TEST_F(PropagationFixture, ClipRectangleMovesIntoEachMembersSpace) {
    group->setPosition(200, 100);
    auto member = group->add(rt::make<OrbSprite>(50, 20).get());
    ASSERT_EQ(member->x, 250);
    // The rectangle is relative to the group at (200, 100), the member's copy relative to the
    // member at (250, 120). That gives 200 + 0 - 250 = -50 and 100 + 0 - 120 = -20, with the size
    // unchanged.
    group->set_clipRect(OrbRect::get(0, 0, 100, 50));
    ASSERT_TRUE(member->clipRect);
    // The member needs a rectangle object of its own, since the origin depends on where that
    // member stands.
    EXPECT_NE(member->clipRect, group->clipRect);
    EXPECT_EQ(member->clipRect->x, -50);
    EXPECT_EQ(member->clipRect->y, -20);
    EXPECT_EQ(member->clipRect->width, 100);
    EXPECT_EQ(member->clipRect->height, 50);
    group->set_clipRect(nullptr);
    EXPECT_FALSE(member->clipRect);
    EXPECT_FALSE(group->clipRect);
}

TEST_F(PropagationFixture, PointsAreCopiedToEveryMember) {
    struct Case {
        const char* name;
        // In each row one of these two pointers is set and the other is null, because scrollFactor
        // is reached through OrbObject and the other three points through OrbSprite.
        rt::Ref<OrbBasePoint> OrbObject::*objectPoint;
        rt::Ref<OrbBasePoint> OrbSprite::*spritePoint;
    };
    const Case cases[] = {{"offset", nullptr, &OrbSprite::offset},
                          {"origin", nullptr, &OrbSprite::origin},
                          {"scale", nullptr, &OrbSprite::scale},
                          {"scrollFactor", &OrbObject::scrollFactor, nullptr}};
    addMembers({5, 15});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto point = [&](OrbSprite& s) {
            return c.spritePoint ? (s.*c.spritePoint).get() : (s.*c.objectPoint).get();
        };
        // Each walk writes the member's x once: count them on the first member.
        int xWrites = 0;
        const auto count = rt::makeFunction("x", 1, [&](std::span<const rt::Value>) { return ++xWrites, rt::Value(); });
        const auto none = rt::makeFunction("none", 1, [](std::span<const rt::Value>) { return rt::Value(); });
        // Takes the place of the first member's point, so the walk writes into it and fires the
        // counting callback for x. The other two callbacks do nothing.
        auto counted = rt::make<OrbCallbackPoint>(count, none, none);
        (c.spritePoint ? members[0].get()->*c.spritePoint : members[0].get()->*c.objectPoint) = counted;
        point(*group)->set(2, 3);
        EXPECT_EQ(xWrites, 3);  // x, y and both: three walks
        for (auto& m : members) {
            EXPECT_EQ(point(*m)->x, 2);
            EXPECT_EQ(point(*m)->y, 3);
        }
        // Changing offset, origin, scale or scroll factor leaves the members where they are.
        EXPECT_EQ(members[0]->x, 5);
        EXPECT_EQ(members[1]->x, 15);
    }
}

TEST_F(PropagationFixture, CamerasListIsSharedNotCopied) {
    addMembers({0, 1});
    auto list = rt::make<rt::Array>();
    list->push(rt::Value(rt::make<OrbCamera>()));
    group->set_cameras(list);
    for (auto& m : members) EXPECT_EQ(m->get_cameras(), list);
    // Pushed after the list was handed over: the members see length 2 only because they hold the
    // same array object.
    list->push(rt::Value(rt::make<OrbCamera>()));
    for (auto& m : members) EXPECT_EQ(m->get_cameras()->length(), 2);
    // Members added later share the group's own list as well.
    auto late = group->add(rt::make<OrbSprite>().get());
    EXPECT_EQ(late->_cameras, list);
}

TEST_F(PropagationFixture, NestedGroupsPassChangesOn) {
    auto inner = rt::make<Group>();
    auto sprite = rt::make<OrbSprite>(1, 2);
    inner->add(sprite.get());
    group->set_x(10);
    // The outer group's 10 goes to the inner group on joining, and the inner one passes it to its
    // sprite: 1 + 10 = 11. The later move to 15 travels the same way as a difference of 5.
    group->add(inner.get());
    EXPECT_EQ(inner->x, 10);
    EXPECT_EQ(sprite->x, 11);
    group->set_x(15);
    group->set_alpha(0.5);
    group->set_visible(false);
    group->scale->set(2, 2);
    EXPECT_EQ(sprite->x, 16);
    EXPECT_EQ(sprite->alpha, 0.5);
    EXPECT_FALSE(sprite->visible);
    EXPECT_EQ(sprite->scale->x, 2);
    EXPECT_EQ(sprite->scale->y, 2);
}

TEST_F(PropagationFixture, WalksSkipNullSlotsAndStopWhenSkipping) {
    addMembers({0, 10, 20});
    // Removing takes the group's position off again, which is 0 here, so this sprite stays at 10
    // and the next move must not touch it.
    group->remove(members[1].get());  // leaves a null slot
    members[2]->set_exists(false);
    group->set_x(5);
    EXPECT_EQ(members[0]->x, 5);
    EXPECT_EQ(members[1]->x, 10);
    EXPECT_EQ(members[2]->x, 25);  // direct writes move members that do not exist

    // While this flag is set the group still changes its own values but no longer walks its
    // members, so the move to 100 and the hiding both stop at the group.
    group->_skipTransformChildren = true;
    group->set_x(100);
    group->set_visible(false);
    EXPECT_EQ(members[0]->x, 5);
    EXPECT_TRUE(members[0]->visible);
}

TEST_F(PropagationFixture, TransformsByName) {
    addMembers({0, 10});
    members[1]->set_exists(false);
    const rt::Value g(group);
    // The transforms are read as fields holding function values, to be passed as the first
    // argument of the calls below.
    const rt::Value xt = rt::getField(g, "xTransform"), yt = rt::getField(g, "yTransform");
    // Applies the transform to both members, including the one that does not exist: 0 becomes 3
    // and 10 becomes 13.
    rt::callMethod(g, "transformChildren_Float", std::vector<rt::Value>{xt, rt::Value(3.0)});
    EXPECT_EQ(members[0]->x, 3);
    EXPECT_EQ(members[1]->x, 13);

    const auto array = [](std::vector<rt::Value> items) {
        auto a = rt::make<rt::Array>();
        for (auto& v : items) a->push(v);
        return rt::Value(a);
    };
    // Fewer values than transforms: nothing.
    rt::callMethod(g, "multiTransformChildren_Float", std::vector<rt::Value>{array({xt, yt}), array({rt::Value(1.0)})});
    EXPECT_EQ(members[0]->x, 3);
    // Existing members only.
    rt::callMethod(g, "multiTransformChildren_Float",
                   std::vector<rt::Value>{array({xt, yt}), array({rt::Value(1.0), rt::Value(2.0)})});
    // Each transform is paired with the value at the same index: x goes from 3 to 3 + 1 = 4 and y
    // from 0 to 2, while the member that does not exist stays at 13.
    EXPECT_EQ(members[0]->x, 4);
    EXPECT_EQ(members[0]->y, 2);
    EXPECT_EQ(members[1]->x, 13);

    // Setting a property by name runs the group's setter, so the change reaches the members just
    // as a direct call would.
    rt::setProperty(g, "alpha", rt::Value(0.5));
    EXPECT_EQ(members[0]->alpha, 0.5);
    rt::setProperty(g, "flipX", rt::Value(true));
    EXPECT_TRUE(members[1]->flipX);
}

TEST_F(PropagationFixture, EveryTransformChildrenVariantByName) {
    const auto camera = rt::make<OrbCamera>();
    auto cameras = rt::make<rt::Array>();
    const auto point = OrbBasePoint::get(2, 3);
    struct Case {
        const char* variant;
        const char* transform;
        rt::Value value;
        std::function<bool(OrbSprite&)> took;
    };
    // The rows share the same members without a reset, which works because each result is checked
    // right after its own call. In the clip row the group is at 0, so the member at 5 gets a
    // rectangle starting at -5.
    const Case cases[] = {
        {"transformChildren_Float", "angleTransform", rt::Value(30.0), [](OrbSprite& m) { return m.angle == 30; }},
        {"transformChildren_Int", "facingTransform", rt::Value(OrbObject::UP),
         [](OrbSprite& m) { return m.facing == OrbObject::UP; }},
        {"transformChildren_Bool", "flipYTransform", rt::Value(true), [](OrbSprite& m) { return m.flipY; }},
        {"transformChildren_orb_OrbCamera", "cameraTransform", rt::Value(camera),
         [&](OrbSprite& m) { return m.get_camera() == camera; }},
        {"transformChildren_Array_orb_OrbCamera", "camerasTransform", rt::Value(cameras),
         [&](OrbSprite& m) { return m._cameras == cameras; }},
        {"transformChildren_orb_math_OrbPoint", "originTransform", rt::Value(point),
         [](OrbSprite& m) { return m.origin->x == 2 && m.origin->y == 3; }},
        {"transformChildren_orb_math_OrbRect", "clipRectTransform", rt::Value(OrbRect::get(0, 0, 4, 4)),
         [](OrbSprite& m) { return m.clipRect && m.clipRect->x == -m.x && m.clipRect->width == 4; }},
        {"transformChildren_openfl_display_BlendMode", "blendTransform",
         rt::Convert<platform::BlendMode>::toValue(platform::BlendMode::MULTIPLY),
         [](OrbSprite& m) { return m.blend == platform::BlendMode::MULTIPLY; }},
    };
    addMembers({5, 15});
    const rt::Value g(group);
    for (const Case& c : cases) {
        rt::callMethod(g, c.variant, std::vector<rt::Value>{rt::getField(g, c.transform), c.value});
        for (auto& m : members) EXPECT_TRUE(c.took(*m)) << c.variant;
    }
    // Handed back after the loop, because the table passes the point to originTransform until
    // then.
    point->put();
}

}  // namespace
