#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "runtime/FixedThreadPool.h"
#include "runtime/Mutex.h"

// Shutting down returns at once; the queued tasks still run to their end on the old workers.
TEST(FixedThreadPool, ShutdownLetsTheQueuedTasksFinish) {
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::promise<int> done;
    std::atomic<int> ran{0};
    {
        auto pool = rt::make<rt::FixedThreadPool>(1);
        pool->run([open] { open.wait(); });
        for (int i = 0; i < 3; ++i) pool->run([&ran] { ++ran; });
        pool->run([&done, &ran] { done.set_value(ran.load()); });
        pool->shutdown();
        EXPECT_EQ(ran.load(), 0) << "the worker still waits on the first task";
    }  // the last reference goes too
    gate.set_value();
    EXPECT_EQ(done.get_future().get(), 3);
}

TEST(Mutex, CountsItsHolderAndIgnoresOtherReleases) {
    auto lock = rt::make<rt::Mutex>();
    lock->acquire();
    lock->acquire();  // the holder again: no wait
    std::thread([&] {
        lock->release();  // not the holder: ignored
        EXPECT_FALSE(lock->tryAcquire());
    }).join();
    lock->release();
    std::thread([&] { EXPECT_FALSE(lock->tryAcquire()) << "still held once"; }).join();
    lock->release();
    std::thread([&] {
        EXPECT_TRUE(lock->tryAcquire());
        lock->release();
    }).join();
}
