/*
 * Gives scripts a lock its holder can take repeatedly: mutex_ does the locking, while holder_ and
 * depth_ record who has it and how many times.
 */
#include "runtime/Mutex.h"

namespace rt {

Mutex::~Mutex() {
    if (holder_ != std::this_thread::get_id()) return;
    while (depth_ > 0) {
        --depth_;
        mutex_.unlock();
    }
}

void Mutex::acquire() {
    // Waits before taking state_, which the holder's release needs in order to end this wait.
    mutex_.lock();
    std::lock_guard lock(state_);
    holder_ = std::this_thread::get_id();
    ++depth_;
}

bool Mutex::tryAcquire() {
    if (!mutex_.try_lock()) return false;
    std::lock_guard lock(state_);
    holder_ = std::this_thread::get_id();
    ++depth_;
    return true;
}

void Mutex::release() {
    {
        std::lock_guard lock(state_);
        if (depth_ == 0 || holder_ != std::this_thread::get_id()) return;
        // Cleared before the unlock, so that the next holder's id is not overwritten.
        if (--depth_ == 0) holder_ = {};
    }
    mutex_.unlock();
}

RT_REFLECT(Mutex, "sys.thread.Mutex", Object) {
    r.construct([](Args) { return make<Mutex>(); });
    r.method("acquire", &Mutex::acquire);
    r.method("tryAcquire", &Mutex::tryAcquire);
    r.method("release", &Mutex::release);
}

}  // namespace rt
