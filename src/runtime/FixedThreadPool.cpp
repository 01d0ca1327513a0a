#include "runtime/FixedThreadPool.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/Error.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptErrand.h"
#include "runtime/ThreadsAtExit.h"

namespace rt {

// Every pool's workers, with the queue they share: the workers of a pool shut down are joined
// once they have all returned, and at the process's exit every pool's are stopped and joined.
class FixedThreadPool::Crews {
public:
    static Crews& get() {
        static Crews* const crews = [] {
            auto* made = new Crews;  // never destroyed: the exit joins through it
            ThreadsAtExit::add([made] { made->stopAll(); });
            return made;
        }();
        return *crews;
    }

    // Takes the threads only once nothing can fail: when it raises, they are still the caller's.
    void add(const std::shared_ptr<Queue>& queue, std::vector<std::thread>& threads) {
        const std::lock_guard lock(mutex_);
        joinEnded();
        if (crews_.size() == crews_.capacity()) crews_.reserve(std::max<size_t>(8, 2 * crews_.size()));
        crews_.push_back({queue, std::move(threads), ::getpid()});
    }

    // Joins the workers of the queues stopped whose workers have all returned.
    void joinEnded() {
        std::erase_if(crews_, [](Crew& crew) {
            if (crew.process != ::getpid()) return false;
            {
                const std::lock_guard lock(crew.queue->mutex);
                if (!crew.queue->stopping || crew.queue->working > 0) return false;
            }
            for (std::thread& thread : crew.threads) thread.join();
            return true;
        });
    }

private:
    struct Crew {
        std::shared_ptr<Queue> queue;
        std::vector<std::thread> threads;
        // The process that started them: a forked child has none of them.
        pid_t process;
    };

    // The queued tasks are dropped: no one is left to use what they would make.
    void stopAll() {
        std::vector<Crew> crews;
        {
            const std::lock_guard lock(mutex_);
            crews.swap(crews_);
        }
        for (Crew& crew : crews) {
            if (crew.process != ::getpid()) continue;
            std::deque<Queue::Task> dropped;
            {
                const std::lock_guard lock(crew.queue->mutex);
                crew.queue->stopping = true;
                dropped.swap(crew.queue->tasks);
            }
            crew.queue->wake.notify_all();
            for (std::thread& thread : crew.threads) thread.join();
        }
    }

