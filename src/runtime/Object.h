#pragma once

#include <atomic>
#include <cstdint>

namespace rt {

class ClassInfo;
enum class ValueKind : uint8_t;

// Base of every engine and game class that scripts can hold.
//
// Lifetime is an intrusive reference count owned by Ref<T>. `destroy()` is a separate, explicit
// step: it releases resources and drops references, but the memory stays until the last Ref goes,
// so a destroyed object still held by a script is safe to touch. Back-links (parent, owner) are
// raw pointers and never own.
class Object {
public:
    Object() noexcept { live_.fetch_add(1, std::memory_order_relaxed); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { live_.fetch_sub(1, std::memory_order_relaxed); }

    // How many objects exist now, on every thread: a long run that frees what it made comes back
    // to the same count.
    static int64_t liveCount() noexcept { return live_.load(std::memory_order_relaxed); }

    void retain() const noexcept { ++refCount_; }
    // GCC 12 follows this path into values it has just made from numbers, which hold no object,
    // and reports out-of-bounds accesses that cannot happen.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    void release() const noexcept {
        if (--refCount_ == 0) delete this;
    }
#pragma GCC diagnostic pop
    int32_t refCount() const noexcept { return refCount_; }

    // Keeps an object alive through its own constructor while `this` goes to code that takes and
    // drops references before any owner holds it (a display object adding its children); its end
    // leaves the count as it found it, without deleting.
    class ConstructionHold {
    public:
        explicit ConstructionHold(const Object& object) noexcept : object_(object) { object_.retain(); }
        ~ConstructionHold() { --object_.refCount_; }
        ConstructionHold(const ConstructionHold&) = delete;
        ConstructionHold& operator=(const ConstructionHold&) = delete;

    private:
        const Object& object_;
    };

    // Releases resources and drops references; the object stays valid memory.
    virtual void destroy() {}

    // Reflection: the registered class of this object's dynamic type.
    virtual const ClassInfo* classInfo() const;

    // The kind a Value holding this object has: Instance, unless a runtime type says otherwise.
    virtual ValueKind valueKind() const noexcept;

private:
    mutable int32_t refCount_ = 0;
    static inline std::atomic<int64_t> live_{0};
};

}  // namespace rt
