#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "runtime/Reflect.h"
#include "runtime/ScriptHost.h"
#include "runtime/ScriptStarts.h"

namespace rt {

// A fixed number of worker threads taking tasks in queue order. The owner queues; tasks must
// not queue, stop or destroy the pool they run on. `shutdown` (also on destruction) does not wait
// for work: the queued tasks still run to their end, then the workers stop, and a task given after
// that is refused with an error. A pool shut down idle (every pool a script made, which queues
// nothing) has its workers joined before `shutdown` returns, so that its threads end when it is let
// go of; the workers of other pools shut down are joined once they have ended;
// at the process's exit every pool's workers are stopped, their queued tasks dropped, and joined
// (ThreadsAtExit). A forked child, which has none of the workers, starts its own at its first
// task. A task that raises ends only itself (the error is written to standard error). A task
// queued during a script's work runs as that script's errand (ScriptErrand) and ends with the
// script, on any pool (the game's too): as the script ends, its tasks no worker has taken yet are
// dropped (each one's `dropped` called in its place, on the thread the script ends on) and those
// running are asked to stop through the errand's stop, while the other tasks of the pool go on.
// The game queues on the thread that runs the scripts, where their ends are heard. Scripts reach
// the pool and its `shutdown` by name, never `run`: a script function must run on the game thread.
// The workers of a pool a script makes by name count against the scripts' bound on threads
// (ScriptStarts) until they have returned, after its shutdown, and the pool is shut down as the
// script ends, wherever the game holds it (a field of a game object, a static). A pool the game's
// code makes is the game's, even during a script's call (the song preloader's, made as a script
// chose a week): its workers count nothing while the game keeps it, and its making is refused only
// when the scripts' threads leave no room for them. Once shut down with tasks of scripts' work
// still to run, its workers count until those have run, so that a script having the game make and
// shut down pools of its long work cannot start threads without bound.
class FixedThreadPool final : public Object {
    RT_CLASS(FixedThreadPool);

public:
    // Whose pool it is: the game's, or that of the script whose call makes it by name.
    enum class Owner { game, runningScript };
    explicit FixedThreadPool(int32_t workers, Owner owner = Owner::game);
    ~FixedThreadPool() override;
    FixedThreadPool(const FixedThreadPool&) = delete;
    FixedThreadPool& operator=(const FixedThreadPool&) = delete;

    // `dropped`, if any, is called instead of `task` when the script whose work queued it ends
    // before a worker takes it; it must not queue on this pool.
    void run(std::function<void()> task, std::function<void()> dropped = {});
    void shutdown();
    bool isShutDown() const { return shutDown_ || queue_->endedWithScript.load(std::memory_order_relaxed); }
    int32_t size() const { return workers_; }
    // The number of logical processors; 0 when the system cannot tell.
    static int32_t hardwareThreads();
    // The tasks that scripts' work queued, on every pool, that have not ended yet: what a script's
    // call set going on a pool that outlives it (the song preloader's).
    static int32_t errandsUnended() noexcept { return errandsUnended_.load(std::memory_order_acquire); }

private:
    struct Queue;
    // The tasks one script's work queued on a pool, which end with that script.
    struct Errands final : ScriptHost::Ending {
        Errands(std::weak_ptr<Queue> queue, ScriptHost::Life script) : queue(std::move(queue)), script(std::move(script)) {}
        const std::weak_ptr<Queue> queue;
        const ScriptHost::Life script;
        // Requested as the script ends: its running tasks see it (ScriptErrand::stop).
        std::stop_source stop;
        void scriptEnded() noexcept override;
    };
    // What the workers share with the pool; they keep it alive until they end. It ends with the
    // script that made the pool, if any.
    struct Queue final : ScriptHost::Ending {
        std::mutex mutex;
        std::condition_variable wake;
        // Signalled as each worker returns.
        std::condition_variable returned;
        struct Task {
            std::function<void()> run;
            std::function<void()> dropped;
            // Those of the script whose work queued it (ScriptErrand); null for the game's own.
            std::shared_ptr<Errands> errand;
        };
        std::deque<Task> tasks;
        // The scripts whose tasks are queued or running here, while their end is yet to come.
        std::vector<std::weak_ptr<Errands>> scripts;
        bool stopping = false;
        // Workers that have not returned yet.
        int32_t working = 0;
        // Workers running a task now.
        int32_t busy = 0;
        // Tasks of scripts' work queued or running.
        int32_t errands = 0;
        // The workers' share of the scripts' threads: a pool shut down counts until its workers
        // have run what it had queued (giveBackIfDone).
        ScriptStarts::Share started;
        // The process that started the workers: a forked child has none of them.
        int64_t process = 0;
        // Shut down as the script that made the pool ended.
        std::atomic<bool> endedWithScript = false;
        void scriptEnded() noexcept override;
        // Gives the share back once the pool is shut down with no task queued or running. Called
        // with the mutex held.
        void giveBackIfDone() noexcept {
            if (stopping && tasks.empty() && busy == 0) started.giveBack();
        }
    };
    class Crews;
    static void work(const std::shared_ptr<Queue>& queue);
    void start();
    // Stops the queue's workers once what it holds has run, joining them when it is idle.
    static void stop(Queue& queue);
    // The errands of `script` on this pool, made when it has none, `tie` then set: they are still
    // to be tied to the script's end. Called with the mutex held.
    std::shared_ptr<Errands> errandsOf(const ScriptHost::Life& script, bool& tie);
    // The pool is shut down as the script whose call runs now ends, if any.
    void endWithTheRunningScript();

    static inline std::atomic<int32_t> errandsUnended_{0};

    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
    int32_t workers_ = 0;
    bool shutDown_ = false;
    // The process that started the threads: a forked child has none of them.
    int64_t owner_ = 0;
};

}  // namespace rt
