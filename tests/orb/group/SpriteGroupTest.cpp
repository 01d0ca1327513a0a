/*
 * Checks the sprite group as a container and as a sprite: joining and leaving, bounds computed
 * from the members, life cycle, cloning, queries, destruction and access by name. The group keeps
 * its members in an inner group and exposes that group's array, so many tests compare both sides.
 * Joining shifts a sprite from group-relative to absolute coordinates, and the expected numbers
 * build on this. One test changes the global world bounds and has to restore them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../runtime/ErrorOf.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace {

using Group = OrbTypedSpriteGroup;
using rt::test::errorOf;

// Positions given here are relative to the group the sprite will join. The width is set even when
// left at 0, so such a sprite counts as a single x in the bounds.
rt::Ref<OrbSprite> sprite(double x = 0, double y = 0, double width = 0) {
    auto s = rt::make<OrbSprite>(x, y);
    s->set_width(width);
    return s;
}

TEST(SpriteGroup, NewGroupIsAKindFourSpriteWithoutGraphic) {
    auto g = rt::make<Group>(3, 4, 5);
    EXPECT_EQ(g->orbType, OrbBasic::TYPE_SPRITEGROUP);
    EXPECT_EQ(g->x, 3);
    EXPECT_EQ(g->y, 4);
    EXPECT_EQ(g->get_maxSize(), 5);
    // Both names refer to one array object, so a change made through the inner group shows in the
    // outer one without copying.
    EXPECT_EQ(g->_sprites, g->group->members);
    EXPECT_EQ(g->scale->x, 1);
    EXPECT_EQ(g->scrollFactor->y, 1);
    EXPECT_FALSE(g->last);
    // Code that looks for a group's members is led from the sprite to the inner group that holds
    // them.
    EXPECT_EQ(OrbGroup::resolveGroup(g.get()), g->group.get());
    // No picture of its own: graphic operations change nothing and return the group.
    EXPECT_EQ(g->makeGraphic(10, 10), g.get());
    EXPECT_EQ(g->loadGraphic(rt::Value("any/key.png")), g.get());
    EXPECT_FALSE(g->graphic);
    EXPECT_FALSE(g->get_pixels());
    // The setter returns its argument, yet the width read next comes from the members and is 0 for
    // an empty group.
    EXPECT_EQ(g->set_width(99), 99);
    EXPECT_EQ(g->get_width(), 0);
}

TEST(SpriteGroup, AddShiftsFadesAndSetsUpRemoveShiftsBack) {
    auto g = rt::make<Group>(100, 50);
    g->set_alpha(0.5);
    g->scrollFactor->set(0.25, 0.75);
    auto s = sprite(10, 10);
    s->set_alpha(0.5);
    // Position is added and alpha multiplied: 10 + 100 = 110, 10 + 50 = 60 and 0.5 × 0.5 = 0.25.
    // The scroll factor is copied as it stands.
    EXPECT_EQ(g->add(s.get()), s.get());
    EXPECT_EQ(s->x, 110);
    EXPECT_EQ(s->y, 60);
    EXPECT_EQ(s->alpha, 0.25);
    EXPECT_EQ(s->scrollFactor->x, 0.25);
    EXPECT_EQ(s->scrollFactor->y, 0.75);
    EXPECT_FALSE(s->_cameras);  // the group has no list of its own

    // Undoes the position alone. The alpha stays at 0.25, so adding the sprite again would fade it
    // a second time.
    EXPECT_EQ(g->remove(s.get()), s.get());
    EXPECT_EQ(s->x, 10);
    EXPECT_EQ(s->y, 10);
    EXPECT_EQ(s->alpha, 0.25);
    EXPECT_EQ(g->get_length(), 1);  // a null slot stays without splicing
    EXPECT_EQ(g->remove(s.get()), nullptr);
    EXPECT_EQ(s->x, -90);  // not a member: shifted all the same
}

TEST(SpriteGroup, PreAddRunsEvenWhenTheInnerGroupRefuses) {
    struct Case {
        const char* name;
        int32_t maxSize;
        bool sameSprite;
        double endX;
        int32_t length;
    };
    // The shift comes before the inner group decides. Added twice at 10, the one sprite ends at 20
    // with length 1; in the full group the second sprite is shifted to 10 although it never
    // becomes a member. The return value does not tell of the refusal.
    for (const Case& c : {Case{"twice", 0, true, 20, 1}, Case{"full", 1, false, 10, 1}}) {
        SCOPED_TRACE(c.name);
        auto g = rt::make<Group>(10, 0, c.maxSize);
        auto first = sprite();
        g->add(first.get());
        auto second = c.sameSprite ? first : sprite();
        EXPECT_EQ(g->add(second.get()), second.get());
        EXPECT_EQ(second->x, c.endX);
        EXPECT_EQ(g->get_length(), c.length);
    }
}

TEST(SpriteGroup, InsertShiftsRecycleAndReplaceDoNot) {
    auto g = rt::make<Group>(100, 0);
    // A camera list on the group serves as a marker: a sprite holding it went through the joining
    // steps, one without it did not.
    g->set_cameras(rt::make<rt::Array>());
    auto inserted = sprite(1);
    g->insert(0, inserted.get());
    EXPECT_EQ(inserted->x, 101);
    EXPECT_EQ(inserted->_cameras, g->_cameras);

    auto replacement = sprite(2);
    // The replacement takes over the slot but not the offset, so its x of 2 is absolute.
    g->replace(inserted.get(), replacement.get());
    EXPECT_EQ(replacement->x, 2);

    const rt::Value made = g->recycle(nullptr, rt::Value(rt::makeFunction("f", 0, [](std::span<const rt::Value>) {
        return rt::Value(sprite(3));
    })));
    auto* recycled = made.as<OrbSprite>();
    ASSERT_TRUE(recycled);
    EXPECT_EQ(recycled->x, 3);
    EXPECT_FALSE(recycled->_cameras);
    // One slot for the replacement, which took the inserted sprite's place, and one for the
    // recycled sprite.
    EXPECT_EQ(g->get_length(), 2);
}

TEST(SpriteGroup, OverlapTestsSeeTheMembers) {
    // The world bounds are global and would affect later tests, so they are saved here and put
    // back at the end.
    const double saved[] = {OrbG::worldBounds->x, OrbG::worldBounds->y, OrbG::worldBounds->width,
                            OrbG::worldBounds->height};
    // Wide enough to take in both test objects, at 25 and at 500, so a miss is not caused by the
    // bounds.
    OrbG::worldBounds->set(-10, -10, 1300, 740);
    auto g = rt::make<Group>(500, 500);
    // On joining, the member lands at 500 - 480 = 20 and covers 20 to 30. An object at 25 meets
    // it, while one at the group's own position of 500 meets nothing.
    auto member = sprite(-480, -480, 10);
    member->set_height(10);
    g->add(member.get());
    auto nearMember = rt::make<OrbObject>(25, 25, 10, 10);
    auto nearGroup = rt::make<OrbObject>(500, 500, 10, 10);
    EXPECT_TRUE(OrbG::overlap(g.get(), nearMember.get()));
    EXPECT_FALSE(OrbG::overlap(g.get(), nearGroup.get()));
    OrbG::worldBounds->set(saved[0], saved[1], saved[2], saved[3]);
}

TEST(SpriteGroup, NullOrNonSpriteRaisesBeforeAnyChange) {
    auto g = rt::make<Group>();
    EXPECT_EQ(errorOf([&] { g->add(nullptr); }), "Null Object Reference");
    EXPECT_EQ(errorOf([&] { g->insert(0, nullptr); }), "Null Object Reference");
    EXPECT_EQ(errorOf([&] { g->remove(nullptr); }), "Null Object Reference");
    // Calling by name gets past the compiler's type check, and an object that is not a sprite then
    // ends in the same error as null.
    const auto notASprite = rt::make<OrbObject>();
    EXPECT_EQ(errorOf([&] { rt::callMethod(rt::Value(g), "add", std::vector<rt::Value>{rt::Value(notASprite)}); }),
              "Null Object Reference");
    EXPECT_EQ(g->get_length(), 0);
}

TEST(SpriteGroup, ClipRectangleOfTheGroupGoesToNewMembers) {
    auto g = rt::make<Group>(200, 100);
    // Set while the group is empty, so the conversion has to happen on joining. The sprite lands
    // at (250, 120), and its rectangle starts at 200 - 250 = -50 and 100 - 120 = -20.
    g->set_clipRect(OrbRect::get(0, 0, 100, 50));
    auto s = sprite(50, 20);
    g->add(s.get());
    ASSERT_TRUE(s->clipRect);
    EXPECT_EQ(s->clipRect->x, -50);
    EXPECT_EQ(s->clipRect->y, -20);
    EXPECT_EQ(s->clipRect->width, 100);
    EXPECT_EQ(s->clipRect->height, 50);
}

TEST(SpriteGroup, BoundsOfTheMembers) {
    struct Member {
        double x, width;
        bool nested, exists;
    };
    struct Case {
        const char* name;
        std::vector<Member> members;
        double minX, maxX, width;
    };
    // The x values are absolute. Two members covering 10 to 30 and 50 to 55 give 10, 55 and width
    // 45. The filled nested group covers 30 to 60 and encloses the other member; an empty one
    // counts as the point 90. With no members, both ends fall back to the group's x of 7.
    const Case cases[] = {
        {"empty", {}, 7, 7, 0},
        {"two members", {{10, 20, false, true}, {50, 5, false, true}}, 10, 55, 45},
        {"not existing still counts", {{10, 20, false, false}, {50, 5, false, true}}, 10, 55, 45},
        {"nested group by its own bounds", {{30, 0, true, true}, {50, 5, false, true}}, 30, 60, 30},
        {"empty nested group by its position", {{90, -1, true, true}, {50, 5, false, true}}, 50, 90, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = rt::make<Group>(7, 0);
        for (const Member& m : c.members) {
            rt::Ref<OrbSprite> member;
            if (!m.nested) {
                // Takes off the group's x of 7, which the add puts back, so the member ends at the
                // x given in the table.
                member = sprite(m.x - 7, 0, m.width);
            } else {
                auto nested = rt::make<Group>(m.x - 7, 0);
                // width -1 marks an empty nested group; else it holds sprites at x .. x + 30.
                if (m.width >= 0) {
                    nested->add(sprite(0, 0, 10).get());
                    nested->add(sprite(20, 0, 10).get());
                }
                member = nested;
            }
            g->add(member.get());
            // Done after the add, so that a member that does not exist is a regular member in all
            // other respects.
            member->set_exists(m.exists);
        }
        EXPECT_EQ(g->findMinX(), c.minX);
        EXPECT_EQ(g->findMaxX(), c.maxX);
        EXPECT_EQ(g->get_width(), c.width);
        EXPECT_EQ(rt::getProperty(rt::Value(g), "width").toFloat(), c.width);
    }
}

TEST(SpriteGroup, VerticalBoundsAndGroupsWithOnlyEmptySlots) {
    auto g = rt::make<Group>(0, 3);
    auto a = sprite(0, 10), b = sprite(0, 40);
    a->set_height(5);
    b->set_height(10);
    g->add(a.get());
    g->add(b.get());
    // With the group at y 3 the members cover 13 to 18 and 43 to 53, so the height is 53 - 13 =
    // 40.
    EXPECT_EQ(g->findMinY(), 13);
    EXPECT_EQ(g->findMaxY(), 53);
    EXPECT_EQ(g->get_height(), 40);
    // Removed without splicing: slots left, no member; reported as an empty group.
    g->remove(a.get());
    g->remove(b.get());
    EXPECT_EQ(g->get_length(), 2);
    EXPECT_EQ(g->get_width(), 0);
    EXPECT_EQ(g->get_height(), 0);
    // With null slots alone the ends are again the group's own position, x 0 and y 3, just as for
    // a group that never had members.
    EXPECT_EQ(g->findMinX(), 0);
    EXPECT_EQ(g->findMaxY(), 3);
}

TEST(SpriteGroup, SetPositionMovesExistingMembersWhileXMovesAll) {
    auto g = rt::make<Group>();
    auto living = sprite(), gone = sprite();
    g->add(living.get());
    g->add(gone.get());
    gone->set_exists(false);
    // Moves both axes in one walk over existing members, whereas set_x below also reaches those
    // that do not exist.
    g->setPosition(10, 20);
    EXPECT_EQ(living->x, 10);
    EXPECT_EQ(living->y, 20);
    EXPECT_EQ(gone->x, 0);
    EXPECT_EQ(gone->y, 0);
    EXPECT_FALSE(g->_skipTransformChildren);
    g->set_x(15);
    EXPECT_EQ(living->x, 15);
    // Receives the difference of 5, not the position, so the sprite that missed the first move
    // stays 10 behind the other.
    EXPECT_EQ(gone->x, 5);
}

TEST(SpriteGroup, KillReviveAndReset) {
    auto g = rt::make<Group>(10, 10);
    auto a = sprite(10, 10), b = sprite(20, 30), deadBefore = sprite();
    for (auto* s : {a.get(), b.get(), deadBefore.get()}) g->add(s);
    deadBefore->kill();

    g->kill();
    EXPECT_FALSE(g->alive);
    EXPECT_FALSE(g->exists);
    EXPECT_FALSE(a->alive);
    EXPECT_FALSE(a->exists);
    EXPECT_FALSE(g->_skipTransformChildren);

    // Revives the members without regard to how they died: the one killed before the group comes
    // back as well.
    g->revive();
    for (auto* s : {a.get(), b.get(), deadBefore.get()}) {
        EXPECT_TRUE(s->alive);
        EXPECT_TRUE(s->exists);
    }
    EXPECT_TRUE(g->alive && g->exists);

    b->kill();
    g->kill();
    // The group moves from (10, 10) to (100, 200), so the members move by 90 and 190: a from (20,
    // 20) to (110, 210), b from (30, 40) to (120, 230).
    g->reset(100, 200);
    EXPECT_EQ(a->x, 110);  // offsets from the group kept, dead members too
    EXPECT_EQ(a->y, 210);
    EXPECT_EQ(b->x, 120);
    EXPECT_EQ(b->y, 230);
    EXPECT_TRUE(b->alive && b->exists);  // revived by its own reset
    EXPECT_TRUE(g->alive && g->exists);
    EXPECT_FALSE(g->group->alive);  // the inner group is not revived
    EXPECT_EQ(g->x, 100);
    EXPECT_EQ(g->y, 200);
    EXPECT_FALSE(g->_skipTransformChildren);
}

TEST(SpriteGroup, UpdateRunsMembersThenMovesThemWithTheGroup) {
    auto g = rt::make<Group>();
    auto s = sprite(5, 0);
    g->add(s.get());
    s->velocity->set(10, 0);
    g->velocity->set(0, 20);
    // In half a second the sprite moves 10 × 0.5 = 5 to the right by itself, and the group moves
    // 20 × 0.5 = 10 down and takes the sprite along.
    g->update(0.5);
    EXPECT_EQ(s->x, 10);  // its own motion
    EXPECT_EQ(g->y, 10);
    EXPECT_EQ(s->y, 10);  // the group's motion passed on
}

TEST(SpriteGroup, CloneHoldsTheMembersClonesAtTheGroupsPosition) {
    auto g = rt::make<Group>(30, 40, 4);
    auto a = sprite(1, 2), removed = sprite(), b = sprite(3, 4);
    for (auto* s : {a.get(), removed.get(), b.get()}) g->add(s);
    // Leaves a null slot in the original. The copy has length 2, so cloning passes over such
    // slots.
    g->remove(removed.get());
    g->set_alpha(0.5);
    g->directAlpha = true;
    auto copy = rt::cast<Group>(g->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->classInfo(), Group::staticClass());
    EXPECT_EQ(copy->x, 30);
    EXPECT_EQ(copy->get_maxSize(), 4);
    // The size limit and position are carried over, but the group's alpha of 0.5 and its direct
    // mode are not; the copy starts with the defaults.
    EXPECT_EQ(copy->alpha, 1);
    EXPECT_FALSE(copy->directAlpha);
    ASSERT_EQ(copy->get_length(), 2);
    for (int i = 0; i < 2; ++i) {
        OrbSprite* m = copy->group->member(i);
        ASSERT_TRUE(m);
        EXPECT_NE(m, a.get());
        EXPECT_NE(m, b.get());
        EXPECT_EQ(m->x, 30);  // a clone starts at (0, 0): its offset from the new group is 0
        EXPECT_EQ(m->y, 40);
    }
}

TEST(SpriteGroup, QueriesAskVisibleExistingMembersUntilOneAnswers) {
    // A member answering every query with `answer`, counting the questions.
    class Answering : public OrbSprite {
    public:
        explicit Answering(bool answer) : answer(answer) {}
        bool answer;
        int asked = 0;
        bool isOnScreen(rt::Ref<OrbCamera>) override { return ++asked, answer; }
        bool overlapsPoint(rt::Ref<OrbBasePoint>, bool, rt::Ref<OrbCamera>) override { return ++asked, answer; }
        bool pixelsOverlapPoint(rt::Ref<OrbBasePoint>, int32_t, rt::Ref<OrbCamera>) override {
            return ++asked, answer;
        }
    };
    const auto point = OrbBasePoint::get();
    const std::function<bool(Group&)> queries[] = {
        [](Group& g) { return g.isOnScreen(); },
        [&](Group& g) { return g.overlapsPoint(point); },
        [&](Group& g) { return g.pixelsOverlapPoint(point); },
    };
    for (const auto& query : queries) {
        auto g = rt::make<Group>();
        EXPECT_FALSE(query(*g));
        auto hidden = rt::make<Answering>(true), gone = rt::make<Answering>(true);
        auto no = rt::make<Answering>(false), yes = rt::make<Answering>(true), after = rt::make<Answering>(true);
        // Both members that must be passed over would answer true, so a false result from the
        // group proves they were not asked.
        for (auto* s : {hidden.get(), gone.get(), no.get()}) g->add(s);
        hidden->set_visible(false);
        gone->set_exists(false);
        EXPECT_FALSE(query(*g));
        g->add(yes.get());
        g->add(after.get());
        EXPECT_TRUE(query(*g));
        EXPECT_EQ(hidden->asked + gone->asked, 0);
        // Asked once in each of the two queries made since it joined. The second query goes on to
        // the next member, stops at its true answer and never reaches the last one.
        EXPECT_EQ(no->asked, 2);
        EXPECT_EQ(yes->asked, 1);
        EXPECT_EQ(after->asked, 0);
    }
    point->put();
}

TEST(SpriteGroup, DestroyReleasesEverythingAndStopsPassingOn) {
    auto g = rt::make<Group>();
    auto s = sprite(1);
    g->add(s.get());
    g->destroy();
    EXPECT_FALSE(g->group);
    EXPECT_FALSE(g->_sprites);
    EXPECT_FALSE(g->offset || g->origin || g->scale || g->scrollFactor);
    EXPECT_FALSE(s->exists);  // destroyed with the inner group
    // After destroy the group still takes a position of its own, but its former member no longer
    // follows. Calls that need the inner group raise an error.
    g->set_x(50);
    EXPECT_EQ(g->x, 50);
    EXPECT_EQ(s->x, 1);
    EXPECT_EQ(errorOf([&] { g->add(sprite().get()); }), "Null Object Reference");
    EXPECT_EQ(errorOf([&] { g->get_width(); }), "Null Object Reference");
    EXPECT_EQ(errorOf([&] { g->countLiving(); }), "Null Object Reference");
}

TEST(SpriteGroup, ByName) {
    const rt::ClassInfo* cls = rt::ClassInfo::byName("orb.group.OrbTypedSpriteGroup");
    ASSERT_TRUE(cls);
    // The arguments are x, y and the size limit, passed as dynamic values.
    const rt::Value g = cls->construct(std::vector<rt::Value>{rt::Value(1.0), rt::Value(2.0), rt::Value(3)});
    ASSERT_TRUE(g.as<Group>());
    const std::vector<std::string> names = rt::fieldNames(g);
    const std::vector<std::string> own = {"group", "directAlpha", "_skipTransformChildren", "_sprites"};
    ASSERT_GE(names.size(), own.size());
    // The class's own fields come first and in this order, ahead of the inherited ones.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4), own);
    EXPECT_EQ(rt::getProperty(g, "maxSize").toInt(), 3);
    EXPECT_TRUE(rt::getField(g, "maxSize").isNull());  // properties only under property access
    rt::setProperty(g, "maxSize", rt::Value(1));
    // The limit is stored in the inner group, so the property set by name must arrive there.
    EXPECT_EQ(g.as<Group>()->group->maxSize, 1);
    rt::callMethod(g, "add", std::vector<rt::Value>{rt::Value(sprite())});
    EXPECT_EQ(rt::getProperty(g, "length").toInt(), 1);
    // Compares addresses: the property hands out the live member array, not a copy.
    EXPECT_EQ(rt::getProperty(g, "members").as<rt::Array>(), g.as<Group>()->group->members.get());
    EXPECT_TRUE(cls->createEmpty().as<Group>());
}

TEST(SpriteGroup, AGroupLetGoWithoutDestroyIsFreedAndItsPointsOutliveIt) {
    // A member that reports when its memory goes.
    class Tracked : public OrbSprite {
    public:
        explicit Tracked(bool& freed) : freed(freed) {}
        ~Tracked() override { freed = true; }
        // Refers to the test's local variable, which must outlive the sprite because the
        // destructor writes to it.
        bool& freed;
    };
    bool freed = false;
    rt::Ref<OrbBasePoint> kept;
    {
        auto g = rt::make<Group>();
        // The temporary reference ends with this statement and leaves the group as the sprite's
        // owner, so the sprite can go only when the group does.
        g->add(rt::make<Tracked>(freed).get());
        kept = g->scale;
    }
    // The scale point is still held at this moment. If it owned the group in turn, the group and
    // its member would stay alive and this would be false.
    EXPECT_TRUE(freed);
    kept->set(2, 2);  // reaches no group
    EXPECT_EQ(kept->x, 2);
}

}  // namespace
