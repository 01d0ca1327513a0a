#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <typeinfo>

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

    // A new object given to the pool, which alone holds it from then on.
    Counted* putNew() {
        const auto object = rt::make<Counted>();
        pool->put(object.get());
        return object.get();
    }
};

TEST_F(PoolFixture, EmptyPoolMakesEveryTime) {
    pool->get();
    pool->get();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool->get_length(), 0);
}

TEST_F(PoolFixture, LastInFirstOut) {
    Counted* a = putNew();
    Counted* b = putNew();
    EXPECT_EQ(pool->get_length(), 2);
    EXPECT_EQ(pool->get().rawObject(), b);
    EXPECT_EQ(pool->get_length(), 1);
    EXPECT_EQ(pool->get().rawObject(), a);
    EXPECT_EQ(pool->get_length(), 0);
    EXPECT_EQ(made, 0);
}

TEST_F(PoolFixture, PutIgnoresObjectsAlreadyAvailable) {
    Counted* a = putNew();
    pool->put(a);
    EXPECT_EQ(pool->get_length(), 1);
    EXPECT_EQ(a->destroys, 1);
    const rt::Value taken = pool->get();
    pool->put(a);  // handed out: returned and destroyed again
    EXPECT_EQ(pool->get_length(), 1);
    EXPECT_EQ(a->destroys, 2);
    pool->put(nullptr);
    pool->putUnsafe(nullptr);
    EXPECT_EQ(pool->get_length(), 1);
}

// What `get` takes from the store is handed out only when the store alone holds it: an object put
// twice is handed out once, and one its putter still holds is passed over (and dropped) for a new
// one.
TEST_F(PoolFixture, HandsOutOnlyWhatTheStoreAloneHolds) {
    Counted* twice = nullptr;
    {
        const auto object = rt::make<Counted>();
        twice = object.get();
        pool->putUnsafe(twice);
        pool->putUnsafe(twice);
    }
    EXPECT_EQ(pool->get_length(), 2);
    const rt::Value first = pool->get();
    EXPECT_EQ(first.rawObject(), twice);
    EXPECT_NE(pool->get().rawObject(), twice);
    EXPECT_EQ(made, 1);

    const rt::Ref<Counted> kept = rt::make<Counted>();
    pool->put(kept.get());
    EXPECT_NE(pool->get().rawObject(), kept.get());
    EXPECT_EQ(pool->get_length(), 0);
    EXPECT_EQ(made, 2);
}

// A store a script broke: taken away, a count past either end, entries that are no objects.
TEST_F(PoolFixture, ABrokenStoreHandsOutNewObjects) {
    const std::function<void(OrbPool&)> breaks[] = {
        [](OrbPool& p) { p._pool = nullptr; },
        [](OrbPool& p) { p._count = 1000000; },
        [](OrbPool& p) { p._count = -3; },
        [](OrbPool& p) { p._pool = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(1), rt::Value("x"), rt::Value()}); },
    };
    for (size_t i = 0; i < std::size(breaks); ++i) {
        putNew();
        breaks[i](*pool);
        const int before = made;
        for (int taken = 0; taken < 4; ++taken) EXPECT_NE(pool->get().as<Counted>(), nullptr) << "break " << i;
        EXPECT_GE(made, before + 3) << "break " << i;
        Counted* back = putNew();
        EXPECT_EQ(pool->get().rawObject(), back) << "break " << i;
    }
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
    Counted* a = putNew();
    putNew();
    rt::Ref<rt::Array> old = pool->clear();
    EXPECT_EQ(pool->get_length(), 0);
    ASSERT_EQ(old->length(), 2);
    EXPECT_EQ(old->get(0).rawObject(), a);
}

// `handedOut` counts every object taken, made or available; room reserved for returns changes
// neither the available objects nor their order.
TEST_F(PoolFixture, HandedOutAndReservedRoom) {
    putNew();
    pool->get();
    pool->get();
    EXPECT_EQ(pool->handedOut(), 2);
    Counted* a = putNew();
    pool->reserve(50);
    EXPECT_GE(pool->_pool->items.capacity(), 51u);
    Counted* b = putNew();
    EXPECT_EQ(pool->get_length(), 2);
    EXPECT_EQ(pool->get().rawObject(), b);
    EXPECT_EQ(pool->get().rawObject(), a);
    EXPECT_EQ(pool->handedOut(), 4);
}

