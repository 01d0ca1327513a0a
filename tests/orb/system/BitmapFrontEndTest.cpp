#include <gtest/gtest.h>

#include "orb/system/frontEnds/BitmapFrontEnd.h"

namespace {

// A cached graphic as the cache sees it by name.
class CachedGraphic : public rt::Object {
    RT_CLASS(CachedGraphic);

public:
    CachedGraphic(bool persist, int32_t useCount) : persist(persist), useCount(useCount) {}
    bool persist;
    int32_t useCount;
    bool destroyed = false;
    int32_t contexts = 0;
    void destroy() override { destroyed = true; }
    void onContext() { ++contexts; }
};

}  // namespace

RT_REFLECT(CachedGraphic, "tests.CachedGraphic", rt::Object) {
    r.field("persist", &CachedGraphic::persist);
    r.field("useCount", &CachedGraphic::useCount);
    r.method("destroy", &CachedGraphic::destroy);
    r.method("onContext", &CachedGraphic::onContext);
}

namespace {

TEST(BitmapFrontEndTest, ClearCacheKeepsPersistentAndUsedGraphicsResetDropsAll) {
    BitmapFrontEnd bitmap;
    ASSERT_TRUE(bitmap._cache);
    struct Case {
        const char* key;
        bool persist;
        int32_t useCount;
        bool kept;
    };
    const Case cases[] = {{"free", false, 0, false}, {"unused", false, -1, false}, {"used", false, 1, true},
                          {"persist", true, 0, true}};
    for (const Case& c : cases) bitmap._cache->set(c.key, rt::Value(rt::make<CachedGraphic>(c.persist, c.useCount)));
    bitmap._cache->set("other", rt::Value(1));

    bitmap.onContext();
    bitmap.clearCache();
    for (const Case& c : cases) {
        auto* graphic = bitmap._cache->get(c.key).as<CachedGraphic>();
        EXPECT_EQ(graphic != nullptr, c.kept) << c.key;
        if (graphic) {
            EXPECT_EQ(graphic->contexts, 1);
        }
    }
    rt::Value persistent = bitmap._cache->get("persist");
    bitmap.reset();
    EXPECT_EQ(bitmap._cache->size(), 1u);
    EXPECT_TRUE(persistent.as<CachedGraphic>()->destroyed);
}

}  // namespace
