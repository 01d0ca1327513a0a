#include "runtime/ScriptMemory.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "runtime/CycleCollector.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/ScriptBudget.h"
#include "runtime/UnwindPath.h"

namespace rt {

constinit thread_local bool detail::chargedWork = false;
constinit thread_local int detail::refusalsHeld = 0;
constinit thread_local bool detail::enginesOwnWork = false;

namespace {

// Blocks from this size on are refused by the allocator past the bound, where the error can be
// raised (raisesSafelyFrom); smaller ones are only counted there, which spares the look at the
// stack to the blocks that matter.
constexpr size_t kRefusedFrom = 4096;

bool overLimit(size_t now, size_t bytes) noexcept {
    const size_t limit = ScriptMemory::limit.load(std::memory_order_relaxed);
    return bytes > limit || now > limit - bytes;
}

struct GarbageCollectors {
    std::mutex lock;
    std::vector<ScriptMemory::GarbageCollector> all;
};
// Never torn down: a script a static holds may still be refused memory at exit.
GarbageCollectors& garbageCollectors() {
    static auto* const collectors = new GarbageCollectors();
    return *collectors;
}

// Whether this thread collects every script's garbage now: what freeing it runs is not collected
// again.
constinit thread_local bool collectingEveryScript = false;
// Where the last collection of every script's garbage that left no room was: in which outermost
// script call, and what scripts held after it. A call refused again and again at the bound does
// not collect every script each time: not again in that call until they hold a step more (an
// eighth of the bound), some of which may be garbage.
struct FruitlessCollection {
    bool was = false;
    uint64_t call = 0;
    size_t held = 0;
};
constinit thread_local FruitlessCollection lastFruitless;

bool collectingAgainHelps() noexcept {
    const FruitlessCollection& last = lastFruitless;
    const size_t step = ScriptMemory::limit.load(std::memory_order_relaxed) / 8;
    return !last.was || last.call != ScriptBudget::callsBegun() || ScriptMemory::held() >= last.held + step;
}

// Frees what scripts let go of, then counts `bytes` if they fit now: the containers of the
// thread's current collector, and, on the thread a script's call runs on (where the
// interpreters and Lua states run), every live script's garbage.
bool takenAfterCollecting(size_t bytes) {
    if (CycleCollector* collector = detail::currentCollector) {
        collector->collect();
        if (ScriptMemory::take(bytes, true)) return true;
    }
    if (!ScriptBudget::running() || collectingEveryScript || !collectingAgainHelps()) return false;
    std::vector<ScriptMemory::GarbageCollector> collectors;
    {
        GarbageCollectors& c = garbageCollectors();
        const std::lock_guard<std::mutex> held(c.lock);
        collectors = c.all;
    }
    {
        struct Collecting {
            Collecting() noexcept { collectingEveryScript = true; }
            ~Collecting() { collectingEveryScript = false; }
        } const collecting;
        for (const ScriptMemory::GarbageCollector collect : collectors) collect();
    }
    const bool taken = ScriptMemory::take(bytes, true);
    lastFruitless = {!taken, ScriptBudget::callsBegun(), ScriptMemory::held()};
    return taken;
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
    // What scripts let go of may hold the memory: it is freed, and the memory asked for again.
    if (takenAfterCollecting(bytes)) return;
    throw Error(Value(message()));
}

void ScriptMemory::collectsGarbageToo(GarbageCollector collect) {
    GarbageCollectors& c = garbageCollectors();
    const std::lock_guard<std::mutex> held(c.lock);
    if (std::find(c.all.begin(), c.all.end(), collect) == c.all.end()) c.all.push_back(collect);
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
