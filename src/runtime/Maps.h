#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "runtime/ScriptMemory.h"
#include "runtime/Value.h"

namespace rt {

// Maps of the runtime: keyed by string, by int, or by object identity. Iteration follows
// insertion order, so listings and saved data are deterministic. The room for entries and the
// text of the keys a script call adds are charged to the scripts' memory (ScriptMemory).
template <class Key, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class OrderedMap {
public:
    bool exists(const Key& k) const { return find(k) != kNone; }
    Value get(const Key& k) const {
        const size_t at = find(k);
        return at == kNone ? Value() : entries_[at].second;
    }
    void set(const Key& k, Value v) {
        ++writes_;
        const size_t at = find(k);
        if (at != kNone) {
            entries_[at].second = std::move(v);
            return;
        }
        if (entries_.size() == entries_.capacity()) makeRoom();
        keys_.set(keys_.bytes() + keyBytes(k));
        entries_.emplace_back(k, std::move(v));
        if (!index_.empty()) index_.emplace(k, entries_.size() - 1);
        else if (entries_.size() == kIndexedFrom) reindex();
    }
    // get and set trying first the entry at `hint`, where the caller last found its key, and
    // updating it: a site of a constant key finds it in one comparison while the map's layout
    // holds.
    Value get(const Key& k, uint32_t& hint) const {
        const size_t at = findFrom(k, hint);
        return at == kNone ? Value() : entries_[at].second;
    }
    void set(const Key& k, Value v, uint32_t& hint) {
        const size_t at = findFrom(k, hint);
        if (at == kNone) return set(k, std::move(v));
        ++writes_;
        entries_[at].second = std::move(v);
    }
    bool remove(const Key& k) {
        const size_t at = find(k);
        if (at == kNone) return false;
        ++writes_;
        keys_.set(keys_.bytes() - std::min(keys_.bytes(), keyBytes(k)));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        if (!index_.empty()) {
            index_.erase(k);
            for (auto& [key, slot] : index_)
                if (slot > at) --slot;
        }
        return true;
    }
    void clear() {
        ++writes_;
        keys_.set(0);
        entries_.clear();
        index_.clear();
    }
    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<Key, Value>>& entries() const { return entries_; }
    // How many times the map was written (set, remove, clear): the same count means the same
    // entries in the same places, with the same values.
    uint64_t writes() const noexcept { return writes_; }

private:
    // Small maps (most of them hold a few entries) are searched in order, without a hash index,
    // which would take a node per entry and a bucket table; the index is built at this size.
    static constexpr size_t kIndexedFrom = 16;
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // An entry with its share of the index: a node and a bucket.
    static constexpr size_t kEntryBytes = sizeof(std::pair<Key, Value>) + sizeof(std::pair<Key, size_t>) + 3 * sizeof(void*);
    static size_t keyBytes(const Key& k) {
        if constexpr (std::is_same_v<Key, std::string>) return k.size();
        else return 0;
    }
    void makeRoom() {
        const size_t room = std::max<size_t>(4, 2 * entries_.capacity());
        slots_.set(room * kEntryBytes);
        entries_.reserve(room);
    }
    size_t findFrom(const Key& k, uint32_t& hint) const {
        if (hint < entries_.size() && equal(entries_[hint].first, k)) return hint;
        const size_t at = find(k);
        if (at != kNone) hint = static_cast<uint32_t>(at);
        return at;
    }
    size_t find(const Key& k) const {
        if (!index_.empty()) {
            auto it = index_.find(k);
            return it == index_.end() ? kNone : it->second;
        }
        for (size_t i = 0; i < entries_.size(); ++i)
            if (equal(entries_[i].first, k)) return i;
        return kNone;
    }
    // Text keys of a small map differ mostly in their size or first byte, tested before the
    // comparison of the whole (a call of memcmp).
    static bool equal(const Key& a, const Key& b) {
        if constexpr (std::is_same_v<Key, std::string>)
            return a.size() == b.size() && (a.empty() || a[0] == b[0]) && a == b;
        else return Equal()(a, b);
    }
    void reindex() {
        index_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    }
    std::vector<std::pair<Key, Value>> entries_;
    std::unordered_map<Key, size_t, Hash, Equal> index_;
    uint64_t writes_ = 0;
    ScriptMemory::Charge slots_;
    ScriptMemory::Charge keys_;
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
