#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/ScriptMemory.h"
#include "runtime/Value.h"
#include "runtime/ValuePool.h"

namespace rt {

// Anonymous structure: fields by name. An absent field reads null; listing keeps insertion order.
// Small records are searched linearly; past kIndexedFrom fields a hash index by Name is kept.
// Room a script call makes for fields is looked for in the scripts' memory (ScriptMemory) before
// it is taken; the room of a few, from the value pool, is charged by the record itself.
class Record final : public Object, public PoolAllocated {
public:
    using CycleCollected = void;
    // A braced list of fields, as `make<Record>` takes it.
    using Fields = std::initializer_list<std::pair<Name, Value>>;
    Record() = default;
    Record(Fields fields);
    // An empty record with room, charged, for `fields` fields (a literal's, set one by one next).
    struct Room {
        size_t fields;
    };
    explicit Record(Room room) {
        if (room.fields) makeRoom(room.fields);
    }
    // Takes fields whose names are all distinct, in order.
    explicit Record(std::vector<std::pair<Name, Value>> fields);

    bool has(Name name) const noexcept { return find(name) >= 0; }
    Value get(Name name) const noexcept;
    void set(Name name, Value v);
    // The value of field `name`, or null when there is none. The field is looked for at position
    // `at` first, which then holds where it was found, so that a site reading the same field of
    // records of one shape finds it without a search.
    Value* field(Name name, uint32_t& at) noexcept {
        if (at < fields_.size() && fields_[at].first == name) return &fields_[at].second;
        return search(name, at);
    }
    // A field the record does not have (a literal's of distinct names), added as set() adds it,
    // without looking for it first.
    void add(Name name, Value v);
    // set(), with the field's position remembered in `at` as field() does.
    void set(Name name, Value v, uint32_t& at);
    bool remove(Name name);
    void clear() noexcept;
    size_t size() const noexcept { return fields_.size(); }
    // Fields in insertion order.
    const std::vector<std::pair<Name, Value>>& fields() const noexcept { return fields_; }
    ValueKind valueKind() const noexcept override { return ValueKind::Record; }

private:
    static constexpr size_t kIndexedFrom = 16;
    int find(Name name) const noexcept;
    Value* search(Name name, uint32_t& at) noexcept;
    void reindex();
    // Room for `room` fields in all (more than there are), charged.
    void makeRoom(size_t room);
    std::vector<std::pair<Name, Value>> fields_;
    std::unique_ptr<std::unordered_map<Name, int>> index_;
    ScriptMemory::Charge charge_;
};

// The record a value holds, or null; inline, for the interpreter's field access.
inline Record* recordOf(const Value& v) noexcept {
    return v.kind() == ValueKind::Record ? static_cast<Record*>(v.rawObject()) : nullptr;
}

}  // namespace rt
