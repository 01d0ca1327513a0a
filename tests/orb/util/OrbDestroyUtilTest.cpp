/*
 * Checks that the release helpers destroy, pool, dispose or detach what they are given and hand
 * back null once it is released, so a caller can clear its own reference by assigning the result.
 * Tracked writes its letter to a shared string on each destroy, which shows both order and count.
 * Other tests read state afterwards: the pool flag of a rectangle, the disposed flag of a bitmap,
 * the child count of a container.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/math/OrbRect.h"
#include "orb/util/OrbDestroyUtil.h"
#include "platform/display/Sprite.h"

namespace {

// Records the order in which objects are destroyed.
struct Tracked : rt::Object, IOrbDestroyable {
    // The log is borrowed, so the string has to outlive the last destroy call.
    Tracked(std::string* log, char name) : log(log), name(name) {}
    void destroy() override { *log += name; }
    std::string* log;
    char name;
};

TEST(OrbDestroyUtil, NullsAreSkipped) {
    EXPECT_EQ(OrbDestroyUtil::destroy(rt::Ref<Tracked>()), nullptr);
    EXPECT_EQ(OrbDestroyUtil::put(rt::Ref<OrbRect>()), nullptr);
    EXPECT_EQ(OrbDestroyUtil::destroyArray(static_cast<std::vector<rt::Ref<Tracked>>*>(nullptr)), nullptr);
}

TEST(OrbDestroyUtil, DestroyAndPutReturnNull) {
    std::string log;
    auto t = rt::make<Tracked>(&log, 'a');
    EXPECT_EQ(OrbDestroyUtil::destroy(t), nullptr);
    EXPECT_EQ(log, "a");
    auto rect = OrbRect::get();
    EXPECT_EQ(OrbDestroyUtil::put(rect), nullptr);
    EXPECT_TRUE(rect->_inPool);
}

TEST(OrbDestroyUtil, ArraysAreReleasedInOrderAndEmptied) {
    std::string log;
    std::vector<rt::Ref<Tracked>> objects{rt::make<Tracked>(&log, 'a'), nullptr, rt::make<Tracked>(&log, 'b')};
    EXPECT_EQ(OrbDestroyUtil::destroyArray(&objects), nullptr);
    EXPECT_EQ(log, "ab");
    EXPECT_TRUE(objects.empty());

    // The log carries on from the objects above. Only the first value holds something destroyable;
    // the 3 and the null add nothing, so ab becomes abc.
    std::vector<rt::Value> values{rt::Value(rt::make<Tracked>(&log, 'c')), rt::Value(3), rt::Value()};
    OrbDestroyUtil::destroyArray(&values);
    EXPECT_EQ(log, "abc");
    EXPECT_TRUE(values.empty());

    std::vector<rt::Ref<OrbRect>> rects{OrbRect::get(), OrbRect::get()};
    // A second reference keeps the rectangle readable after its vector is emptied.
    auto first = rects[0];
    OrbDestroyUtil::putArray(&rects);
    EXPECT_TRUE(first->_inPool);
    EXPECT_TRUE(rects.empty());
}

}  // namespace

TEST(OrbDestroyUtil, BitmapsAreKeptOnlyAtTheWantedSize) {
    struct Case {
        double width, height;
        bool kept;
    };
    // The size has to match exactly: 100.5 against a width of 100 is not rounded down, so that
    // bitmap is disposed.
    for (const Case& c : {Case{100, 50, true}, Case{100.5, 50, false}, Case{100, 60, false}}) {
        auto bitmap = rt::make<platform::BitmapData>(100, 50);
        const bool kept = OrbDestroyUtil::disposeIfNotEqual(bitmap.get(), c.width, c.height) == bitmap;
        EXPECT_EQ(kept, c.kept) << c.width << "x" << c.height;
        EXPECT_EQ(bitmap->disposed(), !c.kept);
    }
    EXPECT_EQ(OrbDestroyUtil::dispose(nullptr), nullptr);
}

TEST(OrbDestroyUtil, RemoveChildOnlyDetachesItsOwnChild) {
    auto container = rt::make<platform::Sprite>();
    auto child = rt::make<platform::Sprite>();
    auto stranger = rt::make<platform::Sprite>();
    container->addChild(child.get());
    EXPECT_EQ(OrbDestroyUtil::removeChild(container.get(), stranger.get()), nullptr);
    EXPECT_EQ(OrbDestroyUtil::removeChild(nullptr, child.get()), nullptr);
    EXPECT_EQ(container->numChildren(), 1);
    OrbDestroyUtil::removeChild(container.get(), child.get());
    EXPECT_EQ(container->numChildren(), 0);
}
