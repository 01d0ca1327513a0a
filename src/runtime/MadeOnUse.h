#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <source_location>
#include <type_traits>
#include <utility>

#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/OwnedObjects.h"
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
    MadeOnUse() noexcept : word_(kUnused) {}
    // Holds null: used.
    MadeOnUse(std::nullptr_t) noexcept : ref_() {}
    // Stored (assigned, too): used from now on.
    MadeOnUse(Ref<T> r) noexcept : ref_(std::move(r)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    MadeOnUse(Ref<U> r) noexcept : MadeOnUse(Ref<T>(std::move(r))) {}
    // A copy is a use of the field copied: both then hold its one object.
    MadeOnUse(const MadeOnUse& other) : MadeOnUse(other.ref()) {}
    MadeOnUse& operator=(const MadeOnUse& other) {
        if (this != &other) store(other.ref());
        return *this;
    }
    // The moved-from field holds null when the source was used, and stays unused when it was not.
    MadeOnUse(MadeOnUse&& other) noexcept : word_(kUnused) {
        if (!other.unused()) std::construct_at(&ref_, std::move(other.ref_));
    }
    MadeOnUse& operator=(MadeOnUse&& other) noexcept {
        if (this == &other) return *this;
        if (other.unused())
            makeWhenUsed();
        else
            store(std::move(other.ref_));
        return *this;
    }
    ~MadeOnUse() {
        if (!unused()) ref_.~Ref();
    }

    // Unused again: the next use makes a new object.
    void makeWhenUsed() noexcept {
        if (unused()) return;
        const Ref<T> old = std::move(ref_);
        ref_.~Ref();
        word_ = kUnused;
    }

    T* get() const { return ref().get(); }
    T* operator->() const { return ref().operator->(); }
    T& operator*() const { return *ref(); }
    explicit operator bool() const { return get() != nullptr; }
    operator const Ref<T>&() const { return ref(); }
    // The reference itself, the object made first when it was never used.
    Ref<T>& ref() const {
        if (unused()) [[unlikely]]
            std::construct_at(&ref_, make());
        return ref_;
    }
    // What the reference holds without making the object: null while it is unused, for code
    // that takes the unused object's state (as `make` gives it) from elsewhere.
    T* peek() const noexcept { return unused() ? nullptr : ref_.get(); }
    // Whether it was never used: it holds nothing only because its object is not made yet.
    bool unused() const noexcept { return word_ == kUnused; }

private:
    // The field is one word: the reference once used (null included), or, before, a mark that no
    // object's address can be (objects are word-aligned), so a sprite's many such fields cost no more
    // than plain references. The word is read whichever of the two the slot holds.
    static constexpr std::uintptr_t kUnused = 1;
    static_assert(sizeof(Ref<T>) == sizeof(std::uintptr_t));

    void store(Ref<T> r) noexcept {
        if (unused())
            std::construct_at(&ref_, std::move(r));
        else
            ref_ = std::move(r);
    }

    union {
        mutable Ref<T> ref_;
        mutable std::uintptr_t word_;
    };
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

// What it holds once used; an unused one owns nothing yet.
template <class T, Ref<T> (*make)()>
struct OwnedObjects<MadeOnUse<T, make>> {
    static constexpr bool owns = true;
    template <class F>
    static void each(const MadeOnUse<T, make>& r, F&& visit) {
        if (const T* o = r.peek()) visit(static_cast<const Object*>(o));
    }
};

}  // namespace rt
