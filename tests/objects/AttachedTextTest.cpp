/*
 * Checks how a text that tracks a sprite takes over position, visibility and alpha on update, and
 * how these and its scale reach its letters.
 */
#include "ObjectsFixture.h"
#include "objects/AttachedText.h"

namespace {

class AttachedTextTest : public ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        letters();
    }
};

TEST_F(AttachedTextTest, ItFollowsItsTracker) {
    // The 300 and 10 are distances from the tracker, not a position: without a tracker x stays 0
    // after an update, and with one at (100, 200) the text stands at (400, 210).
    const rt::Ref<AttachedText> text = rt::make<AttachedText>("ab", 300, 10);
    EXPECT_FALSE(text->bold);
    EXPECT_DOUBLE_EQ(text->scaleX, 1);
    text->update(0);
    EXPECT_DOUBLE_EQ(text->x, 0);

    const rt::Ref<OrbSprite> tracker = rt::make<OrbSprite>(100, 200);
    text->sprTracker = tracker;
    text->update(0);
    EXPECT_DOUBLE_EQ(text->x, 400);
    EXPECT_DOUBLE_EQ(text->y, 210);
    EXPECT_DOUBLE_EQ(text->letterAt(0)->x, 400);
    EXPECT_DOUBLE_EQ(text->letterAt(1)->y, 210);

    // By default visibility is copied and alpha is not, so the tracker's 0.6 leaves the text at 1.
    tracker->set_visible(false);
    tracker->set_alpha(0.6);
    text->update(0);
    EXPECT_FALSE(text->visible);
    EXPECT_FALSE(text->letterAt(0)->visible);
    EXPECT_DOUBLE_EQ(text->alpha, 1);

    text->copyVisible = false;
    text->copyAlpha = true;
    text->set_visible(true);
    text->update(0);
    EXPECT_TRUE(text->letterAt(0)->visible);
    EXPECT_DOUBLE_EQ(text->alpha, 0.6);
    EXPECT_DOUBLE_EQ(text->letterAt(0)->alpha, 0.6);
}

TEST_F(AttachedTextTest, TheScaleReachesTheLetters) {
    const rt::Ref<AttachedText> text = rt::make<AttachedText>("ab", 0, 0, true, 0.5);
    EXPECT_TRUE(text->bold);
    EXPECT_DOUBLE_EQ(text->scaleY, 0.5);
    EXPECT_DOUBLE_EQ(text->letterAt(0)->scale->x, 0.5);
    EXPECT_DOUBLE_EQ(text->letterAt(1)->x, 15);
}

}  // namespace
