#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/ScriptChanges.h"
#include "runtime/ScriptMemory.h"
#include "runtime/Value.h"
#include "runtime/ValuePool.h"

namespace rt {

class Array;

// A list's entries: a vector whose every write, and every access that can write (a non-const
// element, iterator or pointer), is first told as a write of the list's entries
// (ScriptChanges::entriesWriting), whatever code makes it. It lives only in its list: a copy of
// it is a plain vector.
class ValueList : public std::vector<Value> {
    using Base = std::vector<Value>;

public:
    ValueList(const ValueList&) = delete;
    ValueList(ValueList&&) = delete;
    // The entries as a plain vector (as a conditional's other operand).
    const Base& values() const noexcept { return *this; }

    ValueList& operator=(const ValueList& v) { return *this = static_cast<const Base&>(v); }
    ValueList& operator=(ValueList&& v) {
        v.writing();
        return *this = static_cast<Base&&>(v);
    }
    ValueList& operator=(const Base& v) {
        writing();
        Base::operator=(v);
        return *this;
    }
    ValueList& operator=(Base&& v) {
        writing();
        Base::operator=(std::move(v));
        return *this;
    }
    ValueList& operator=(std::initializer_list<Value> v) {
        writing();
        Base::operator=(v);
        return *this;
    }

    reference operator[](size_type i) {
        writing();
        return Base::operator[](i);
    }
    const_reference operator[](size_type i) const { return Base::operator[](i); }
    reference at(size_type i) {
        writing();
        return Base::at(i);
    }
    const_reference at(size_type i) const { return Base::at(i); }
    reference front() {
        writing();
        return Base::front();
    }
    const_reference front() const { return Base::front(); }
    reference back() {
        writing();
        return Base::back();
    }
    const_reference back() const { return Base::back(); }
    Value* data() {
        writing();
        return Base::data();
    }
    const Value* data() const { return Base::data(); }
    iterator begin() {
        writing();
        return Base::begin();
    }
    const_iterator begin() const { return Base::begin(); }
    iterator end() {
        writing();
        return Base::end();
    }
    const_iterator end() const { return Base::end(); }
    reverse_iterator rbegin() {
        writing();
        return Base::rbegin();
    }
    const_reverse_iterator rbegin() const { return Base::rbegin(); }
    reverse_iterator rend() {
        writing();
        return Base::rend();
    }
    const_reverse_iterator rend() const { return Base::rend(); }

    void push_back(const Value& v) {
        writing();
        Base::push_back(v);
    }
    void push_back(Value&& v) {
        writing();
        Base::push_back(std::move(v));
    }
    template <class... A>
    reference emplace_back(A&&... a) {
        writing();
        return Base::emplace_back(std::forward<A>(a)...);
    }
    void pop_back() {
        writing();
        Base::pop_back();
    }
    template <class... A>
    iterator insert(A&&... a) {
        writing();
        return Base::insert(std::forward<A>(a)...);
    }
    iterator insert(const_iterator at, std::initializer_list<Value> v) {
        writing();
        return Base::insert(at, v);
    }
    template <class... A>
    iterator emplace(A&&... a) {
        writing();
        return Base::emplace(std::forward<A>(a)...);
    }
    template <class... A>
    iterator erase(A&&... a) {
        writing();
        return Base::erase(std::forward<A>(a)...);
    }
    template <class... A>
    void assign(A&&... a) {
        writing();
        Base::assign(std::forward<A>(a)...);
    }
    template <class... A>
    void resize(A&&... a) {
        writing();
        Base::resize(std::forward<A>(a)...);
    }
    void clear() noexcept {
        writing();
        Base::clear();
    }
    void swap(Base& v) noexcept {
        writing();
        Base::swap(v);
    }
    // std::erase and std::erase_if, which take the plain vector.
    size_type eraseAll(const Value& v) {
        writing();
        return std::erase(static_cast<Base&>(*this), v);
    }
    template <class Pred>
    size_type eraseIf(Pred&& pred) {
        writing();
        return std::erase_if(static_cast<Base&>(*this), std::forward<Pred>(pred));
    }

private:
    friend class Array;
    ValueList() = default;
    ValueList(std::initializer_list<Value> v) : Base(v) {}
    explicit ValueList(Base v) : Base(std::move(v)) {}
    inline void writing() noexcept;
};

// Shared, growable list of values. Reads out of range give null; a write past the end grows the
// list, filling the gap with nulls; a write at a negative position is ignored. A write that would
// grow the list past `kMaxGrowth` entries (1 GiB of values) raises an error instead of taking
// the memory. Room a script call makes for entries is looked for in the scripts' memory
// (ScriptMemory) before it is taken, and charged until the list goes (a small list's room, taken
// from the value pool, by the list itself).
class Array final : public Object, public PoolAllocated {
public:
    using CycleCollected = void;
    static constexpr int32_t kMaxGrowth = 1 << 26;

    Array() = default;
    Array(std::initializer_list<Value> items) : items(items) { charge(); }
    // (Outside a script's work nothing is charged: a parsed document's arrays pass no call.)
    explicit Array(std::vector<Value> items) : items(std::move(items)) {
        if (ScriptMemory::charging()) charge();
    }

    int32_t length() const noexcept { return static_cast<int32_t>(items.size()); }
    Value get(int32_t index) const noexcept {
        return index >= 0 && index < length() ? items[static_cast<size_t>(index)] : Value();
    }
    void set(int32_t index, Value v);
    void push(Value v) {
        if (items.size() == items.capacity()) makeRoom(items.size() + 1);
        items.push_back(std::move(v));
    }
    // Room for `size` entries: at least twice the room there was when it must grow.
    void makeRoom(size_t size);
    ValueKind valueKind() const noexcept override { return ValueKind::Array; }

    ValueList items;

private:
    void charge();
    ScriptMemory::Charge charge_;
};

// The list a ValueList is the entries of: it is found at its place in its list.
inline void ValueList::writing() noexcept {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    ScriptChanges::entriesWriting(*reinterpret_cast<Array*>(reinterpret_cast<char*>(this) - offsetof(Array, items)));
#pragma GCC diagnostic pop
}

}  // namespace rt
