#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Value.h"
#include "runtime/ValuePool.h"

namespace rt {

// Anonymous structure: fields by name. An absent field reads null; listing keeps insertion order.
// Small records are searched linearly; past kIndexedFrom fields a hash index by Name is kept.
class Record final : public Object, public PoolAllocated {
public:
    Record() = default;
    Record(std::initializer_list<std::pair<Name, Value>> fields);
    // Takes fields whose names are all distinct, in order.
    explicit Record(std::vector<std::pair<Name, Value>> fields);

    bool has(Name name) const noexcept { return find(name) >= 0; }
    Value get(Name name) const noexcept;
    void set(Name name, Value v);
    bool remove(Name name);
    size_t size() const noexcept { return fields_.size(); }
    // Fields in insertion order.
    const std::vector<std::pair<Name, Value>>& fields() const noexcept { return fields_; }
    ValueKind valueKind() const noexcept override { return ValueKind::Record; }

private:
    static constexpr size_t kIndexedFrom = 9;
    int find(Name name) const noexcept;
    void reindex();
    std::vector<std::pair<Name, Value>> fields_;
    std::unique_ptr<std::unordered_map<Name, int>> index_;
};

}  // namespace rt
