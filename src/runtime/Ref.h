#pragma once

#include <cstddef>
#include <functional>
#include <source_location>
#include <type_traits>
#include <utility>

#include "runtime/Object.h"
#include "runtime/ValuePool.h"

namespace rt {

// Raises "Null Object Reference" (rt::Error, Error.h).
[[noreturn]] void throwNullReference(std::source_location where = std::source_location::current());

// Owning pointer to an Object (intrusive count). Null by default.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    // The count is reached through Object, so a class's own `retain` or `release` (an input's
    // release, say) is never called by mistake.
    Ref(T* p) noexcept : p_(p) {
        if (p_) p_->Object::retain();
    }
    Ref(const Ref& o) noexcept : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : Ref(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(static_cast<T*>(o.detach())) {}
    ~Ref() {
        if (p_) p_->Object::release();
    }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Unchecked: null when empty.
    T* get() const noexcept { return p_; }
    // Checked: reaching through an empty reference raises "Null Object Reference", so a null
    // that a script stored in a field gives a script error wherever the object later uses it.
    T* operator->() const {
        if (!p_) [[unlikely]] throwNullReference();
        return p_;
    }
    T& operator*() const {
        if (!p_) [[unlikely]] throwNullReference();
        return *p_;
    }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // Gives up ownership without releasing.
    T* detach() noexcept { return std::exchange(p_, nullptr); }

    template <class U>
    bool operator==(const Ref<U>& o) const noexcept { return p_ == o.get(); }
    bool operator==(const T* o) const noexcept { return p_ == o; }
    bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }

private:
    T* p_ = nullptr;
};

class CycleCollector;
namespace detail {
// The collector that containers made now on this thread go to (CycleCollector.h), or null.
extern constinit thread_local CycleCollector* currentCollector;
void trackContainer(Object* container);
}  // namespace detail

// A container class (one that can hold itself) declares `using CycleCollected = void;`: while a
// cycle collector is current, what make() builds of it goes to that collector.
// Every object that references own is made here: its construction ends once its constructor has
// returned (Object::constructed), and it is a script's own when a script's work makes it
// (ScriptMemory::makingScriptsOwn). The heap charges what a script's call or errand allocates
// (ScriptMemory); one made then of a block of the value pool is charged its size by itself, with
// what a class that declares `heldBytes()` says its object holds of the pool besides from its
// construction on.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->Object::constructed();
    if (ScriptMemory::charging()) {
        if (ScriptMemory::makingScriptsOwn()) object->Object::markMadeByScriptWork();
        size_t pooled = 0;
        if constexpr (std::is_base_of_v<PoolAllocated, T>) pooled = ValuePool::pooledBytes(sizeof(T));
        if constexpr (requires { object->heldBytes(); }) pooled += object->heldBytes();
        if (pooled) object->Object::chargeOwnSize(pooled);
    }
    Ref<T> made(object);
    if constexpr (requires { typename T::CycleCollected; })
        if (detail::currentCollector) detail::trackContainer(made.get());
    return made;
}

// Checked downcast; null when the object is not a T.
template <class T, class U>
Ref<T> cast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace rt

template <class T>
struct std::hash<rt::Ref<T>> {
    size_t operator()(const rt::Ref<T>& r) const noexcept { return std::hash<T*>()(r.get()); }
};
