#pragma once

#include <span>
#include <vector>

#include "runtime/Value.h"

namespace rt {

class Args;

// The members of strings, arrays and maps that scripts reach by name: "length" of strings and
// arrays, and the common methods (String: charAt, charCodeAt, indexOf, lastIndexOf, substr,
// substring, split, toLowerCase, toUpperCase, toString; Array: push, pop, shift, unshift, insert,
// remove, indexOf, lastIndexOf, contains, join, copy, concat, slice, splice, reverse, sort,
// iterator, keyValueIterator, toString; maps: get, set, exists, remove, clear, copy, keys,
// iterator, keyValueIterator, toString). Positions count UTF-16 code units; case mapping changes
// ASCII letters only. Iterators are {hasNext, next} records: an array's reads it live, a map's
// walk its keys or values as they were when it was made. `sort` is stable.

// A built-in method: what it does, its declared parameters, and whether it is free of script code
// (as Member::scriptFree: given arguments that are null, Bools, numbers or texts, it runs no script
// code and writes no map), on every receiver or on those `freeOn` accepts (a join of items whose
// text forms run none).
struct BuiltinMethod {
    // What a call changes of its receiver: nothing, the entry at its first argument (a map's
    // key), any of its entries, or the entry a list's push adds or its pop takes out.
    enum class Changes : uint8_t { Nothing, Entry, Entries, Pushed, Popped };

    Value (*fn)(const Value& self, Args args);
    int32_t arity;
    bool scriptFree = false;
    bool (*freeOn)(const Value& self) = nullptr;
    Changes changes = Changes::Nothing;

    bool scriptFreeOn(const Value& self) const { return scriptFree && (!freeOn || freeOn(self)); }
    // The call on `self`, told as a change of what it changes of it (ScriptChanges).
    Value call(const Value& self, std::span<const Value> args) const;
};
// The built-in method `name` of a text, an array or a map (not "length"), or null.
const BuiltinMethod* findBuiltinMethod(const Value& target, Name name);
// The names of the built-in methods of a text, an array or a map; none for another value.
std::vector<Name> builtinMethodNames(const Value& target);

// "length", or a method bound to the target; null for another name.
Value builtinMember(const Value& target, Name name);
bool hasBuiltinMember(const Value& target, Name name);
// Raises "Null Function Pointer" for a name that is not a method.
Value callBuiltin(const Value& target, Name name, std::span<const Value> args);
// The keys of a map as values (text, integers or the key objects) in order, as its keys() walks
// them; none for a value that is no map.
std::vector<Value> mapKeys(const Value& map);
// Its values in order, as its iterator walks them.
std::vector<Value> mapValues(const Value& map);

}  // namespace rt
