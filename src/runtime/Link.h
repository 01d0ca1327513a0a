#pragma once

#include <type_traits>

#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Ref.h"

namespace rt {

// A back-link (parent, owner): a pointer that does not own, to the object that holds this one.
// It reads like the raw pointer it stands for, except that reaching through an empty link raises
// "Null Object Reference", as with Ref, so a null a script stored gives a script error.
template <class T>
class Link {
public:
    Link() noexcept = default;
    Link(T* p) noexcept : p_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Link(const Ref<U>& r) noexcept : p_(r.get()) {}

    T* get() const noexcept { return p_; }
    operator T*() const noexcept { return p_; }
    T* operator->() const {
        if (!p_) [[unlikely]] throwNullReference();
        return p_;
    }
    T& operator*() const {
        if (!p_) [[unlikely]] throwNullReference();
        return *p_;
    }

private:
    T* p_ = nullptr;
};

template <class T>
T& deref(const Link<T>& link, std::source_location where = std::source_location::current()) {
    if (!link) throwNullReference(where);
    return *link.get();
}

template <class U>
    requires std::derived_from<U, Object>
struct Convert<Link<U>> {
    static Value toValue(const Link<U>& link) noexcept { return Value(static_cast<const Object*>(link.get())); }
    static Link<U> fromValue(const Value& v) noexcept { return Link<U>(v.as<U>()); }
};

}  // namespace rt
