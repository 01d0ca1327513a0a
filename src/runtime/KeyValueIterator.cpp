#include "runtime/KeyValueIterator.h"

#include "runtime/Maps.h"
#include "runtime/Record.h"

namespace rt {

namespace {

template <class Map, class KeyOf>
void copyEntries(const Map& map, std::vector<std::pair<Value, Value>>& out, KeyOf keyOf) {
    out.reserve(map.size());
    for (const auto& [key, value] : map.entries()) out.emplace_back(keyOf(key), value);
}

}  // namespace

KeyValueIterator::KeyValueIterator(const Value& container) {
    if (Array* a = container.asArray()) array_ = Ref<Array>(a);
    else if (const StringMap* m = container.asStringMap()) copyEntries(*m, entries_, [](const std::string& k) { return Value(k); });
    else if (const IntMap* m = container.asIntMap()) copyEntries(*m, entries_, [](int32_t k) { return Value(k); });
    else if (const ObjectMap* m = container.asObjectMap()) copyEntries(*m, entries_, [](const Ref<Object>& k) { return Value(k); });
}

bool KeyValueIterator::hasNext() const {
    return current_ < (array_ ? array_->length() : static_cast<int32_t>(entries_.size()));
}

Value KeyValueIterator::next() {
    if (!hasNext()) return Value();
    const int32_t at = current_++;
    static const Name key("key"), value("value");
    if (array_) return Value(make<Record>(std::initializer_list<std::pair<Name, Value>>{{key, Value(at)}, {value, array_->get(at)}}));
    const auto& [k, v] = entries_[static_cast<size_t>(at)];
    return Value(make<Record>(std::initializer_list<std::pair<Name, Value>>{{key, k}, {value, v}}));
}

RT_REFLECT(KeyValueIterator, "haxe.iterators.KeyValueIterator", Object) {
    r.method("hasNext", &KeyValueIterator::hasNext);
    r.method("next", &KeyValueIterator::next);
}

}  // namespace rt
