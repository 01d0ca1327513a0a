#pragma once

#include <atomic>
#include <source_location>
#include <type_traits>

#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Ref.h"

namespace rt {

namespace detail {

// What a weak reference watches: the object it reads, and the same pointer as its own type. The
// object's deletion clears both (Object::~Object), on whatever thread it goes. The slot itself is
// the entry of the table of watchers (Weak.cpp), linked into the chain of its object's bucket, so
// watching and letting go never allocate.
class WeakSlot {
public:
    WeakSlot(const WeakSlot&) = delete;
    WeakSlot& operator=(const WeakSlot&) = delete;

protected:
    constexpr WeakSlot() noexcept = default;
    ~WeakSlot() { watch(nullptr, nullptr); }

    // Watches `object` (typed: the same object as the weak reference's type), or nothing.
    void watch(const Object* object, void* typed) noexcept;
    void* typed() const noexcept { return typed_.load(std::memory_order_acquire); }

private:
    friend class WatcherTable;
    // Guarded by the table's lock: the object watched, and the slot's place in its bucket's chain.
    const Object* object_ = nullptr;
    WeakSlot* next_ = nullptr;
    WeakSlot** link_ = nullptr;  // what points to this slot: its bucket or the slot before it
    std::atomic<void*> typed_{nullptr};
};

}  // namespace detail

// A reference that does not own, for whatever holds an object without keeping it: a back-link to
// a parent or an owner, a static naming the current one of its kind. It reads null once the
// object is deleted, so it never dangles, whatever a script wrote into it and let go of. It reads
// like the raw pointer it stands for (reading costs one load), and reaching through an empty one
// raises "Null Object Reference", as with Ref. An object it reads may be destroyed but is still
// valid memory. Setting one links it into the table of watchers under a lock, which never
// allocates: set it where an object is made or linked rather than per frame, and pass plain
// pointers to functions.
template <class T>
class Weak : detail::WeakSlot {
public:
    constexpr Weak() noexcept = default;
    Weak(T* p) noexcept { set(p); }
    Weak(const Weak& o) noexcept : Weak(o.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Ref<U>& r) noexcept : Weak(static_cast<T*>(r.get())) {}

    Weak& operator=(const Weak& o) noexcept {
        set(o.get());
        return *this;
    }
    Weak& operator=(T* p) noexcept {
        set(p);
        return *this;
    }

    T* get() const noexcept { return static_cast<T*>(typed()); }
    operator T*() const noexcept { return get(); }
    T* operator->() const {
        T* p = get();
        if (!p) [[unlikely]] throwNullReference();
        return p;
    }
    T& operator*() const { return *operator->(); }

private:
    void set(T* p) noexcept { watch(p, p); }
};

template <class T>
T& deref(const Weak<T>& weak, std::source_location where = std::source_location::current()) {
    T* p = weak.get();
    if (!p) throwNullReference(where);
    return *p;
}

template <class U>
    requires std::derived_from<U, Object>
struct Convert<Weak<U>> {
    static Value toValue(const Weak<U>& weak) noexcept { return Value(static_cast<const Object*>(weak.get())); }
    static Weak<U> fromValue(const Value& v) noexcept { return Weak<U>(v.as<U>()); }
};

}  // namespace rt
