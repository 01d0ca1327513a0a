#include "runtime/Weak.h"

#include <cstdint>
#include <mutex>

namespace rt::detail {

// The weak references by the object each reads, on every thread: a fixed array of buckets by
// the object's address, each the head of a chain of the slots that watch its objects. The slots
// are the chains' links, so nothing is allocated. The table is static storage that is never torn
// down: static weak references outlive static teardown.
class WatcherTable {
public:
    static void watch(WeakSlot& slot, const Object* object, void* typed) noexcept {
        const std::lock_guard lock(mutex_);
        if (slot.object_ != object) {
            if (slot.object_) unlink(slot);
            slot.object_ = object;
            if (object) {
                object->watched_.store(true, std::memory_order_relaxed);
                WeakSlot*& head = buckets_[bucketOf(object)];
                slot.next_ = head;
                slot.link_ = &head;
                if (head) head->link_ = &slot.next_;
                head = &slot;
            }
        }
        slot.typed_.store(typed, std::memory_order_release);
    }

    static void forget(const Object* object) noexcept {
        const std::lock_guard lock(mutex_);
        for (WeakSlot* slot = buckets_[bucketOf(object)]; slot;) {
            WeakSlot* const next = slot->next_;
            if (slot->object_ == object) {
                unlink(*slot);
                slot->object_ = nullptr;
                slot->typed_.store(nullptr, std::memory_order_release);
            }
            slot = next;
        }
    }

private:
    static constexpr unsigned kBucketBits = 12;

    static size_t bucketOf(const Object* object) noexcept {
        // The top bits of the address times 2^64 / phi: aligned addresses spread over every bucket.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(object) * 0x9E3779B97F4A7C15u) >> (64 - kBucketBits));
    }
    static void unlink(WeakSlot& slot) noexcept {
        *slot.link_ = slot.next_;
        if (slot.next_) slot.next_->link_ = slot.link_;
        slot.next_ = nullptr;
        slot.link_ = nullptr;
    }

    static constinit inline std::mutex mutex_;
    static constinit inline WeakSlot* buckets_[size_t(1) << kBucketBits] = {};
};

void WeakSlot::watch(const Object* object, void* typed) noexcept { WatcherTable::watch(*this, object, typed); }

void forgetWatchers(const Object* object) noexcept { WatcherTable::forget(object); }

}  // namespace rt::detail
