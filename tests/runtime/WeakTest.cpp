#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ErrorOf.h"
#include "runtime/Array.h"
#include "runtime/Weak.h"

namespace rt::test {
namespace {

// Every weak reference to an object reads null once the object is deleted, however many there are
// and whatever they read before; one moved to another object no longer follows the first.
TEST(Weak, ReadsNullOnceTheObjectIsGone) {
    Ref<Array> kept = make<Array>();
    Weak<Array> moved;
    std::vector<Weak<Array>> weak(3);
    {
        Ref<Array> dropped = make<Array>();
        for (Weak<Array>& w : weak) w = dropped.get();
        const Weak<Array> copy = weak[0];
        moved = dropped;
        moved = kept.get();
        dropped->destroy();
        EXPECT_EQ(weak[1].get(), dropped.get()) << "destroyed, still there";
        EXPECT_EQ(copy.get(), dropped.get());
    }
    for (const Weak<Array>& w : weak) {
        EXPECT_EQ(w.get(), nullptr);
        EXPECT_EQ(errorOf([&] { w->length(); }), "Null Object Reference");
        EXPECT_TRUE(Convert<Weak<Array>>::toValue(w).isNull());
    }
    EXPECT_EQ(moved.get(), kept.get());
    kept = nullptr;
    EXPECT_EQ(moved.get(), nullptr);
}

// Objects deleted on other threads clear the references to them as well.
TEST(Weak, ObjectsDeletedOnAnyThread) {
    std::vector<Weak<Array>> weak(8);
    std::vector<std::thread> threads;
    for (Weak<Array>& w : weak) {
        Ref<Array> a = make<Array>();
        w = a.get();
        threads.emplace_back([a = std::move(a)]() mutable { a = nullptr; });
    }
    for (std::thread& t : threads) t.join();
    for (const Weak<Array>& w : weak) EXPECT_EQ(w.get(), nullptr);
}

}  // namespace
}  // namespace rt::test
