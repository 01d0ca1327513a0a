/*
 * Checks the display tree from the outside: child order and parent links, the events sent when a
 * subtree joins or leaves a stage, and the geometry that follows from position, scale, rotation,
 * scroll rectangles and the stage's scale mode. Tree tests give each sprite a name and compare
 * lists of names or EventLog entries, so a wrong order is visible in the failure text. Geometry
 * tests work from numbers small enough to follow by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventListener.h"
#include "runtime/Error.h"

using namespace platform;

namespace {

rt::Ref<Sprite> named(const std::string& name) {
    auto s = rt::make<Sprite>();
    s->name = name;
    return s;
}

std::vector<std::string> childNames(const DisplayObjectContainer& c) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < c.numChildren(); ++i) names.push_back(c.getChildAt(i)->name);
    return names;
}

// Records "<event type>:<object name>" for the listed types on every object given.
struct EventLog {
    std::vector<std::string> entries;
    // The listeners keep a pointer to this log and a reference to the object, so both must outlive
    // any dispatch to it. Comparing currentTarget with the object means a bubbled event is logged
    // only if it names the ancestor it has reached.
    void watch(DisplayObject& o, std::initializer_list<const char*> types) {
        for (const char* type : types)
            o.addEventListener(type, EventListener::make([this, &o](Event& e) {
                if (e.currentTarget() == &o) entries.push_back(e.type() + ":" + o.name);
            }));
    }
};

// Rotation goes through sine and cosine, where a quarter turn leaves tiny remainders instead of
// exact zeros, so the elements are compared with a tolerance.
void expectMatrixNear(const Matrix& m, const Matrix& expected) {
    EXPECT_NEAR(m.a, expected.a, 1e-9);
    EXPECT_NEAR(m.b, expected.b, 1e-9);
    EXPECT_NEAR(m.c, expected.c, 1e-9);
    EXPECT_NEAR(m.d, expected.d, 1e-9);
    EXPECT_NEAR(m.tx, expected.tx, 1e-9);
    EXPECT_NEAR(m.ty, expected.ty, 1e-9);
}

}  // namespace

TEST(DisplayObjectContainer, IndexOperations) {
    auto box = named("box");
    auto a = named("a"), b = named("b"), c = named("c");
    box->addChild(a);
    box->addChild(b);
    box->addChildAt(c, 0);
    EXPECT_EQ(childNames(*box), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(box->getChildIndex(b.get()), 2);
    EXPECT_EQ(a->parent(), box.get());

    // The new index is the place in the finished list: c goes from 0 to 2 and the other two move
    // down by one.
    box->setChildIndex(c.get(), 2);
    EXPECT_EQ(childNames(*box), (std::vector<std::string>{"a", "b", "c"}));
    box->addChild(a);  // already a child: moves to the top
    EXPECT_EQ(childNames(*box), (std::vector<std::string>{"b", "c", "a"}));

    // The removed child is handed back to the caller, and its parent link is cleared.
    EXPECT_EQ(box->removeChildAt(0).get(), b.get());
    EXPECT_EQ(b->parent(), nullptr);
    box->removeChild(c.get());
    EXPECT_EQ(childNames(*box), (std::vector<std::string>{"a"}));

    auto other = named("other");
    other->addChild(a);  // moves from box to other
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_TRUE(other->contains(a.get()));
    // A container counts as containing itself.
    EXPECT_TRUE(other->contains(other.get()));
    EXPECT_FALSE(box->contains(a.get()));
}

TEST(DisplayObjectContainer, RejectsBadIndicesStrangersAndCycles) {
    auto box = named("box"), child = named("child"), stranger = named("stranger");
    box->addChild(child);
    EXPECT_THROW(box->getChildAt(1), rt::Error);
    EXPECT_THROW(box->getChildAt(-1), rt::Error);
    // With one child, index 2 lies beyond even the place after the last child.
    EXPECT_THROW(box->addChildAt(stranger, 2), rt::Error);
    EXPECT_THROW(box->removeChildAt(1), rt::Error);
    EXPECT_THROW(box->setChildIndex(child.get(), 1), rt::Error);
    EXPECT_THROW(box->getChildIndex(stranger.get()), rt::Error);
    EXPECT_THROW(box->removeChild(stranger.get()), rt::Error);
    // Both a container added to itself and an ancestor added to its own descendant would make a
    // loop, and walks up or down the tree would not end.
    EXPECT_THROW(box->addChild(box), rt::Error);
    EXPECT_THROW(child->addChild(box), rt::Error);
    EXPECT_THROW(box->addChild(nullptr), rt::Error);
    // None of the refused calls may leave a half-made change behind.
    EXPECT_EQ(box->numChildren(), 1);
}

TEST(DisplayObjectContainer, AddedAndStageEventsReachTheWholeSubtree) {
    auto stage = rt::make<Stage>(100, 100);
    stage->name = "stage";
    auto parent = named("parent"), child = named("child"), grandchild = named("grandchild");
    child->addChild(grandchild);
    EventLog log;
    // The casts give the list one element type, since Stage and Sprite pointers differ.
    for (DisplayObject* o : {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(parent.get()),
                             static_cast<DisplayObject*>(child.get()), static_cast<DisplayObject*>(grandchild.get())})
        log.watch(*o, {"added", "addedToStage", "removed", "removedFromStage"});

    parent->addChild(child);  // off the stage: "added" only, bubbling to the parent
    EXPECT_EQ(log.entries, (std::vector<std::string>{"added:child", "added:parent"}));
    EXPECT_EQ(grandchild->stage(), nullptr);

    log.entries.clear();
    // "added" goes out first and bubbles from parent to stage. "addedToStage" then visits the
    // subtree from the top down without bubbling: the stage is watched for it too, yet has no
    // entry.
    stage->addChild(parent);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"added:parent", "added:stage", "addedToStage:parent",
                                                     "addedToStage:child", "addedToStage:grandchild"}));
    EXPECT_EQ(grandchild->stage(), stage.get());

    log.entries.clear();
    Stage* seen = nullptr;
    grandchild->addEventListener("removedFromStage", EventListener::make([&](Event&) { seen = grandchild->stage(); }));
    stage->removeChild(parent.get());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"removed:parent", "removed:stage", "removedFromStage:parent",
                                                     "removedFromStage:child", "removedFromStage:grandchild"}));
    EXPECT_EQ(seen, stage.get());  // still on the stage while told it leaves
    EXPECT_EQ(grandchild->stage(), nullptr);
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST(DisplayObjectContainer, ChildrenOutlivingTheirContainerForgetIt) {
    auto child = named("child"), grandchild = named("grandchild");
    child->addChild(grandchild);
    {
        // The only references to stage and parent end with this block, while child and grandchild
        // are still held outside. Every upward link into the destroyed part must be cleared,
        // through the whole subtree, but the link between the two survivors stays.
        auto stage = rt::make<Stage>(10, 10);
        auto parent = named("parent");
        parent->addChild(child);
        stage->addChild(parent);
    }
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
    EXPECT_EQ(grandchild->stage(), nullptr);
    EXPECT_EQ(grandchild->parent(), child.get());
}

TEST(DisplayObject, MatrixComposesScaleRotationAndPosition) {
    auto s = rt::make<Sprite>();
    s->x = 10, s->y = 20, s->scaleX = 2, s->scaleY = 3, s->rotation = 90;
    // With sine 1 and cosine 0, scaleX 2 ends up in b and scaleY 3 in c as -3; the position is
    // added last, unscaled.
    expectMatrixNear(s->matrix(), Matrix{0, 2, -3, 0, 10, 20});
    // The local point (1, 1): scaled to (2, 3), turned a quarter clockwise (y down) to (-3, 2).
    const Point p = s->localToGlobal({1, 1});
    EXPECT_NEAR(p.x, 7, 1e-9);
    EXPECT_NEAR(p.y, 22, 1e-9);
}

TEST(DisplayObject, TransformsConcatenateThroughParentsAndScrollRects) {
    auto outer = rt::make<Sprite>(), inner = rt::make<Sprite>();
    outer->addChild(inner);
    outer->x = 100, outer->scaleX = outer->scaleY = 2;
    inner->x = 5, inner->y = 7;
    // The parent's scale applies to the child's position: 100 + 2 * 5 = 110 and 2 * 7 = 14.
    expectMatrixNear(inner->concatenatedMatrix(), Matrix{2, 0, 0, 2, 110, 14});

    outer->scrollRect = Rectangle{3, 4, 50, 50};  // the content moves by (-3, -4) before scaling
    // Now 100 + 2 * (5 - 3) = 104 and 2 * (7 - 4) = 6. The scroll offset belongs to the parent's
    // content, so it shows in the child's matrix.
    expectMatrixNear(inner->concatenatedMatrix(), Matrix{2, 0, 0, 2, 104, 6});
    // The inverse must undo the scroll offset as well, which brings the child's origin back to (0,
    // 0).
    const Point local = inner->globalToLocal({104, 6});
    EXPECT_NEAR(local.x, 0, 1e-9);
    EXPECT_NEAR(local.y, 0, 1e-9);
}

TEST(DisplayObject, SizeComesFromBoundsAndSettingItScales) {
    auto s = rt::make<Sprite>();
    s->graphics()->beginFill(0xFF0000);
    s->graphics()->drawRect(-5, 0, 20, 10);
    auto pic = rt::make<Bitmap>(rt::make<BitmapData>(4, 6));
    pic->x = 30;
    s->addChild(pic);
    // The rectangle spans x from -5 to 15 and the bitmap from 30 to 34. The gap between them
    // counts, and the height is the larger of 10 and 6.
    EXPECT_DOUBLE_EQ(s->width(), 39);  // -5 .. 34
    EXPECT_DOUBLE_EQ(s->height(), 10);
    const Rectangle b = s->getBounds(nullptr);
    EXPECT_EQ(b, (Rectangle{-5, 0, 39, 10}));

    // Setting a width changes the scale, not the content: 78 / 39 = 2.
    s->setWidth(78);
    EXPECT_DOUBLE_EQ(s->scaleX, 2);
    EXPECT_DOUBLE_EQ(s->width(), 78);
    s->rotation = 90;
    // After a quarter turn the width is the local height of 10 times scaleY, which is still 1.
    EXPECT_NEAR(s->width(), 10, 1e-9);  // in the parent's coordinates

    // The scroll rectangle's size replaces the content's bounds. With a null target the result is
    // in the object's own coordinates, so scale and rotation don't show in it.
    s->scrollRect = Rectangle{0, 0, 8, 9};
    EXPECT_EQ(s->getBounds(nullptr), (Rectangle{0, 0, 8, 9}));
}

TEST(DisplayObject, AlphaIsTheColorTransformsAlphaMultiplier) {
    auto s = rt::make<Sprite>();
    s->setAlpha(0.25);
    EXPECT_DOUBLE_EQ(s->colorTransform.alphaMultiplier, 0.25);
    // No second copy of alpha is kept: replacing the whole colour transform resets it to 1.
    s->colorTransform = ColorTransform{};
    EXPECT_DOUBLE_EQ(s->alpha(), 1);
    // Values above 1 are cut to 1.
    s->setAlpha(3);
    EXPECT_DOUBLE_EQ(s->alpha(), 1);
}

TEST(Stage, ScaleModesMapTheOriginalSizeIntoTheWindow) {
    auto stage = rt::make<Stage>(200, 100);
    stage->setWindowSize(400, 400);
    struct Case {
        StageScaleMode mode;
        StageAlign align;
        Matrix expected;
        int32_t stageWidth;
    };
    // The 200 by 100 stage fits the 400 by 400 window at 2 across and 4 down. SHOW_ALL takes the
    // smaller, giving 400 by 200: TOP leaves no offset, LEFT centres the spare 200 rows at 100.
    // NO_BORDER takes the larger, giving 800 by 400, and centres the 400 extra columns at -200.
    // NO_SCALE at BOTTOM_RIGHT shifts by 400 - 200 and 400 - 100.
    const Case cases[] = {
        {StageScaleMode::NO_SCALE, StageAlign::TOP_LEFT, {1, 0, 0, 1, 0, 0}, 400},
        {StageScaleMode::NO_SCALE, StageAlign::BOTTOM_RIGHT, {1, 0, 0, 1, 200, 300}, 400},
        {StageScaleMode::EXACT_FIT, StageAlign::TOP_LEFT, {2, 0, 0, 4, 0, 0}, 200},
        {StageScaleMode::SHOW_ALL, StageAlign::TOP, {2, 0, 0, 2, 0, 0}, 200},
        {StageScaleMode::SHOW_ALL, StageAlign::LEFT, {2, 0, 0, 2, 0, 100}, 200},
        {StageScaleMode::NO_BORDER, StageAlign::TOP, {4, 0, 0, 4, -200, 0}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(stageScaleModeName(c.mode)) + " " + std::string(stageAlignName(c.align)));
        stage->scaleMode = c.mode;
        stage->align = c.align;
        expectMatrixNear(stage->windowMatrix(), c.expected);
        // NO_SCALE reports the window's width, the scaling modes the original 200.
        EXPECT_EQ(stage->stageWidth(), c.stageWidth);
    }
}

TEST(Stage, FrameRateStaysInRange) {
    auto stage = rt::make<Stage>(10, 10);
    // Out of range rates are moved to the nearest limit, 0.01 or 1000, not refused; zero would
    // leave no finite frame time.
    stage->setFrameRate(0);
    EXPECT_DOUBLE_EQ(stage->frameRate(), 0.01);
    stage->setFrameRate(5000);
    EXPECT_DOUBLE_EQ(stage->frameRate(), 1000);
    stage->setFrameRate(30);
    EXPECT_DOUBLE_EQ(stage->frameRate(), 30);
}
