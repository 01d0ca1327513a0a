#pragma once

#include <span>

#include "runtime/Value.h"

namespace rt {

// The members of strings, arrays and maps that scripts reach by name: "length" of strings and
// arrays, and the common methods (String: charAt, charCodeAt, indexOf, lastIndexOf, substr,
// substring, split, toLowerCase, toUpperCase; Array: push, pop, shift, unshift, insert, remove,
// indexOf, lastIndexOf, contains, join, copy, concat, slice, splice, reverse, keyValueIterator;
// maps: get, set, exists, keyValueIterator). Positions count UTF-16 code units; case mapping
// changes ASCII letters only.

// "length", or a method bound to the target; null for another name.
Value builtinMember(const Value& target, Name name);
bool hasBuiltinMember(const Value& target, Name name);
// Raises "Null Function Pointer" for a name that is not a method.
Value callBuiltin(const Value& target, Name name, std::span<const Value> args);

}  // namespace rt