    std::mutex mutex_;
    std::vector<Crew> crews_;
};

FixedThreadPool::FixedThreadPool(int32_t workers, Owner owner) : workers_(workers) {
    if (owner == Owner::runningScript) queue_->started.take(ScriptStarts::threads, workers_);
    else ScriptStarts::threads.checkRoom(workers_);
    start();
    if (owner != Owner::runningScript) return;
    try {
        endWithTheRunningScript();
    } catch (...) {
        shutdown();  // no one gets the pool: its idle workers are joined
        throw;
    }
}

FixedThreadPool::~FixedThreadPool() { shutdown(); }

void FixedThreadPool::start() {
    owner_ = ::getpid();
    queue_->process = owner_;
    std::vector<std::thread> threads;
    queue_->working = workers_;
    // A start that fails part way (a thread the system refused, room for the lists refused at the
    // scripts' bound) stops and joins the threads started so far, which a std::thread needs
    // before it goes, and leaves the pool shut down.
    const auto stopStarted = [&] {
        {
            const std::lock_guard lock(queue_->mutex);
            queue_->stopping = true;
            queue_->working -= workers_ - static_cast<int32_t>(threads.size());
            queue_->giveBackIfDone();
        }
        shutDown_ = true;
        queue_->wake.notify_all();
        for (std::thread& thread : threads) thread.join();
    };
    try {
        threads.reserve(static_cast<size_t>(workers_));
        for (int32_t i = 0; i < workers_; ++i) threads.emplace_back([queue = queue_] { work(queue); });
        Crews::get().add(queue_, threads);
    } catch (const std::system_error& refused) {
        stopStarted();
        throw Error(Value(std::string("The thread pool's threads could not start (") + refused.what() + ")"));
    } catch (...) {
        stopStarted();
        throw;
    }
}

void FixedThreadPool::run(std::function<void()> task, std::function<void()> dropped) {
    // A task queued by a script's work (a song it asked to load) is that script's errand on the
    // worker: what it allocates is charged to the scripts' memory and refused past their bound.
    const ScriptHost::Life script = ScriptErrand::current();
    if (::getpid() != owner_) {
        // A forked child has none of the workers: it starts its own, leaving the parent's queue
        // untouched (locking it could wait for a thread that only the parent has).
        queue_ = std::make_shared<Queue>();
        start();
    }
    std::shared_ptr<Errands> errands;
    bool tie = false;
    {
        std::lock_guard lock(queue_->mutex);
        // A pool shut down has no workers left to take the task: it would never run.
        if (queue_->stopping) throw Error(Value("Thread pool is shut down"));
        if (script) errands = errandsOf(script, tie);
        queue_->tasks.push_back({std::move(task), std::move(dropped), errands});
        if (errands) {
            ++queue_->errands;
            errandsUnended_.fetch_add(1, std::memory_order_relaxed);
        }
    }
    queue_->wake.notify_one();
    // Tied outside the lock: a script that has ended drops the task at once.
    if (!tie) return;
    if (ScriptHost* host = *script) host->endsWithIt(errands);
    else errands->scriptEnded();
}

std::shared_ptr<FixedThreadPool::Errands> FixedThreadPool::errandsOf(const ScriptHost::Life& script, bool& tie) {
    std::erase_if(queue_->scripts, [](const std::weak_ptr<Errands>& gone) { return gone.expired(); });
    for (const std::weak_ptr<Errands>& held : queue_->scripts)
        if (std::shared_ptr<Errands> errands = held.lock(); errands && errands->script == script && !errands->stop.stop_requested())
            return errands;
    auto made = std::make_shared<Errands>(queue_, script);
    queue_->scripts.push_back(made);
    tie = true;
    return made;
}

void FixedThreadPool::Errands::scriptEnded() noexcept {
    const std::shared_ptr<Queue> queue = this->queue.lock();
    if (!queue) {
        stop.request_stop();
        return;
    }
    // Taken out under the lock, let go of outside it: what they hold may be large. The stop is
    // requested only once they are out, so that a running task that ends at it leaves its worker
    // none of them to take.
    std::deque<Queue::Task> dropped;
    try {
        const std::lock_guard lock(queue->mutex);
        const auto mine = std::stable_partition(queue->tasks.begin(), queue->tasks.end(),
                                                [this](const Queue::Task& task) { return task.errand.get() != this; });
        dropped.assign(std::make_move_iterator(mine), std::make_move_iterator(queue->tasks.end()));
        queue->tasks.erase(mine, queue->tasks.end());
        const auto n = static_cast<int32_t>(dropped.size());
        queue->errands -= n;
        errandsUnended_.fetch_sub(n, std::memory_order_release);
        queue->giveBackIfDone();
    } catch (const std::exception& error) {
        // Left queued, the tasks run with their stop requested.
        std::fprintf(stderr, "a script's tasks were not dropped as it ended: %s\n", error.what());
    }
    stop.request_stop();
    for (Queue::Task& task : dropped)
        if (task.dropped) try {
                task.dropped();
            } catch (...) {
                std::fprintf(stderr, "a dropped task's ending failed\n");
            }
}

void FixedThreadPool::shutdown() {
    shutDown_ = true;
    if (::getpid() != owner_) {
        queue_ = std::make_shared<Queue>();
        queue_->stopping = true;
        return;
    }
    stop(*queue_);
}

void FixedThreadPool::stop(Queue& queue) {
    if (queue.process != ::getpid()) return;
    bool idle = false;
    {
        std::lock_guard lock(queue.mutex);
        queue.stopping = true;
        // The game's pool goes on running scripts' work: its workers are theirs until it has run.
        if (queue.errands > 0) queue.started.count(ScriptStarts::threads, queue.working);
        queue.giveBackIfDone();
        idle = queue.tasks.empty() && queue.busy == 0;
    }
    queue.wake.notify_all();
    if (idle) {
        // No worker holds a task: each returns as soon as it wakes.
        std::unique_lock lock(queue.mutex);
        queue.returned.wait(lock, [&] { return queue.working == 0; });
    }
    Crews::get().joinEnded();
}

void FixedThreadPool::Queue::scriptEnded() noexcept {
    endedWithScript = true;
    try {
        stop(*this);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "a thread pool did not stop with its script: %s\n", error.what());
    }
}

void FixedThreadPool::endWithTheRunningScript() {
    if (ScriptHost* script = RunningScript::currentHost()) script->endsWithIt(queue_);
}

int32_t FixedThreadPool::hardwareThreads() { return static_cast<int32_t>(std::thread::hardware_concurrency()); }

void FixedThreadPool::work(const std::shared_ptr<Queue>& queue) {
    ThreadsAtExit::name("pool");
    for (;;) {
        Queue::Task task;
        {
            std::unique_lock lock(queue->mutex);
            queue->wake.wait(lock, [&] { return queue->stopping || !queue->tasks.empty(); });
            if (queue->tasks.empty()) {
                --queue->working;
                queue->returned.notify_all();
                return;
            }
            task = std::move(queue->tasks.front());
            queue->tasks.pop_front();
            ++queue->busy;
        }
        // Nothing a task raises may leave a worker (it would end the program): the task's owner
        // catches what it can report, and anything left ends only that task.
        try {
            if (task.errand) {
                const ScriptErrand errand(task.errand->script, task.errand->stop.get_token());
                task.run();
            } else {
                task.run();
            }
        } catch (const Error& error) {
            std::fprintf(stderr, "a worker task failed: %s\n", error.value().toString().c_str());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "a worker task failed: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "a worker task failed\n");
        }
        // What the task holds goes before its counts and share of the threads do.
        task.run = nullptr;
        task.dropped = nullptr;
        const bool errand = std::exchange(task.errand, nullptr) != nullptr;
        const std::lock_guard lock(queue->mutex);
        --queue->busy;
        if (errand) {
            --queue->errands;
            errandsUnended_.fetch_sub(1, std::memory_order_release);
        }
        queue->giveBackIfDone();
    }
}

// Scripts may make a pool and shut it down; the size is kept to what a machine can run.
RT_REFLECT(FixedThreadPool, "sys.thread.FixedThreadPool", Object) {
    r.construct([](Args a) {
        return make<FixedThreadPool>(std::clamp(a.integer(0, 1), 1, 256), FixedThreadPool::Owner::runningScript);
    });
    r.method("shutdown", &FixedThreadPool::shutdown);
}

}  // namespace rt