TEST(OrbPool, NullFactoryRaises) {
    auto pool = rt::make<OrbPool>(nullptr);
    EXPECT_THROW(pool->get(), rt::Error);
    EXPECT_THROW(pool->preAllocate(1), rt::Error);
}

// A function of a script that has ended.
struct EndedFunction : rt::Function {
    rt::Value call(std::span<const rt::Value>) override { return rt::Value(); }
    bool ended() const override { return true; }
};

// A pool of a class calls a factory put in its own's place while that makes objects of the class
// that nothing else holds, makes one itself when it gives anything else, and takes its own back
// once the other is none or has ended.
TEST(OrbPool, AFactoryInTheOwnsPlaceIsCalledWhileItGivesUsableObjects) {
    const rt::Ref<OrbPool> pool = OrbPool::of<Counted>("Counted");
    const rt::Value first = pool->get(), second = pool->get();
    EXPECT_NE(first.as<Counted>(), nullptr);
    EXPECT_NE(first.rawObject(), second.rawObject());

    const rt::Ref<rt::Function> own = pool->get_constructor();
    struct Other : Counted {};
    const rt::Ref<Counted> held = rt::make<Counted>();
    const struct {
        const char* name;
        std::function<rt::Value()> make;
        bool handedOut;
    } kCases[] = {{"a new object of the class", [] { return rt::Value(rt::make<Counted>()); }, true},
                  {"a plain value", [] { return rt::Value(7); }, false},
                  {"an object of another class", [] { return rt::Value(rt::make<Other>()); }, false},
                  {"an object held elsewhere", [&] { return rt::Value(held); }, false}};
    for (const auto& c : kCases) {
        int called = 0;
        const rt::Object* made = nullptr;
        pool->_constructor = rt::makeFunction("other", 0, [&](std::span<const rt::Value>) {
            ++called;
            rt::Value v = c.make();
            made = v.rawObject();
            return v;
        });
        const rt::Value taken = pool->get();
        EXPECT_EQ(called, 1) << c.name;
        ASSERT_NE(taken.rawObject(), nullptr) << c.name;
        EXPECT_EQ(typeid(*taken.rawObject()), typeid(Counted)) << c.name;
        // (What was passed over may be gone, its address another's.)
        if (c.handedOut) EXPECT_EQ(taken.rawObject(), made) << c.name;
        EXPECT_NE(taken.rawObject(), held.get()) << c.name;
    }
    for (const rt::Ref<rt::Function>& gone : {rt::Ref<rt::Function>(), rt::Ref<rt::Function>(rt::make<EndedFunction>())}) {
        pool->_constructor = gone;
        EXPECT_EQ(pool->get_constructor(), own);
        EXPECT_NE(pool->get().as<Counted>(), nullptr);
        EXPECT_EQ(pool->_constructor, own);
    }
}

// The game's takers get an object of their class from any pool, or from none.
TEST(OrbPool, TakeGivesTheTakersClassWhateverThePool) {
    const rt::Ref<OrbPool> ofValues = rt::make<OrbPool>(rt::makeFunction("x", 0, [](std::span<const rt::Value>) { return rt::Value("x"); }));
    const rt::Ref<OrbPool> withoutFactory = rt::make<OrbPool>(nullptr);
    for (const rt::Ref<OrbPool>& pool : {rt::Ref<OrbPool>(), ofValues, withoutFactory}) {
        const rt::Ref<Counted> taken = OrbPool::take<Counted>(pool);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->refCount(), 1);
    }
}

TEST(PoolFactory, FunctionsPassThrough) {
    auto fn = rt::makeFunction("f", 0, [](std::span<const rt::Value>) { return rt::Value(1); });
    EXPECT_EQ(PoolFactory::fromFunction(fn), fn);
    EXPECT_EQ(PoolFactory::getFunction(fn), fn);
}

}  // namespace
