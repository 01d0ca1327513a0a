#include "runtime/ScriptMemory.h"

#include "runtime/CycleCollector.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/UnwindPath.h"

namespace rt {

constinit thread_local bool detail::chargedWork = false;
constinit thread_local int detail::refusalsHeld = 0;

namespace {

// Blocks from this size on are refused by the allocator past the bound, where the error can be
// raised (raisesSafelyFrom); smaller ones are only counted there, which spares the look at the
// stack to the blocks that matter.
constexpr size_t kRefusedFrom = 4096;

bool overLimit(size_t now, size_t bytes) noexcept {
    const size_t limit = ScriptMemory::limit.load(std::memory_order_relaxed);
    return bytes > limit || now > limit - bytes;
}

}  // namespace

// Not inlined: the error is raised into the caller, whose frame the refusal looks at first.
[[gnu::noinline]] size_t ScriptMemory::chargeScriptBlock(size_t bytes) {
    const size_t before = held_.fetch_add(bytes, std::memory_order_relaxed);
    if (!overLimit(before, bytes)) [[likely]] return bytes;
    if (bytes < kRefusedFrom || detail::refusalsHeld > 0 || !raisesSafelyFrom(__builtin_return_address(0)))
        return bytes;
    held_.fetch_sub(bytes, std::memory_order_relaxed);
    // The error's own few blocks are not refused in turn.
    const Unrefused raising;
    throw Error(Value(message()));
}

bool ScriptMemory::chargeLibraryBlock(size_t bytes, size_t& charged) noexcept {
    charged = 0;
    if (!charging()) return true;
    if (!take(bytes, detail::refusalsHeld == 0)) return false;
    charged = bytes;
    return true;
}

bool ScriptMemory::take(size_t bytes, bool refusable) noexcept {
    if (!refusable) {
        held_.fetch_add(bytes, std::memory_order_relaxed);
        return true;
    }
    size_t now = held();
    do {
        if (overLimit(now, bytes)) return false;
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
