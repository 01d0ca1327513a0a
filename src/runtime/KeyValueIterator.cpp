/*
 * Steps through a container with one index, current_, over either a held array or a copied list of
 * map entries. The constructor fills at most one of the two, and the other methods tell them apart
 * by whether array_ is set. next makes a fresh record for each pair, while nextInto advances the
 * same index but reuses a record, so the two can be mixed in one walk.
 */
#include "runtime/KeyValueIterator.h"

#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/ScriptChanges.h"

namespace rt {

namespace {

template <class Map, class KeyOf>
void copyEntries(const Map& map, std::vector<std::pair<Value, Value>>& out, KeyOf keyOf) {
    out.reserve(map.size());
    for (const auto& [key, value] : map.entries()) out.emplace_back(keyOf(key), value);
}

// The names of a pair's fields.
struct PairNames {
    Name key{"key"}, value{"value"};
};
const PairNames& pairNames() {
    static const PairNames names;
    return names;
}

}  // namespace

KeyValueIterator::KeyValueIterator(const Value& container) {
    // The array is shared, not copied: if it has three slots and a fourth is pushed during the
    // walk, four pairs come out.
    if (Array* a = container.asArray()) array_ = Ref<Array>(a);
    else if (const StringMap* m = container.asStringMap()) {
        entries_.reserve(m->size());
        for (size_t i = 0; i < m->size(); ++i) entries_.emplace_back(m->keyText(i), m->entries()[i].second);
    }
    else if (const IntMap* m = container.asIntMap()) copyEntries(*m, entries_, [](int32_t k) { return Value(k); });
    else if (const ObjectMap* m = container.asObjectMap()) copyEntries(*m, entries_, [](const Ref<Object>& k) { return Value(k); });
}

bool KeyValueIterator::hasNext() const {
    return current_ < (array_ ? array_->length() : static_cast<int32_t>(entries_.size()));
}

Value KeyValueIterator::next() {
    if (!hasNext()) return Value();
    const int32_t at = current_++;
    const auto& [key, value] = pairNames();
    if (array_) return Value(make<Record>(std::initializer_list<std::pair<Name, Value>>{{key, Value(at)}, {value, array_->get(at)}}));
    const auto& [k, v] = entries_[static_cast<size_t>(at)];
    return Value(make<Record>(std::initializer_list<std::pair<Name, Value>>{{key, k}, {value, v}}));
}

bool KeyValueIterator::nextInto(Record& pair) {
    const auto& [key, value] = pairNames();
    const auto& fields = pair.fields();
    // Every test comes before current_ moves, so after a false return next still gives the same
    // pair. Order counts too: a record with value before key is refused.
    if (!hasNext() || fields.size() != 2 || fields[0].first != key || fields[1].first != value) return false;
    const int32_t at = current_++;
    // (The two fields are where the test above found them: written there, the write told once.)
    uint32_t keyAt = 0, valueAt = 1;
    Value* const keyField = pair.field(key, keyAt);
    Value* const valueField = pair.field(value, valueAt);
    // Announced before either field is stored, once for both.
    ScriptChanges::entriesWriting(pair);
    if (array_) {
        *keyField = Value(at);
        *valueField = array_->get(at);
    } else {
        const auto& [k, v] = entries_[static_cast<size_t>(at)];
        *keyField = k;
        *valueField = v;
    }
    return true;
}

// nextInto is not registered here, so it is left to C++ callers.
RT_REFLECT(KeyValueIterator, "haxe.iterators.KeyValueIterator", Object) {
    r.method("hasNext", &KeyValueIterator::hasNext);
    r.method("next", &KeyValueIterator::next);
}

}  // namespace rt
