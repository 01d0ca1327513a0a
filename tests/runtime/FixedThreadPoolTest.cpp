#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iterator>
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

// The threads of this process now.
int threadsNow() {
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

// An idle pool's workers have ended by the time it is shut down or let go of: its threads do
// not outlive it.
TEST(FixedThreadPool, AnIdlePoolsThreadsEndWithIt) {
    for (const bool letGo : {false, true}) {
        const int before = threadsNow();
        auto pool = rt::make<rt::FixedThreadPool>(8);
        EXPECT_GE(threadsNow(), before + 8);
        if (letGo) pool = nullptr;
        else pool->shutdown();
        EXPECT_LE(threadsNow(), before) << (letGo ? "let go of" : "shut down");
    }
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
