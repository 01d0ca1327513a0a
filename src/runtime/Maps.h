#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Value.h"

namespace rt {

// Maps of the runtime: keyed by string, by int, or by object identity. Iteration follows
// insertion order, so listings and saved data are deterministic.
template <class Key, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class OrderedMap {
public:
    bool exists(const Key& k) const { return index_.count(k) != 0; }
    Value get(const Key& k) const {
        auto it = index_.find(k);
        return it == index_.end() ? Value() : entries_[it->second].second;
    }
    void set(const Key& k, Value v) {
        auto [it, added] = index_.try_emplace(k, entries_.size());
        if (added) entries_.emplace_back(k, std::move(v));
        else entries_[it->second].second = std::move(v);
    }
    bool remove(const Key& k) {
        auto it = index_.find(k);
        if (it == index_.end()) return false;
        size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [key, slot] : index_)
            if (slot > at) --slot;
        return true;
    }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<Key, Value>>& entries() const { return entries_; }

private:
    std::vector<std::pair<Key, Value>> entries_;
    std::unordered_map<Key, size_t, Hash, Equal> index_;
};

class StringMap final : public Object, public OrderedMap<std::string> {
public:
    using CycleCollected = void;
    ValueKind valueKind() const noexcept override { return ValueKind::StringMap; }
};
class IntMap final : public Object, public OrderedMap<int32_t> {
public:
    using CycleCollected = void;
    ValueKind valueKind() const noexcept override { return ValueKind::IntMap; }
};
// Object keys compare by identity, except enum values, which compare by value (constructor and
// arguments), so a value built again finds its entry.
struct ObjectKeyHash {
    size_t operator()(const Ref<Object>& key) const noexcept;
};
struct ObjectKeyEqual {
    bool operator()(const Ref<Object>& a, const Ref<Object>& b) const noexcept;
};

// Keys are held (an entry keeps its key object alive).
class ObjectMap final : public Object, public OrderedMap<Ref<Object>, ObjectKeyHash, ObjectKeyEqual> {
public:
    using CycleCollected = void;
    ValueKind valueKind() const noexcept override { return ValueKind::ObjectMap; }
};

}  // namespace rt
