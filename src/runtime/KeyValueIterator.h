#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

namespace rt {

class Record;

// Walks the (key, value) pairs of a container, each step a record {key, value}: an array's
// indices and slots (null slots included), read live up to the array's length at each step, or a
// map's entries as they were when the walk began. Anything else has no pairs.
class KeyValueIterator final : public Object {
    RT_CLASS(KeyValueIterator);

public:
    explicit KeyValueIterator(const Value& container);

    bool hasNext() const;
    // The next pair, or null after the end.
    Value next();
    // The next pair written into `pair`, a record of a pair this iterator gave that nothing but
    // its caller can reach; false, with nothing written, when it is no longer a pair's record
    // (its fields are other than key and value) or the walk is at its end.
    bool nextInto(Record& pair);

private:
    Ref<Array> array_;
    std::vector<std::pair<Value, Value>> entries_;
    int32_t current_ = 0;
};

}  // namespace rt
