#include "runtime/Weak.h"

#include <mutex>
#include <unordered_map>

namespace rt::detail {
namespace {

// The weak references by the object each reads, on every thread.
struct Watchers {
    std::mutex mutex;
    std::unordered_multimap<const Object*, WeakSlot*> byObject;
};

Watchers& watchers() {
    static Watchers* w = new Watchers;  // never destroyed: static weak references outlive static teardown
    return *w;
}

}  // namespace

void WeakSlot::watch(const Object* object, void* typed) noexcept {
    Watchers& w = watchers();
    const std::lock_guard lock(w.mutex);
    if (object_) {
        const auto [from, to] = w.byObject.equal_range(object_);
        for (auto it = from; it != to; ++it)
            if (it->second == this) {
                w.byObject.erase(it);
                break;
            }
    }
    object_ = object;
    typed_.store(typed, std::memory_order_release);
    if (!object) return;
    object->watched_.store(true, std::memory_order_relaxed);
    w.byObject.emplace(object, this);
}

void forgetWatchers(const Object* object) noexcept {
    Watchers& w = watchers();
    const std::lock_guard lock(w.mutex);
    const auto [from, to] = w.byObject.equal_range(object);
    for (auto it = from; it != to; ++it) {
        it->second->object_ = nullptr;
        it->second->typed_.store(nullptr, std::memory_order_release);
    }
    w.byObject.erase(from, to);
}

}  // namespace rt::detail
