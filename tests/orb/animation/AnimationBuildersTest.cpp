/*
 * Checks how an animation controller turns index lists, prefixes, numbers and exact names into
 * animations, extends them, and copies them from another controller. Each test builds a sprite
 * with named frames, calls the builders on its controller and compares the stored indices, or the
 * frame names behind them, with the expected order. Warnings are caught through warningOf, where a
 * warning ends the call at once, so what is seen after a warned call is the state at the moment of
 * the warning.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AnimatedSprite.h"
#include "runtime/ClassInfo.h"

namespace {

std::vector<FrameSpec> named(std::initializer_list<const char*> names) {
    std::vector<FrameSpec> specs;
    for (const char* n : names) specs.push_back({std::string(n)});
    return specs;
}

// A controller over a sprite of the named frames.
struct Built {
    rt::Ref<OrbSprite> sprite;
    // Belongs to the sprite above, so the two have to be replaced together.
    rt::Ref<OrbAnimationController> c;
    explicit Built(std::vector<FrameSpec> specs) : sprite(spriteWith(specs)) {
        c = sprite->animation;
    }
    // Starts from an empty frame list to reuse the other constructor, then replaces both members.
    // Without the second assignment, c would stay the controller of the dropped sprite.
    explicit Built(int frames) : Built(std::vector<FrameSpec>{}) {
        sprite = spriteWithFrames(frames);
        c = sprite->animation;
    }
    // The frame names of the animation, in playing order.
    std::vector<std::string> namesOf(const char* animation) const {
        std::vector<std::string> out;
        // The animation must exist and its indices must lie within the collection: the lookup is
        // used without a check, and an index of -1 would become a huge subscript. A frame without
        // a name shows as "?".
        for (int32_t index : intsOf(c->getByName(animation)->frames.get()))
            out.push_back(sprite->frames->frames[static_cast<size_t>(index)]->name.value_or("?"));
        return out;
    }
};

// A controller whose sprite has no frame collection.
struct Bare {
    // This differs from Built over an empty list, whose sprite does get a collection, though one
    // that holds no frames.
    rt::Ref<OrbSprite> sprite = rt::make<OrbSprite>();
    rt::Ref<OrbAnimationController> c = sprite->animation;
};

TEST(AnimationBuilders, AddDropsIndicesBeyondTheFrames) {
    struct Case {
        std::initializer_list<int32_t> given;
        std::vector<int32_t> kept;  // empty: not created
        const char* warning;
    };
    // Five frames make 4 the highest index. From {9, 0, 5, 1, 7} the 9, 5 and 7 are dropped and 0,
    // 1 keep their order, while -1 is kept, as being too low is no reason to drop an index.
    const Case cases[] = {
        {{0, 1, 9}, {0, 1}, "Could not add frames above 4 to animation: \"a\""},
        {{9, 0, 5, 1, 7}, {0, 1}, "Could not add frames above 4 to animation: \"a\""},
        {{0, 1}, {0, 1}, ""},
        {{-1, 4}, {-1, 4}, ""},
        {{7, 8}, {}, "Could not create animation: \"a\", no valid frames were given"},
        {{}, {}, "Could not create animation: \"a\", no valid frames were given"},
    };
    for (const Case& k : cases) {
        Built b(5);
        const auto given = intList(k.given);
        const std::vector<int32_t> before = intsOf(given.get());
        // In the cases that drop only some indices the warning is thrown out of add, yet the
        // animation is found below. So add has to store the animation before it warns.
        EXPECT_EQ(warningOf([&] { b.c->add("a", given, 12, false, true); }), k.warning);
        // Dropping must not edit the caller's list: it still holds the 9 that the animation lacks.
        EXPECT_EQ(intsOf(given.get()), before);
        const rt::Ref<OrbAnimation> anim = b.c->getByName("a");
        if (k.kept.empty()) {
            EXPECT_EQ(anim, nullptr) << k.warning;
            continue;
        }
        ASSERT_TRUE(anim) << k.warning;
        EXPECT_EQ(intsOf(anim->frames.get()), k.kept);
        // The caller's own list is stored when nothing was dropped.
        EXPECT_EQ(anim->frames == given, before == k.kept);
        EXPECT_EQ(anim->frameRate, 12);
        EXPECT_FALSE(anim->looped);
        EXPECT_TRUE(anim->flipX);
        // An animation that has not been played yet counts as finished.
        EXPECT_TRUE(anim->finished);
    }
    Bare bare;
    EXPECT_EQ(warningOf([&] { bare.c->add("a", intList({0})); }),
              "Could not create animation: \"a\", this sprite has no frames");
    EXPECT_FALSE(bare.c->exists("a"));
}

TEST(AnimationBuilders, AddByPrefixOrdersByTheNumberInTheName) {
    struct Case {
        std::vector<FrameSpec> frames;
        const char* prefix;
        std::vector<std::string> order;
    };
    // In the first case a plain text sort would give run1, run10, run2. In the fourth,
    // idle_alt0003 and idle0000 both count as 0, and idle_alt0003 comes first because it stands
    // earlier in the frame list.
    const Case cases[] = {
        {named({"run2", "run10", "run1", "walk0"}), "run", {"run1", "run2", "run10"}},
        {named({"walk0002", "walk0000", "walk0001"}), "walk", {"walk0000", "walk0001", "walk0002"}},
        // The first name decides the postfix, which stays out of the number.
        {named({"idle0001.png", "idle0000.png"}), "idle", {"idle0000.png", "idle0001.png"}},
        // A longer name with the prefix is collected; its middle reads no number and sorts as 0.
        {named({"idle0001", "idle_alt0003", "idle0000"}), "idle", {"idle_alt0003", "idle0000", "idle0001"}},
        // Equal numbers keep their frame order.
        {named({"b7", "a", "b07", "b1"}), "b", {"b1", "b7", "b07"}},
    };
    for (const Case& k : cases) {
        Built b(k.frames);
        b.c->addByPrefix("anim", k.prefix, 24);
        // Stops here on failure, since namesOf uses the animation without checking that it exists.
        ASSERT_TRUE(b.c->exists("anim")) << k.prefix;
        EXPECT_EQ(b.namesOf("anim"), k.order) << k.prefix;
        EXPECT_EQ(b.c->getByName("anim")->frameRate, 24);
    }
}

TEST(AnimationBuilders, PrefixWithoutFramesWarns) {
    Built b(named({"run1", "run2"}));
    // The text is compared exactly: this message ends in a space and has no colon after "prefix",
    // unlike the append message below.
    EXPECT_EQ(warningOf([&] { b.c->addByPrefix("jump", "jump"); }),
              "Could not create animation: \"jump\", no frames were found with the prefix \"jump\" ");
    EXPECT_FALSE(b.c->exists("jump"));
    b.c->add("run", intList({0}));
    EXPECT_EQ(warningOf([&] { b.c->appendByPrefix("run", "jump"); }),
              "Could not append to animation: \"run\", no frames were found with the prefix: \"jump\"");
    b.c->appendByPrefix("run", "run");
    // Appending does not filter duplicates: run1 was there as index 0 and is added again along
    // with run2.
    EXPECT_EQ(b.namesOf("run"), (std::vector<std::string>{"run1", "run1", "run2"}));
}

TEST(AnimationBuilders, AddByIndicesReadsTheNumbers) {
    Built b(named({"sing0001", "sing0003", "sing0002.png", "sing0003.png"}));
    b.c->addByIndices("plain", "sing", intList({3, 1, 99}), "");
    // The order asked for is kept, 3 before 1, and 99, which no frame carries, is left out.
    EXPECT_EQ(b.namesOf("plain"), (std::vector<std::string>{"sing0003", "sing0001"}));
    // Two names carry the number 3, and the postfix decides which of them is taken.
    b.c->addByIndices("png", "sing", intList({3, 2}), ".png");
    EXPECT_EQ(b.namesOf("png"), (std::vector<std::string>{"sing0003.png", "sing0002.png"}));
    b.c->addByIndices("none", "sing", intList({7}), "");
    EXPECT_FALSE(b.c->exists("none"));
}

// The integer between prefix and postfix: the first frame in list order that reads it wins.
TEST(AnimationBuilders, FindSpriteFrameReadsAnInteger) {
    struct Case {
        const char* middle;
        std::optional<int32_t> number;  // none: no integer
    };
    // Leading white space, a sign and a hexadecimal prefix are accepted, and reading stops at the
    // first character that does not fit, so "7abc" gives 7. Values beyond 32 bits are clamped to
    // the nearest limit. "0x" and "0xg" give no integer, not 0. The lowest value is written as a
    // subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {"12", 12},          {" \t12", 12},      {"+5", 5},         {"-5", -5},
        {"0x1f", 31},        {"-0X10", -16},     {"7abc", 7},       {"007", 7},
        {"abc", std::nullopt}, {"0x", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"0xg", std::nullopt},
    };
    for (const Case& k : cases) {
        // The frame x9 puts the candidate at index 1, so a match returns 1 and cannot be confused
        // with a default of 0. The temporary string lives until the end of this declaration, after
        // named() has copied its text.
        Built b(named({"x9", ("n" + std::string(k.middle) + "!").c_str()}));
        // Where no integer is expected the search asks for 0, so a middle wrongly read as 0 would
        // be found and fail the check.
        const int32_t asked = k.number.value_or(0);
        EXPECT_EQ(b.c->findSpriteFrame("n", asked, "!"), k.number ? 1 : -1) << '"' << k.middle << '"';
    }
    Built b(named({"idle01", "idle1", "other1", "idle"}));
    EXPECT_EQ(b.c->findSpriteFrame("idle", 1, ""), 0);
    EXPECT_EQ(b.c->findSpriteFrame("idle", 2, ""), -1);
    Built unnamed(std::vector<FrameSpec>{{std::nullopt}, {"a1"}});
    // The frame without a name is passed over even for an empty prefix, and "a1" read from its
    // start holds no integer.
    EXPECT_EQ(unnamed.c->findSpriteFrame("", 1, ""), -1);
    EXPECT_EQ(unnamed.c->findSpriteFrame("a", 1, ""), 1);
}

TEST(AnimationBuilders, ByNamesAndStringIndicesLookUpExactNames) {
    Built b(named({"sing0001", "sing3", "sing0003", "idle"}));
    // The indices are text here: "0003" finds sing0003 and not sing3, although both hold the
    // number 3.
    b.c->addByStringIndices("s", "sing", textList({"0003", "0001", "0009"}), "", 6, false);
    EXPECT_EQ(b.namesOf("s"), (std::vector<std::string>{"sing0003", "sing0001"}));
    EXPECT_EQ(b.c->getByName("s")->frameRate, 6);
    b.c->addByNames("n", textList({"idle", "gone", "sing3"}));
    EXPECT_EQ(b.namesOf("n"), (std::vector<std::string>{"idle", "sing3"}));
    // A warning from the first call would skip the second, so an empty text shows that both ran
    // without one.
    EXPECT_EQ(warningOf([&] {
                  b.c->addByNames("none", textList({"gone"}));
                  b.c->addByStringIndices("none", "x", textList({"1"}), "");
              }),
              "");
    EXPECT_FALSE(b.c->exists("none"));
}

TEST(AnimationBuilders, WithoutAFrameCollectionNothingIsMade) {
    Bare bare;
    // Unlike add, which warns about a sprite without frames, these four stay silent.
    EXPECT_EQ(warningOf([&] {
                  bare.c->addByNames("a", textList({"x"}));
                  bare.c->addByStringIndices("a", "x", textList({"1"}), "");
                  bare.c->addByIndices("a", "x", intList({1}), "");
                  bare.c->addByPrefix("a", "x");
              }),
              "");
    EXPECT_TRUE(bare.c->getNameList().empty());
}

TEST(AnimationBuilders, AppendExtendsTheSharedList) {
    Built b(named({"a1", "a2", "b1", "b2", "c"}));
    // Nothing is dropped from this list, so the animation stores the list itself and the checks
    // below can read the appended indices from it.
    const auto list = intList({0});
    b.c->add("a", list);
    EXPECT_EQ(warningOf([&] { b.c->append("a", intList({2, 9, 3})); }),
              "Could not append frames above 4 to animation: \"a\"");
    // The 2 and 3 are in the list although the call ended in a warning, so they were added before
    // it was issued.
    EXPECT_EQ(intsOf(list.get()), (std::vector<int32_t>{0, 2, 3}));
    b.c->appendByNames("a", textList({"c", "zz"}));
    b.c->appendByStringIndices("a", "b", textList({"2"}), "");
    b.c->appendByIndices("a", "a", intList({2}), "");
    // The last three entries come one from each call: c is index 4 and zz is not found, "b" with
    // "2" is b2 at index 3, and number 2 after "a" is a2 at index 1.
    EXPECT_EQ(intsOf(list.get()), (std::vector<int32_t>{0, 2, 3, 4, 3, 1}));
    // Each call is wrapped on its own, because the first warning would otherwise end the action
    // and hide the rest.
    for (const auto& appendTo : std::vector<std::function<void()>>{
             [&] { b.c->append("z", intList({0})); },
             [&] { b.c->appendByNames("z", textList({"c"})); },
             [&] { b.c->appendByStringIndices("z", "b", textList({"1"}), ""); },
             [&] { b.c->appendByIndices("z", "b", intList({1}), ""); },
             [&] { b.c->appendByPrefix("z", "b"); },
         })
        EXPECT_EQ(warningOf(appendTo), "No animation called \"z\"");
}

// Frames of destroyed graphics are left out; by name the lists are script arrays.
TEST(AnimationBuilders, RemoveInvalidFramesTakesOutDestroyedGraphics) {
    Built b(named({"a1", "a2"}));
    const auto gone = OrbGraphic::fromBitmapData(rt::make<platform::BitmapData>(1, 1), false, std::nullopt, false);
    gone->destroy();
    const auto& frames = b.sprite->frames->frames;
    const auto stale = rt::make<OrbFrame>(gone), stale2 = rt::make<OrbFrame>(gone);
    // One stale frame sits between valid ones and one at the end, so a removal that skips the item
    // after a removed one, or misses the tail, would show.
    std::vector<rt::Ref<OrbFrame>> list{frames[0], stale, frames[1], stale2};
    // The list is edited in place, and the frames taken out are returned in their old order.
    EXPECT_EQ(b.c->removeInvalidFrames(list), (std::vector<rt::Ref<OrbFrame>>{stale, stale2}));
    EXPECT_EQ(list, (std::vector<rt::Ref<OrbFrame>>{frames[0], frames[1]}));

    // The array starts with only a stale frame and must end with a1 and a2, which shows that the
    // result is written into the caller's array.
    const auto array = rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(stale)});
    const rt::Value c(b.c);
    rt::callMethod(c, "findByPrefix", std::vector<rt::Value>{rt::Value(array), "a"});
    EXPECT_EQ(array->items, (std::vector<rt::Value>{rt::Value(frames[0]), rt::Value(frames[1])}));
    const auto indices = rt::make<rt::Array>();
    // With the frames reversed to a2, a1, the indices 0, 1 can only come from sorting by the
    // number in the name.
    std::reverse(array->items.begin(), array->items.end());
    rt::callMethod(c, "byPrefixHelper", std::vector<rt::Value>{rt::Value(indices), rt::Value(array), "a"});
    EXPECT_EQ(intsOf(indices.get()), (std::vector<int32_t>{0, 1}));
    // A list of no frames from a script adds nothing.
    rt::callMethod(c, "byPrefixHelper", std::vector<rt::Value>{rt::Value(indices), rt::Value(textList({"x"})), "a"});
    EXPECT_EQ(indices->length(), 2);
}

TEST(AnimationBuilders, CopyFromRebuildsAndPlays) {
    Built from(6);
    from.c->add("idle", intList({1, 2, 3}), 12, false, true);
    from.c->add("walk", intList({4, 5}));
    // Set to a value other than 0 so that the check of loopPoint below shows it is not copied.
    from.c->getByName("idle")->loopPoint = 1;
    from.c->play("idle");
    // At 12 frames a second a frame lasts about 0.083 s, so 0.1 s moves past the first one. The
    // copy must still start at position 0.
    from.c->update(0.1);
    // Index 5 is not among idle's frames 1, 2, 3, so finding it in the copy shows that the shown
    // frame is carried over separately from the animation.
    from.c->set_frameIndex(5);

    Built to(5);
    to.c->add("old", intList({0}));
    // Held here so that the animation can still be examined after the copy has removed it from the
    // controller.
    const rt::Ref<OrbAnimation> old = to.c->getByName("old");
    // With five frames, walk's list {4, 5} loses the 5, which sets off the warning.
    EXPECT_EQ(warningOf([&] { to.c->copyFrom(from.c.get()); }),
              "Could not add frames above 4 to animation: \"walk\"");
    EXPECT_EQ(old->frames, nullptr);
    // The warning ended the copy inside `add`: copy again quietly with frames for every index.
    Built full(6);
    EXPECT_EQ(full.c->copyFrom(from.c.get()), full.c.get());
    EXPECT_EQ(full.c->getNameList(), (std::vector<std::string>{"idle", "walk"}));
    const rt::Ref<OrbAnimation> idle = full.c->getByName("idle");
    // Both controllers share one list object, so appending to idle in either of them extends it in
    // both.
    EXPECT_EQ(idle->frames, from.c->getByName("idle")->frames);
    EXPECT_EQ(idle->frameRate, 12);
    EXPECT_FALSE(idle->looped);
    EXPECT_TRUE(idle->flipX);
    EXPECT_EQ(idle->loopPoint, 0);
    EXPECT_EQ(full.c->get_curAnim(), idle);
    EXPECT_EQ(idle->curFrame, 0);
    EXPECT_EQ(full.c->frameIndex, 5);
    EXPECT_EQ(shownIndex(*full.sprite), 5);
}

}  // namespace
