#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "runtime/LiveCount.h"
#include "runtime/ScriptMemory.h"

namespace rt {

class ClassInfo;
class MadeBy;
class Object;
enum class ValueKind : uint8_t;
namespace detail {
class WatcherTable;
// Clears every weak reference (Weak.h) to the object, which is being deleted.
void forgetWatchers(const Object* object) noexcept;
}  // namespace detail

// Base of every engine and game class that scripts can hold.
//
// Lifetime is an intrusive reference count owned by Ref<T>. `destroy()` is a separate, explicit
// step: it releases resources and drops references, but the memory stays until the last Ref goes,
// so a destroyed object still held by a script is safe to touch. Back-links (parent, owner) are
// raw pointers and never own. An object not made by `make` (a local, a member, a static) is never
// deleted by the references to it.
//
// What a script's call or errand allocates is charged to the scripts' memory (ScriptMemory) as it is
// allocated; an object made then of a block of the value pool charges its own size itself, for as
// long as it lives.
class Object {
public:
    Object() noexcept { detail::countLive(1); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (watched_) detail::forgetWatchers(this);
        detail::countLive(-1);
        if (charge_) ScriptMemory::release(chargedBytes());
    }

    // How many objects exist now, on every thread: a long run that frees what it made comes back
    // to the same count.
    static int64_t liveCount() noexcept { return detail::liveObjects(); }

    void retain() const noexcept { ++refCount_; }
    // GCC 12 follows this path into values it has just made from numbers, which hold no object,
    // and reports out-of-bounds accesses that cannot happen.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    void release() const noexcept {
        if (--refCount_ == 0 && !constructing_) delete this;
    }
#pragma GCC diagnostic pop
    int32_t refCount() const noexcept { return refCount_; }
    // Whether the last reference to go deletes it: made by `make`, its construction ended. One
    // that is not (a local, a member, a static) has holders its references do not count.
    bool deletedByLastReference() const noexcept { return !constructing_; }

    // Ends the object's construction (`make` calls it once the constructor has returned): from now
    // on the last reference to go deletes it. Until then no release deletes, so a constructor can
    // hand `this` to code that takes and drops references, and one that raises leaves its members
    // to be destroyed once, by the unwinding, whatever references to the object itself they held
    // (a note that is its own previous note); the failed new-expression then frees the memory.
    void constructed() const noexcept { constructing_ = false; }

    // Charges the object's own size, `bytes` (what it and what it holds from its construction on
    // take of the value pool), for as long as it lives: `make` calls it once for an object made
    // during a script call. It is only counted, never refused here, where no error may be raised: the
    // interpreters refuse a script past the bound at their regular looks (ScriptMemory::checkHeld).
    void chargeOwnSize(size_t bytes) noexcept {
        if (charge_) return;
        // What the allocator takes: the size with the allocator's own word, rounded up to its grain.
        size_t grains = (bytes + sizeof(void*) + kChargeGrain - 1) / kChargeGrain;
        uint16_t scale = 0;
        if (grains > kChargeDigits) [[unlikely]] {
            // Past the digits the charge counts in coarser steps, rounded up, never below the size.
            auto steps = [&] { return (grains + (size_t(1) << scale) - 1) >> scale; };
            while (scale < kMostScale && steps() > kChargeDigits) ++scale;
            grains = steps() < kChargeDigits ? steps() : kChargeDigits;
        }
        charge_ = static_cast<uint16_t>(scale << kDigitBits | grains);
        ScriptMemory::count(chargedBytes());
    }

    // Whether it was made during a script call or errand: the script's own, not the game's.
    // `make` marks it so, whatever its size is charged by (the value pool's block, the heap),
    // unless the engine made it for itself there (ScriptMemory::MadeAs: a part kept on a
    // script's read).
    bool madeByScriptWork() const noexcept { return madeByScript_; }
    void markMadeByScriptWork() noexcept { madeByScript_ = true; }
    // A spare the pool `keeper` keeps is the engine's when the pool is, whoever's work made it;
    // taken up again, it is made anew, by whoever's work takes it (as `make` marks what it makes
    // now): `takenUpAnewFrom` says whether it was. What a script's own pool keeps stays as it is.
    void keptAsSpareBy(const Object& keeper) noexcept {
        if (!keeper.madeByScriptWork()) madeByScript_ = false;
    }
    bool takenUpAnewFrom(const Object& keeper) noexcept {
        if (keeper.madeByScriptWork()) return false;
        madeByScript_ = ScriptMemory::makingScriptsOwn();
        return true;
    }

    // Releases resources and drops references; the object stays valid memory.
    virtual void destroy() {}

    // Reflection: the registered class of this object's dynamic type.
    virtual const ClassInfo* classInfo() const;

    // The kind a Value holding this object has: Instance, unless a runtime type says otherwise.
    virtual ValueKind valueKind() const noexcept;

    // What the game works on frame after frame (a game object, a tween, a timer) keeps whom that
    // work is for (MadeBy), told of each change a script makes of it by name
    // (ScriptChanges::Change): it says so with `noticeChanges` as it is made.
    virtual MadeBy* madeByRecord() noexcept { return nullptr; }
    bool noticesChanges() const noexcept { return noticesChanges_; }
    // Whether a weak reference has ever read it: one that reads it later sees it alive.
    bool weaklyWatched() const noexcept { return watched_.load(std::memory_order_relaxed); }

protected:
    void noticeChanges() noexcept { noticesChanges_ = true; }

private:
    friend class detail::WatcherTable;
    // The grain the charge counts in, about the allocator's. The charge keeps 12 binary digits of
    // grains and a scale of 4: exact up to 64 KiB, within a 2048th above it, up to 2 GiB.
    static constexpr size_t kChargeGrain = 16;
    static constexpr unsigned kDigitBits = 12;
    static constexpr size_t kChargeDigits = (size_t(1) << kDigitBits) - 1;
    static constexpr uint16_t kMostScale = 15;
    size_t chargedBytes() const noexcept {
        return (size_t(charge_ & kChargeDigits) << (charge_ >> kDigitBits)) * kChargeGrain;
    }

    mutable int32_t refCount_ = 0;
    mutable bool constructing_ : 1 = true;
    bool noticesChanges_ : 1 = false;
    bool madeByScript_ : 1 = false;
    // Set once a weak reference has read this object: its deletion then clears them.
    mutable std::atomic<bool> watched_ = false;
    uint16_t charge_ = 0;  // the charge: its grains and their scale
};

}  // namespace rt
