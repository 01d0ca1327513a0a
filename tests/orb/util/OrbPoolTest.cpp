#include <gtest/gtest.h>

#include <limits>

#include "orb/util/OrbPool.h"
#include "orb/util/PoolFactory.h"
#include "runtime/Error.h"

namespace {

// An object that counts its destroys.
struct Counted : rt::Object {
    int destroys = 0;
    void destroy() override { ++destroys; }
};

struct PoolFixture : ::testing::Test {
    int made = 0;
    rt::Ref<OrbPool> pool = rt::make<OrbPool>(rt::makeFunction("make", 0, [this](std::span<const rt::Value>) {
        ++made;
        return rt::Value(rt::make<Counted>());
    }));
    rt::Ref<Counted> a = rt::make<Counted>(), b = rt::make<Counted>();
};

TEST_F(PoolFixture, EmptyPoolMakesEveryTime) {
    pool->get();
    pool->get();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool->get_length(), 0);
}

TEST_F(PoolFixture, LastInFirstOut) {
    pool->put(a.get());
    pool->put(b.get());
    EXPECT_EQ(pool->get_length(), 2);
    EXPECT_EQ(pool->get().rawObject(), b.get());
    EXPECT_EQ(pool->get_length(), 1);
    EXPECT_EQ(pool->get().rawObject(), a.get());
    EXPECT_EQ(pool->get_length(), 0);
    EXPECT_EQ(made, 0);
}

TEST_F(PoolFixture, PutIgnoresObjectsAlreadyAvailable) {
    pool->put(a.get());
    pool->put(a.get());
    EXPECT_EQ(pool->get_length(), 1);
    EXPECT_EQ(a->destroys, 1);
    pool->get();
    pool->put(a.get());  // only a stale entry: returned and destroyed again
    EXPECT_EQ(pool->get_length(), 1);
    EXPECT_EQ(a->destroys, 2);
    pool->put(nullptr);
    pool->putUnsafe(nullptr);
    EXPECT_EQ(pool->get_length(), 1);
}

TEST_F(PoolFixture, PutUnsafeDoesNotLook) {
    pool->putUnsafe(a.get());
    pool->putUnsafe(a.get());
    EXPECT_EQ(pool->get_length(), 2);
    EXPECT_EQ(pool->get().rawObject(), a.get());
    EXPECT_EQ(pool->get().rawObject(), a.get());
}

TEST_F(PoolFixture, PreAllocateAndClear) {
    pool->preAllocate(3);
    EXPECT_EQ(pool->get_length(), 3);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool->get().as<Counted>()->destroys, 0);
    pool->preAllocate(0);
    pool->preAllocate(-2);
    EXPECT_EQ(pool->get_length(), 2);

    // A factory that makes no object ends even the largest count at once.
    const auto nothing = rt::make<OrbPool>(rt::makeFunction("nothing", 0, [](std::span<const rt::Value>) { return rt::Value(); }));
    nothing->preAllocate(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(nothing->get_length(), 0);

    pool->clear();
    pool->put(a.get());
    pool->put(b.get());
    rt::Ref<rt::Array> old = pool->clear();
    EXPECT_EQ(pool->get_length(), 0);
    ASSERT_EQ(old->length(), 2);
    EXPECT_EQ(old->get(0).rawObject(), a.get());
}

// `handedOut` counts every object taken, made or available; room reserved for returns changes
// neither the available objects nor their order.
TEST_F(PoolFixture, HandedOutAndReservedRoom) {
    pool->put(a.get());
    pool->get();
    pool->get();
    EXPECT_EQ(pool->handedOut(), 2);
    pool->put(a.get());
    pool->reserve(50);
    EXPECT_GE(pool->_pool->items.capacity(), 51u);
    pool->put(b.get());
    EXPECT_EQ(pool->get_length(), 2);
    EXPECT_EQ(pool->get().rawObject(), b.get());
    EXPECT_EQ(pool->get().rawObject(), a.get());
    EXPECT_EQ(pool->handedOut(), 4);
}

TEST(OrbPool, NullFactoryRaises) {
    auto pool = rt::make<OrbPool>(nullptr);
    EXPECT_THROW(pool->get(), rt::Error);
    EXPECT_THROW(pool->preAllocate(1), rt::Error);
}

// A pool of a class makes new objects of it while its factory is the one it was made with, and
// calls whatever factory a script put in its place (or raises for none) from then on.
TEST(OrbPool, ReplacedFactoryOfAClassPoolIsCalled) {
    const rt::Ref<OrbPool> pool = OrbPool::of<Counted>("Counted");
    const rt::Value first = pool->get(), second = pool->get();
    EXPECT_NE(first.as<Counted>(), nullptr);
    EXPECT_NE(first.rawObject(), second.rawObject());

    const rt::Ref<rt::Function> original = pool->_constructor;
    int called = 0;
    pool->_constructor = rt::makeFunction("other", 0, [&called](std::span<const rt::Value>) {
        ++called;
        return rt::Value(7);
    });
    EXPECT_EQ(pool->get().toInt(), 7);
    EXPECT_EQ(called, 1);
    pool->_constructor = nullptr;
    EXPECT_THROW(pool->get(), rt::Error);
    pool->_constructor = original;
    EXPECT_NE(pool->get().as<Counted>(), nullptr);
    EXPECT_EQ(called, 1);
}

TEST(PoolFactory, FunctionsPassThrough) {
    auto fn = rt::makeFunction("f", 0, [](std::span<const rt::Value>) { return rt::Value(1); });
    EXPECT_EQ(PoolFactory::fromFunction(fn), fn);
    EXPECT_EQ(PoolFactory::getFunction(fn), fn);
}

}  // namespace
