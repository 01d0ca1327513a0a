#include "runtime/ScriptMemory.h"

#include "runtime/CycleCollector.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace rt {

constinit thread_local bool detail::chargedWork = false;

bool ScriptMemory::take(size_t bytes, bool refusable) noexcept {
    if (!refusable) {
        held_.fetch_add(bytes, std::memory_order_relaxed);
        return true;
    }
    size_t now = held();
    do {
        if (bytes > limit.load(std::memory_order_relaxed) || now > limit.load(std::memory_order_relaxed) - bytes)
            return false;
    } while (!held_.compare_exchange_weak(now, now + bytes, std::memory_order_relaxed));
    return true;
}

void ScriptMemory::reserve(size_t bytes) {
    if (take(bytes, charging())) return;
    // Containers the running script dropped may hold the memory: they are collected, and the
    // memory asked for again.
    if (CycleCollector* collector = detail::currentCollector) {
        collector->collect();
        if (take(bytes, true)) return;
    }
    throw Error(Value(message()));
}

std::string ScriptMemory::message() {
    return "Script ran out of memory (more than " + formatFloat(static_cast<double>(limit.load() >> 20)) + " MB)";
}

void ScriptMemory::Charge::set(size_t bytes) {
    if (bytes > bytes_) {
        if (!charging()) return;
        reserve(bytes - bytes_);
    } else {
        release(bytes_ - bytes);
    }
    bytes_ = bytes;
}

void ScriptMemory::Charge::count(size_t bytes) noexcept {
    if (!charging()) return;
    take(bytes, false);
    bytes_ += bytes;
}

bool ScriptMemory::Charge::claim(size_t bytes) noexcept {
    if (bytes > bytes_ && !take(bytes - bytes_, true)) return false;
    if (bytes < bytes_) release(bytes_ - bytes);
    bytes_ = bytes;
    return true;
}

}  // namespace rt
