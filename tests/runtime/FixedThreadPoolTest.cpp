#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <memory>
#include <thread>

#include "../AsScript.h"
#include "runtime/AddressSanitizer.h"
#include "runtime/Error.h"
#include "runtime/FixedThreadPool.h"
#include "runtime/Mutex.h"
#include "runtime/ScriptErrand.h"
#include "runtime/ScriptStarts.h"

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

// What a script's work queued on a pool that outlives the work (the song preloader's) counts as
// unended until it has run, whoever waits for it; what the game queues of its own does not count.
TEST(FixedThreadPool, TheTasksAScriptsWorkQueuedCountUntilTheyHaveRun) {
    const auto pool = rt::make<rt::FixedThreadPool>(1);
    AsScript script("queuer");
    for (const bool byTheScript : {false, true}) {
        std::promise<void> gate;
        std::shared_future<void> open = gate.get_future().share();
        const int32_t before = rt::FixedThreadPool::errandsUnended();
        const auto queue = [&] { pool->run([open] { open.wait(); }); };
        if (byTheScript) EXPECT_FALSE(script.run(queue));
        else queue();
        EXPECT_EQ(rt::FixedThreadPool::errandsUnended(), before + (byTheScript ? 1 : 0)) << byTheScript;
        // The one worker runs this once the first task has ended.
        std::promise<void> after;
        pool->run([&after] { after.set_value(); });
        gate.set_value();
        after.get_future().wait();
        EXPECT_EQ(rt::FixedThreadPool::errandsUnended(), before) << byTheScript;
    }
}

// What a script's work queued on the game's pool ends with the script: the task no worker had
// taken is dropped (its `dropped` called, never the task), the one running sees its errand's stop,
// the share of the threads a shut-down pool counted for them is given back, and the game's own
// task queued after them runs.
TEST(FixedThreadPool, AScriptsTasksEndWithItAndTheGamesGoOn) {
    for (const bool shutDown : {false, true}) {
        SCOPED_TRACE(shutDown ? "the pool shut down" : "the pool kept");
        const auto pool = rt::make<rt::FixedThreadPool>(1);
        auto script = std::make_unique<AsScript>("queuer");
        const int32_t before = rt::FixedThreadPool::errandsUnended();
        std::promise<void> started;
        std::atomic<bool> sawTheStop{false}, laterRan{false}, laterDropped{false}, gamesRan{false};
        EXPECT_FALSE(script->run([&] {
            pool->run([&] {
                started.set_value();
                while (!rt::ScriptErrand::stopRequested()) std::this_thread::yield();
                sawTheStop = true;
            });
            pool->run([&] { laterRan = true; }, [&] { laterDropped = true; });
        }));
        std::promise<void> gamesDone;
        pool->run([&] {
            gamesRan = !rt::ScriptErrand::stopRequested();
            gamesDone.set_value();
        });
        started.get_future().wait();
        EXPECT_EQ(rt::FixedThreadPool::errandsUnended(), before + 2);
        if (shutDown) {
            pool->shutdown();
            EXPECT_EQ(rt::ScriptStarts::threads.live(), 1);
        }

        script.reset();
        EXPECT_TRUE(laterDropped);
        gamesDone.get_future().wait();
        EXPECT_TRUE(sawTheStop);
        EXPECT_FALSE(laterRan);
        EXPECT_TRUE(gamesRan);
        EXPECT_EQ(rt::FixedThreadPool::errandsUnended(), before);
        // The share goes back as the worker's last task ends, a moment after it signalled.
        for (int i = 0; i < 1'000'000 && rt::ScriptStarts::threads.live() != 0; ++i) std::this_thread::yield();
        EXPECT_EQ(rt::ScriptStarts::threads.live(), 0);
    }
}

// A pool whose threads the system refuses part way through its start (the address space bounded
// to what the process has mapped, so that only stacks the C library kept from threads that ended
// can be had): the start fails with a script error, joining every thread it started, and the
// process goes on. In a child process, which alone has the bound; not under AddressSanitizer,
// whose own mappings a thread needs.
TEST(FixedThreadPool, AStartTheSystemRefusesPartWayJoinsWhatItStarted) {
#ifdef RT_ADDRESS_SANITIZED
    GTEST_SKIP() << "AddressSanitizer ends the process when it cannot map a thread's own memory";
#endif
    const auto refusedPartWay = [] {
        rt::make<rt::FixedThreadPool>(4)->shutdown();  // their stacks are kept for the next threads
        const int before = threadsNow();
        std::ifstream statm("/proc/self/statm");
        size_t pages = 0;
        statm >> pages;
        rlimit saved{};
        getrlimit(RLIMIT_AS, &saved);
        rlimit bounded = saved;
        bounded.rlim_cur = pages * size_t(sysconf(_SC_PAGESIZE)) + (size_t(1) << 20);
        setrlimit(RLIMIT_AS, &bounded);
        std::string error;
        try {
            rt::make<rt::FixedThreadPool>(64);
        } catch (const rt::Error& e) {
            error = e.value().toString();
        }
        setrlimit(RLIMIT_AS, &saved);
        if (error.find("The thread pool's threads could not start") == std::string::npos) return 1;
        if (threadsNow() != before) return 2;
        auto pool = rt::make<rt::FixedThreadPool>(2);  // the process goes on
        pool->shutdown();
        return threadsNow() == before ? 0 : 3;
    };
    EXPECT_EXIT(std::_Exit(refusedPartWay()), testing::ExitedWithCode(0), "");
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
