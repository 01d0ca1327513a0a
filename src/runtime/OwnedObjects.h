#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace rt {

// The references to objects that a value of a member's type owns, each counted in its object's
// reference count: a Ref's, a Value's that holds an object, and those of the entries of a list,
// optional or map of them. `owns` tells the types that can own any: a Weak, a number or a text
// owns none. `each` only reads what is stored.
template <class T>
struct OwnedObjects {
    static constexpr bool owns = false;
};

template <class U>
struct OwnedObjects<Ref<U>> {
    static constexpr bool owns = true;
    template <class F>
    static void each(const Ref<U>& r, F&& visit) {
        if (r) visit(static_cast<const Object*>(r.get()));
    }
};

template <>
struct OwnedObjects<Value> {
    static constexpr bool owns = true;
    template <class F>
    static void each(const Value& v, F&& visit) {
        if (const Object* o = v.rawObject()) visit(o);
    }
};

template <class T, class A>
    requires OwnedObjects<T>::owns
struct OwnedObjects<std::vector<T, A>> {
    static constexpr bool owns = true;
    template <class F>
    static void each(const std::vector<T, A>& items, F&& visit) {
        for (const T& item : items) OwnedObjects<T>::each(item, visit);
    }
};

template <class T>
    requires OwnedObjects<T>::owns
struct OwnedObjects<std::optional<T>> {
    static constexpr bool owns = true;
    template <class F>
    static void each(const std::optional<T>& value, F&& visit) {
        if (value) OwnedObjects<T>::each(*value, visit);
    }
};

// A map (std::map, std::unordered_map and the like): its keys and its values.
template <template <class...> class Map, class K, class V, class... Rest>
    requires requires { typename Map<K, V, Rest...>::mapped_type; } && (OwnedObjects<K>::owns || OwnedObjects<V>::owns)
struct OwnedObjects<Map<K, V, Rest...>> {
    static constexpr bool owns = true;
    template <class F>
    static void each(const Map<K, V, Rest...>& map, F&& visit) {
        for (const auto& [key, value] : map) {
            if constexpr (OwnedObjects<K>::owns) OwnedObjects<K>::each(key, visit);
            if constexpr (OwnedObjects<V>::owns) OwnedObjects<V>::each(value, visit);
        }
    }
};

// What a type owns when it owns what one of its members does (a wrapper of a Value, an entry
// holding one object): `template <> struct rt::OwnedObjects<W> : rt::OwnedThrough<&W::value> {};`.
template <auto member>
struct OwnedThrough;
template <class T, class M, M T::*member>
struct OwnedThrough<member> {
    static constexpr bool owns = true;
    template <class F>
    static void each(const T& t, F&& visit) {
        OwnedObjects<std::remove_cv_t<M>>::each(t.*member, visit);
    }
};

}  // namespace rt
