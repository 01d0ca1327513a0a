#pragma once

#include <cstddef>
#include <source_location>
#include <type_traits>
#include <utility>

#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Ref.h"

namespace rt {

// The object made with `make`.
template <class T>
Ref<T> makeDefault() {
    return make<T>();
}

// A reference field whose object its owner makes only when it is first used: reached through
// `->`, `*`, `get` or `ref`, read or written by name. Until then it holds nothing, so the many
// objects of a class (sprites, notes) that never use one pay neither its block nor its making.
// Used or not, everyone sees the same thing: the object as `make` gives it, then whatever was
// stored there (null included). `make` must give what the owner's construction would have made.
template <class T, Ref<T> (*make)() = &makeDefault<T>>
class MadeOnUse {
public:
    MadeOnUse() noexcept = default;
    // Holds null: used.
    MadeOnUse(std::nullptr_t) noexcept : made_(true) {}
    // Stored (assigned, too): used from now on.
    MadeOnUse(Ref<T> r) noexcept : ref_(std::move(r)), made_(true) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    MadeOnUse(Ref<U> r) noexcept : MadeOnUse(Ref<T>(std::move(r))) {}
    // A copy is a use of the field copied: both then hold its one object.
    MadeOnUse(const MadeOnUse& other) : MadeOnUse(other.ref()) {}
    MadeOnUse& operator=(const MadeOnUse& other) {
        if (this != &other) *this = MadeOnUse(other.ref());
        return *this;
    }
    MadeOnUse(MadeOnUse&&) noexcept = default;
    MadeOnUse& operator=(MadeOnUse&&) noexcept = default;

    // Unused again: the next use makes a new object.
    void makeWhenUsed() noexcept {
        ref_ = nullptr;
        made_ = false;
    }

    T* get() const { return ref().get(); }
    T* operator->() const { return ref().operator->(); }
    T& operator*() const { return *ref(); }
    explicit operator bool() const { return get() != nullptr; }
    operator const Ref<T>&() const { return ref(); }
    // The reference itself, the object made first when it was never used.
    Ref<T>& ref() const {
        if (!made_) [[unlikely]] {
            ref_ = make();
            made_ = true;
        }
        return ref_;
    }
    // What the reference holds without making the object: null while it is unused, for code
    // that takes the unused object's state (as `make` gives it) from elsewhere.
    T* peek() const noexcept { return ref_.get(); }
    // Whether it was never used: it holds nothing only because its object is not made yet.
    bool unused() const noexcept { return !made_; }

private:
    mutable Ref<T> ref_;
    mutable bool made_ = false;
};

// The object; raises "Null Object Reference" when it holds none.
template <class T, Ref<T> (*make)()>
T& deref(const MadeOnUse<T, make>& r, std::source_location where = std::source_location::current()) {
    return deref(r.ref(), where);
}

template <class T, Ref<T> (*make)()>
struct Convert<MadeOnUse<T, make>> {
    static Value toValue(const MadeOnUse<T, make>& r) { return Value(r.ref()); }
    static MadeOnUse<T, make> fromValue(const Value& v) noexcept { return Convert<Ref<T>>::fromValue(v); }
};

}  // namespace rt
