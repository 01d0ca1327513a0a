#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <typeinfo>

#include "runtime/Array.h"
#include "runtime/Ref.h"

namespace rt {

// The entries of a list that hold a T, for native code walking a list a script can reach:
//
//   for (OrbCamera& camera : rt::entriesOf<OrbCamera>(cameras)) camera.update(elapsed);
//
// A script can put anything in such a list (null, a number, an object of another class) or set
// the list itself to null; what is no T is left out, and a null list has no entries. The list
// and the entry being visited are held, so a visit may change the list, destroy the entry or let
// go of the list's last other reference: the walk goes on at the next position of the list as it
// is then. Nothing is allocated. A walk over a list the engine always keeps passes it through
// rt::deref, so that a list a script took away raises a null reference, which the game mends.
template <class T>
class EntriesOf {
public:
    explicit EntriesOf(Ref<Array> list) noexcept : list_(std::move(list)) {}

    class Iterator {
    public:
        Iterator(const Ref<Array>& list, size_t from) : list_(list) { findFrom(from); }
        T& operator*() const noexcept { return *entry_; }
        Iterator& operator++() {
            findFrom(index_ + 1);
            return *this;
        }
        bool operator==(std::default_sentinel_t) const noexcept { return !entry_; }

    private:
        // An object of exactly T is recognised by its class, without a dynamic cast: walks run
        // every frame, most over lists of one class.
        static T* entryAt(const Value& item) noexcept {
            Object* object = item.rawObject();
            if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T>)
                if (object && typeid(*object) == typeid(T)) return static_cast<T*>(object);
            return item.template as<T>();
        }

        void findFrom(size_t from) {
            entry_ = nullptr;
            held_ = nullptr;
            if (!list_) return;
            for (index_ = from; index_ < list_->items.size(); ++index_) {
                if (T* entry = entryAt(list_->items[index_])) {
                    entry_ = entry;
                    held_ = Ref<Object>(list_->items[index_].rawObject());
                    return;
                }
            }
        }

        Ref<Array> list_;
        size_t index_ = 0;
        // T may be an interface: the entry is held as the object it is.
        T* entry_ = nullptr;
        Ref<Object> held_;
    };

    Iterator begin() const { return Iterator(list_, 0); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    Ref<Array> list_;
};

template <class T>
EntriesOf<T> entriesOf(Ref<Array> list) noexcept {
    return EntriesOf<T>(std::move(list));
}

// The same over a list the caller has by pointer; the walk holds it all the same.
template <class T>
EntriesOf<T> entriesOf(const Array* list) noexcept {
    return EntriesOf<T>(Ref<Array>(const_cast<Array*>(list)));
}

}  // namespace rt
