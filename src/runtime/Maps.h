#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "runtime/ScriptChanges.h"
#include "runtime/ScriptMemory.h"
#include "runtime/TextKeyMemo.h"
#include "runtime/Value.h"

namespace rt {

// Where a site that reads or writes a map at one key (a constant of a script) last found it: the
// entry's place, and the number naming the map's keys in their places then. Numbers are given
// once in the process, so the same number means the same map with the same keys, wherever the site
// looks next; a site that has found nothing yet holds a number no map has.
struct KeySite {
    static constexpr uint64_t kNone = UINT64_MAX;
    uint64_t layout = kNone;
    uint32_t at = 0;
    static uint64_t nextLayout() noexcept;
};

// The writes of every watched map (OrderedMap::watchWrites) made on this thread, counted together:
// the same count before and after a call means that it wrote none of them. Those of the maps
// watched apart are counted in apartMapWrites too, so that a reader can tell them from the rest.
extern constinit thread_local uint64_t watchedMapWrites;
extern constinit thread_local uint64_t apartMapWrites;

// Maps of the runtime: keyed by string, by int, or by object identity. Iteration follows
// insertion order, so listings and saved data are deterministic. The room for entries and the
// text of the keys a script call adds are looked for in the scripts' memory (ScriptMemory) before
// they are taken.
template <class Key, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class OrderedMap {
    static constexpr bool kTextKeys = std::is_same_v<Key, std::string>;

public:
    bool exists(const Key& k) const { return find(k) != kNone; }
    Value get(const Key& k) const {
        const size_t at = find(k);
        return at == kNone ? Value() : entries_[at].second;
    }
    void set(const Key& k, Value v) {
        wrote();
        const size_t at = find(k);
        if (at != kNone) {
            entries_[at].second = std::move(v);
            return;
        }
        add(k, std::move(v));
    }
    // get, set and update at a script's text: the entry is taken where the map last found the same
    // text object, without comparing texts (see TextKeyMemo).
    Value get(const String& k) const
        requires kTextKeys
    {
        const size_t at = findText(k);
        return at == kNone ? Value() : entries_[at].second;
    }
    void set(const String& k, Value v)
        requires kTextKeys
    {
        wrote();
        const size_t at = findText(k);
        if (at != kNone) {
            entries_[at].second = std::move(v);
            return;
        }
        add(k.utf8(), std::move(v));
        memo_.remember(k, entries_.size() - 1);
    }
    template <class Write>
        requires kTextKeys
    bool update(const String& k, Write&& write) {
        const size_t at = findText(k);
        if (at == kNone) return false;
        writing();
        if (!write(entries_[at].second)) return false;
        wrote();
        return true;
    }
    // The key of entry `at` as a script's text: the one it gave for that entry before, else the text
    // object the map last found there (so that a look with it takes the entry at once), else a new
    // one. The entry keeps it, so that a map's keys listed again, as a loop over its keys or pairs
    // does on every pass, are the same texts, made once.
    [[gnu::always_inline]] Value keyText(size_t at) const
        requires kTextKeys
    {
        const std::vector<Ref<String>>& texts = keyTexts_.texts;
        if (at < texts.size() && texts[at]) [[likely]]
            return Value(texts[at]);
        return firstKeyText(at);
    }
    // get and set at a site that reads and writes one key: the entry where the site last found it
    // is taken without comparing keys while the map's keys are as they were then.
    Value get(const Key& k, KeySite& site) const {
        const size_t at = findAt(k, site);
        return at == kNone ? Value() : entries_[at].second;
    }
    // Where k's value lies, found as get at a site finds it; null when the map has no k. The place
    // holds while the site finds it so: a key added or removed moves the places, and a write of a
    // value changes it there.
    const Value* place(const Key& k, KeySite& site) const {
        const size_t at = findAt(k, site);
        return at == kNone ? nullptr : &entries_[at].second;
    }
    void set(const Key& k, Value v, KeySite& site) {
        const size_t at = findAt(k, site);
        if (at == kNone) return set(k, std::move(v));
        wrote();
        entries_[at].second = std::move(v);
    }
    // The value at k changed where it is by `write`, which says whether it wrote it (it must not
    // touch the map); false when the map has no k. With a site (one that reads and writes one key
    // only), the entry is taken where the site last found it, as get and set take it.
    template <class Write>
    bool update(const Key& k, KeySite* site, Write&& write) {
        const size_t at = site ? findAt(k, *site) : find(k);
        if (at == kNone) return false;
        writing();
        if (!write(entries_[at].second)) return false;
        wrote();
        return true;
    }
    bool remove(const Key& k) {
        const size_t at = find(k);
        if (at == kNone) return false;
        wrote();
        layout_ = kUnnamed;
        memo_.forget();
        keyTexts_.erase(at);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        if (!index_.empty()) {
            index_.erase(k);
            for (auto& [key, slot] : index_)
                if (slot > at) --slot;
        }
        return true;
    }
    void clear() {
        wrote();
        layout_ = kUnnamed;
        memo_.forget();
        keyTexts_.clear();
        entries_.clear();
        index_.clear();
    }
    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<Key, Value>>& entries() const { return entries_; }
    // k's entry among entries(), or null: found by the index where the map has one.
    const std::pair<Key, Value>* entryOf(const Key& k) const {
        const size_t at = find(k);
        return at == kNone ? nullptr : &entries_[at];
    }
    // Whether the map has its hash index, which holds a second copy of every key.
    bool indexed() const noexcept { return !index_.empty(); }
    // From now on each write of the map (set, update, remove, clear) counts in watchedMapWrites,
    // and with `apart` in apartMapWrites too.
    void watchWrites(bool apart = false) noexcept { watched_ = apart ? kWatchedApart : kWatched; }

    // Small maps (most of them hold a few entries) are searched in order, without a hash index,
    // which would take a node per entry and a bucket table; the index is built at this size.
    static constexpr size_t kIndexedFrom = 16;
    // The entries of a literal added to this empty map: `n` distinct keys, fewer than
    // kIndexedFrom, key(i) with value(i). No key is looked for, and the room and the keys' text
    // are looked for once, as much as n sets would look for.
    template <class KeyAt, class ValueAt>
    void addDistinct(size_t n, KeyAt&& key, ValueAt&& value) {
        layout_ = kUnnamed;
        size_t room = 4;
        while (room < n) room *= 2;
        ScriptMemory::checkItems(room, kEntryBytes);
        entries_.reserve(room);
        size_t bytes = 0;
        for (size_t i = 0; i < n; ++i) bytes += keyBytes(key(i));
        ScriptMemory::checkItems(bytes, 1);
        for (size_t i = 0; i < n; ++i) entries_.emplace_back(key(i), value(i));
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // A key not in the map, added at the end.
    void add(const Key& k, Value v) {
        if (entries_.size() == entries_.capacity()) makeRoom();
        layout_ = kUnnamed;
        ScriptMemory::checkItems(keyBytes(k), 1);
        entries_.emplace_back(k, std::move(v));
        if (!index_.empty()) index_.emplace(k, entries_.size() - 1);
        else if (entries_.size() == kIndexedFrom) reindex();
    }
    [[gnu::always_inline]] size_t findText(const String& k) const {
        if (const size_t at = memo_.find(k); at != kNone) [[likely]] return at;
        return findAndRemember(k);
    }
    [[gnu::noinline]] size_t findAndRemember(const String& k) const {
        // A key the map listed is found by its object while the map is searched in order.
        size_t at = index_.empty() ? keyTexts_.find(k) : kNone;
        if (at == kNone) at = find(k.utf8());
        if (at != kNone) memo_.remember(k, at);
        return at;
    }
    // keyText of an entry it gave no text for yet.
    [[gnu::noinline]] Value firstKeyText(size_t at) const
        requires kTextKeys
    {
        std::vector<Ref<String>>& texts = keyTexts_.texts;
        Ref<String> text;
        if (const String* known = memo_.textAt(at)) text = Ref<String>(const_cast<String*>(known));
        else text = String::make(entries_[at].first);
        if (texts.size() <= at) {
            ScriptMemory::checkItems(std::max(entries_.capacity(), at + 1), sizeof(Ref<String>));
            texts.reserve(entries_.capacity());
            texts.resize(entries_.size());
        }
        texts[at] = text;
        return Value(std::move(text));
    }
    // An entry with its share of the index: a node and a bucket.
    static constexpr size_t kEntryBytes = sizeof(std::pair<Key, Value>) + sizeof(std::pair<Key, size_t>) + 3 * sizeof(void*);
    // Before a write of the entries (see update), and at each write.
    inline void writing() noexcept;
    void wrote() noexcept {
        writing();
        if (watched_) [[unlikely]] {
            ++watchedMapWrites;
            if (watched_ == kWatchedApart) ++apartMapWrites;
        }
    }
    static size_t keyBytes(const Key& k) {
        if constexpr (std::is_same_v<Key, std::string>) return k.size();
        else return 0;
    }
    void makeRoom() {
        const size_t room = std::max<size_t>(4, 2 * entries_.capacity());
        ScriptMemory::checkItems(room, kEntryBytes);
        entries_.reserve(room);
    }
    size_t findAt(const Key& k, KeySite& site) const {
        if (site.layout == layout_) return site.at;
        const size_t at = find(k);
        if (at == kNone) return kNone;
        if (layout_ == kUnnamed) layout_ = KeySite::nextLayout();
        site = {layout_, static_cast<uint32_t>(at)};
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
    enum : uint8_t { kUnwatched, kWatched, kWatchedApart } watched_ = kUnwatched;
    // The number naming the keys in their places, given when a site first finds a key in them
    // (no other map or layout is given the same) and dropped when a key is added or removed.
    static constexpr uint64_t kUnnamed = 0;
    mutable uint64_t layout_ = kUnnamed;
    struct NoTextKeyMemo {
        void forget() noexcept {}
    };
    [[no_unique_address]] mutable std::conditional_t<kTextKeys, TextKeyMemo, NoTextKeyMemo> memo_;
    // The texts keyText gave, by entry (null where it gave none yet).
    struct KeyTexts {
        std::vector<Ref<String>> texts;
        size_t find(const String& k) const noexcept {
            for (size_t i = 0; i < texts.size(); ++i)
                if (texts[i].get() == &k) return i;
            return kNone;
        }
        void erase(size_t at) {
            if (at < texts.size()) texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(at));
        }
        void clear() { texts.clear(); }
    };
    struct NoKeyTexts {
        void erase(size_t) noexcept {}
        void clear() noexcept {}
    };
    [[no_unique_address]] mutable std::conditional_t<kTextKeys, KeyTexts, NoKeyTexts> keyTexts_;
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

// A write of a map's entries is told as one of its map (ScriptChanges), which it is a part of.
template <class Key, class Hash, class Equal>
inline void OrderedMap<Key, Hash, Equal>::writing() noexcept {
    using Map = std::conditional_t<std::is_same_v<Key, std::string>, StringMap, std::conditional_t<std::is_same_v<Key, int32_t>, IntMap, ObjectMap>>;
    ScriptChanges::entriesWriting(static_cast<Map&>(*this));
}

}  // namespace rt
