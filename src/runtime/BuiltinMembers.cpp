/*
 * Gives scripts the built-in methods of texts, arrays and maps, and the length of texts and
 * arrays. The receiver's kind picks one of three static tables, and the name picks an entry
 * holding the function to run, its arity and what it changes. A direct call and a method read as a
 * value both end in BuiltinMethod::call, which announces the change and keeps the announcement
 * alive while the entry's function runs. Functions that build or walk much data ask ScriptMemory
 * for room before they take it and count steps on a ScriptWork. The table functions cast their
 * receiver unchecked, so they must be reached through a lookup by that receiver's kind.
 */
#include "runtime/BuiltinMembers.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "runtime/Array.h"
#include "runtime/BoundedSort.h"
#include "runtime/Convert.h"
#include "runtime/CycleCollector.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/HandedFunction.h"
#include "runtime/KeyValueIterator.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/ScriptChanges.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ScriptWork.h"
#include "runtime/TextSearch.h"

namespace rt {
namespace {

using Table = std::unordered_map<Name, BuiltinMethod>;

// A position counted from the end when negative, then clamped to [0, length].
int32_t fromEnd(int32_t pos, int32_t length) { return std::clamp(pos < 0 ? length + pos : pos, 0, length); }

// The receiver of a text's or an array's method, which is one.
String& str(const Value& v) { return *static_cast<String*>(v.rawObject()); }
// For receivers alone: nothing here tests the kind. An array that comes as an argument goes
// through arrayArgument, which does.
Array& arr(const Value& v) { return *static_cast<Array*>(v.rawObject()); }

Array& arrayArgument(const Value& v) {
    // Null is tested first because it raises a different error from a value of the wrong kind.
    if (v.isNull()) throwNullReference();
    if (!v.asArray()) throwInvalidCast();
    return *v.asArray();
}

// The vector is moved, not copied, into the new list, whose constructor charges for it only while
// ScriptMemory::charging(). The charge comes after the vector exists, so a caller with many
// entries must look for room before filling it.
Value makeArray(std::vector<Value> items) { return Value(make<Array>(std::move(items))); }

// Serves all three tables. For an array the text is made from its items' texts, which can run a
// script's code, so the array entry carries itemsPlain beside it.
Value textOf(const Value& v, Args) { return Value(String::make(v.toString())); }

// Whether an array's items are all null, Bools, numbers or texts, whose text forms run no code.
bool itemsPlain(const Value& array) {
    for (const Value& item : arr(array).items)
        if (!item.isPlain()) return false;
    // An empty array ends here too and counts as plain.
    return true;
}

// An iterator object ({hasNext, next}) over the items of an array, read live: each of its
// functions holds the array where a collection sees it.
Value iteratorOver(const Value& array) {
    auto [hasNext, next] = makeItemsWalk(array);
    auto it = make<Record>();
    it->set("hasNext", Value(std::move(hasNext)));
    it->set("next", Value(std::move(next)));
    return Value(it);
}

// An iterator over a list taken now, kept as an array of its own.
Value iteratorOverCopy(std::vector<Value> items) { return iteratorOver(makeArray(std::move(items))); }

// Built on first use. Positions and lengths in these methods are those of String, while split and
// the case changes work on the UTF-8 bytes where that gives the same result.
const Table& stringMethods() {
    static const Table table = {
        {"charAt", {[](const Value& s, Args a) {
                        const int32_t i = a.integer(0);
                        // The range is tested before substr, so a position outside the text gives
                        // an empty text, where charCodeAt gives null.
                        return Value(i >= 0 && i < str(s).length() ? str(s).substr(i, 1) : String::make(""));
                    },
                    1, true}},
        {"charCodeAt", {[](const Value& s, Args a) {
                            const int32_t code = str(s).charCodeAt(a.integer(0));
                            // A negative code means there was no character at the position; it
                            // becomes null so that a script doesn't take it for a code.
                            return code < 0 ? Value() : Value(code);
                        },
                        1, true}},
        {"indexOf", {[](const Value& s, Args a) { return Value(str(s).indexOf(a.str(0), a.integer(1))); }, 2, true}},
        {"lastIndexOf",
         {[](const Value& s, Args a) { return Value(str(s).lastIndexOf(a.str(0), a.integer(1, str(s).length()))); },
          2, true}},
        {"substr", {[](const Value& s, Args a) {
                        // In a text of length 5, position -2 becomes 3 and -9 becomes 0.
                        const int32_t pos = fromEnd(a.integer(0), str(s).length());
                        const int32_t len = a.integer(1, -1);
                        // The default of -1 is also a length a script can give, so has(1) tells
                        // the two apart: a given negative length yields an empty text, while an
                        // absent one goes on to String::substr as -1.
                        if (a.has(1) && len < 0) return Value(String::make(""));
                        return Value(str(s).substr(pos, len));
                    },
                    2, true}},
        {"substring", {[](const Value& s, Args a) {
                           const int32_t length = str(s).length();
                           // Unlike substr, a negative position here means 0 and is not counted
                           // from the end. With length 5, substring(4, -1) clamps to 4 and 0,
                           // swaps them and gives the first 4 characters. The swap also keeps the
                           // length passed to substr from being negative.
                           int32_t start = std::clamp(a.integer(0), 0, length);
                           int32_t end = std::clamp(a.integer(1, length), 0, length);
                           if (start > end) std::swap(start, end);
                           return Value(str(s).substr(start, end - start));
                       },
                       2, true}},
        {"split", {[](const Value& s, Args a) {
                       const String& text = str(s);
                       const std::string delim = a.str(0);
                       std::vector<Value> parts;
                       ScriptWork work;
                       auto add = [&](Ref<String> part) {
                           // The vector belongs to no list yet and so is not charged; its bytes
                           // are reported with each step instead, beside work that grows with the
                           // part's length.
                           work.step(1 + part->utf8().size(), parts.capacity() * sizeof(Value));
                           parts.emplace_back(std::move(part));
                       };
                       // An empty delimiter has its own path because the search loop below moves
                       // on by the delimiter's size, which would be 0. An empty text split this
                       // way gives an empty list, while any other delimiter gives a list of one
                       // empty text.
                       if (delim.empty()) {
                           // In an ASCII text each byte is one character, so the conversion to
                           // UTF-16 can be left out.
                           if (text.isAscii()) {
                               for (char c : text.view()) add(String::make(std::string_view(&c, 1)));
                           } else {
                               // The parts are UTF-16 units, not whole characters: one outside the
                               // basic plane takes two units and gives two parts.
                               const std::u16string units = text.toUtf16();
                               for (char16_t unit : units) add(String::fromUtf16(std::u16string_view(&unit, 1)));
                           }
                           return makeArray(std::move(parts));
                       }
                       size_t start = 0;
                       // Splitting "a,,b" at "," finds 1 and adds "a", then finds 2 and adds an
                       // empty text, then stops with start at 3, leaving "b" for the line after
                       // the loop.
                       for (size_t at; (at = findText(text.view(), delim, start, work)) != std::string::npos; start = at + delim.size())
                           add(String::make(text.view().substr(start, at - start)));
                       // Added even when nothing is left, so a text that ends in the delimiter
                       // yields a last empty part, and one without the delimiter yields itself.
                       add(String::make(text.view().substr(start)));
                       return makeArray(std::move(parts));
                   },
                   1, true}},
        {"toLowerCase", {[](const Value& s, Args) {
                             // Works on a copy, byte by byte, and changes ASCII letters only. The
                             // bytes of a longer UTF-8 character are all 0x80 or above, so they
                             // can't be mistaken for letters and the text stays well formed.
                             std::string t = str(s).utf8();
                             for (char& c : t)
                                 if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                             return Value(String::make(std::move(t)));
                         },
                         0, true}},
        {"toString", {&textOf, 0, true}},
        {"toUpperCase", {[](const Value& s, Args) {
                             // As in toLowerCase, letters beyond ASCII keep their case: "aé"
                             // becomes "Aé".
                             std::string t = str(s).utf8();
                             for (char& c : t)
                                 if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
                             return Value(String::make(std::move(t)));
                         },
                         0, true}},
    };
    return table;
}

// Whether a list's entry is the value looked for: a function a script took from the list is the
// one the list holds (sameFunction).
bool isEntry(const Value& entry, const Value& x) {
    return entry == x || (x.kind() == ValueKind::Function && sameFunction(entry, x));
}

// Gives the first match at or after `from`, or -1. `from` must not be negative, since it is cast
// to an unsigned index; callers pass 0 or a result of fromEnd. A `from` equal to the length is
// fine and finds nothing.
int32_t find(const std::vector<Value>& items, const Value& x, int32_t from) {
    ScriptWork work;
    for (int32_t i = from; i < static_cast<int32_t>(items.size()); ++i) {
        if (isEntry(items[static_cast<size_t>(i)], x)) return i;
        work.step();
    }
    return -1;
}

// A copy of `items`, looked for room in the scripts' memory before it is made.
std::vector<Value> copyOf(std::span<const Value> items) {
    ScriptMemory::checkRoom(items.size() * sizeof(Value));
    return std::vector<Value>(items.begin(), items.end());
}

Value keyValueIteratorOf(const Value& container, Args) { return Value(make<KeyValueIterator>(container)); }

// Sorts by `compare(a, b)` (above 0: b goes first), safe whatever the comparator answers or does,
// on a copy looked for room in the scripts' memory first, looking at the budget as it compares.
void sortArray(const Value& array, const Value& compare) {
    // Twice the entries, because boundedSort holds two vectors of that size besides the list
    // itself: a list of 1000 needs room for 2000 more values.
    ScriptMemory::checkRoom(2 * arr(array).items.size() * sizeof(Value));
    ScriptWork work;
    // boundedSort takes the entries as a plain vector, so its final assignment does not pass
    // through ValueList and announces nothing itself. The Changes::Entries of the sort entry is
    // what tells of that write.
    boundedSort(arr(array).items, [&](const Value& a, const Value& b) {
        work.step();
        // The arguments are turned round: boundedSort asks whether the right item goes before the
        // left one, and the script's comparator gets (left, right). With left 3, right 1 and a
        // comparator that subtracts, 3 - 1 = 2 is above 0, so 1 goes first. An answer of 0 leaves
        // the left item first, which keeps the sort stable.
        return callValue(compare, b, a).toInt() > 0;
    });
}

const Table& arrayMethods() {
    static const Table table = {
        {"keyValueIterator", {&keyValueIteratorOf, 0}},
        {"iterator", {[](const Value& a, Args) {
                          return iteratorOver(a);
                      },
                      0}},
        {"toString", {&textOf, 0, true, &itemsPlain}},
        {"sort", {[](const Value& a, Args x) {
                      // Raised up front, so a missing comparator is an error even for a list of
                      // one entry or none, where the sort would return without calling it.
                      if (!x.has(0)) throwNullReference();
                      sortArray(a, x.value(0));
                      return Value();
                  },
                  1, false, nullptr, BuiltinMethod::Changes::Entries}},
        {"push", {[](const Value& a, Args x) {
                      // Array::push makes room through makeRoom when the list is full, which a
                      // bare push_back on the entries would not do.
                      arr(a).push(x.value(0));
                      return Value(arr(a).length());
                  },
                  1, true, nullptr, BuiltinMethod::Changes::Pushed}},
        {"pop", {[](const Value& a, Args) {
                     auto& items = arr(a).items;
                     if (items.empty()) return Value();
                     // The entry is moved out before its slot is destroyed, so the result takes
                     // over the list's hold on it. Popping an empty list gives null.
                     Value last = std::move(items.back());
                     items.pop_back();
                     return last;
                 },
                 0, true, nullptr, BuiltinMethod::Changes::Popped}},
        {"shift", {[](const Value& a, Args) {
                       auto& items = arr(a).items;
                       if (items.empty()) return Value();
                       Value first = std::move(items.front());
                       // Every later entry moves down one place, which is why this is announced as
                       // a change of all the entries and not of one place, as pop is.
                       items.erase(items.begin());
                       return first;
                   },
                   0, true, nullptr, BuiltinMethod::Changes::Entries}},
        {"unshift", {[](const Value& a, Args x) {
                         // Room is made first, through the list, so that the insert finds its
                         // capacity ready and doesn't grow the vector outside the checks of
                         // makeRoom.
                         arr(a).makeRoom(arr(a).items.size() + 1);
                         arr(a).items.insert(arr(a).items.begin(), x.value(0));
                         return Value();
                     },
                     1, true, nullptr, BuiltinMethod::Changes::Entries}},
        {"insert", {[](const Value& a, Args x) {
                        auto& items = arr(a).items;
                        arr(a).makeRoom(items.size() + 1);
                        // begin() must be taken after makeRoom, as growing moves the entries. In a
                        // list of 4, position -1 becomes 3 and inserts before the last entry, and
                        // position 9 becomes 4 and appends.
                        items.insert(items.begin() + fromEnd(x.integer(0), arr(a).length()), x.value(1));
                        return Value();
                    },
                    2, true, nullptr, BuiltinMethod::Changes::Entries}},
        {"remove", {[](const Value& a, Args x) {
                        auto& items = arr(a).items;
                        const int32_t at = find(items, x.value(0), 0);
                        // Only the first match goes: removing 2 from [1, 2, 2] leaves [1, 2].
                        if (at >= 0) items.erase(items.begin() + at);
                        return Value(at >= 0);
                    },
                    // What equals a plain argument is plain: removing it frees no object.
                    1, true, nullptr, BuiltinMethod::Changes::Entries}},
        {"indexOf", {[](const Value& a, Args x) {
                         return Value(find(arr(a).items, x.value(0), fromEnd(x.integer(1), arr(a).length())));
                     },
                     2, true}},
        {"lastIndexOf", {[](const Value& a, Args x) {
                             const auto& items = arr(a).items;
                             const int32_t length = arr(a).length();
                             int32_t from = x.integer(1, length - 1);
                             // fromEnd is not used because it would clamp to 0. In a list of 4, a
                             // start of -9 becomes -5 here, so the loop doesn't run and the answer
                             // is -1; clamped, it would wrongly look at entry 0. For an empty list
                             // the upper bound is -1, which skips the loop as well.
                             from = std::min(from < 0 ? length + from : from, length - 1);
                             ScriptWork work;
                             for (int32_t i = from; i >= 0; --i) {
                                 if (isEntry(items[static_cast<size_t>(i)], x.value(0))) return Value(i);
                                 work.step();
                             }
                             return Value(-1);
                         },
                         2, true}},
        {"contains", {[](const Value& a, Args x) { return Value(find(arr(a).items, x.value(0), 0) >= 0); }, 1, true}},
        {"join", {[](const Value& a, Args x) {
                      const std::string sep = x.str(0);
                      std::string out;
                      ScriptWork work;
                      // The list is reached again and its size read again in every round, because
                      // toString on an entry can run code that changes the list. A reference or
                      // count kept from before the loop could be stale.
                      for (size_t i = 0; i < arr(a).items.size(); ++i) {
                          const std::string item = arr(a).items[i].toString();
                          work.step(1 + sep.size() + item.size());
                          // Checked before the append, with the separator counted from the second
                          // entry on: joining "a" and "bc" with "," asks for 1 byte, then for 3.
                          ScriptMemory::checkAppend(out, (i ? sep.size() : 0) + item.size());
                          if (i) out += sep;
                          out += item;
                      }
                      return Value(String::make(std::move(out)));
                  },
                  1, true, &itemsPlain}},
        {"copy", {[](const Value& a, Args) { return makeArray(copyOf(arr(a).items)); }, 0, true}},
        {"concat", {[](const Value& a, Args x) {
                        // The argument is checked before anything is copied, so a bad one raises
                        // at no cost.
                        const Array& other = arrayArgument(x.value(0));
                        ScriptMemory::checkRoom((arr(a).items.size() + other.items.size()) * sizeof(Value));
                        // The copy is a plain vector, so adding to it announces no write and
                        // leaves both lists as they were. It also makes joining a list to itself
                        // work, as the source is not the vector being grown.
                        std::vector<Value> items = arr(a).items;
                        items.insert(items.end(), other.items.begin(), other.items.end());
                        return makeArray(std::move(items));
                    },
                    1}},
        {"slice", {[](const Value& a, Args x) {
                       const int32_t length = arr(a).length();
                       const int32_t start = fromEnd(x.integer(0), length);
                       const int32_t end = fromEnd(x.integer(1, length), length);
                       // Handles an empty or reversed range and keeps the subtraction below from
                       // going negative before its cast to size_t. With 5 entries, slice(1, -1)
                       // gives start 1 and end 4, so entries 1 to 3 are copied.
                       if (end <= start) return makeArray({});
                       const auto& items = arr(a).items;
                       return makeArray(copyOf(std::span(items).subspan(static_cast<size_t>(start), static_cast<size_t>(end - start))));
                   },
                   2, true}},
        {"splice", {[](const Value& a, Args x) {
                        auto& items = arr(a).items;
                        const int32_t start = fromEnd(x.integer(0), arr(a).length());
                        // Cut to what lies after start: with 5 entries, start -2 becomes 3 and a
                        // count of 10 becomes 2. A negative count survives the min and is caught
                        // by the next test.
                        const int32_t count = std::min(x.integer(1), arr(a).length() - start);
                        if (count <= 0) return makeArray({});
                        // Copied before the erase destroys them. If the check for room raises, the
                        // list is still whole.
                        std::vector<Value> removed = copyOf(std::span(items).subspan(static_cast<size_t>(start), static_cast<size_t>(count)));
                        items.erase(items.begin() + start, items.begin() + start + count);
                        return makeArray(std::move(removed));
                    },
                    2, true, nullptr, BuiltinMethod::Changes::Entries}},
        {"reverse", {[](const Value& a, Args) {
                         std::reverse(arr(a).items.begin(), arr(a).items.end());
                         return Value();
                     },
                     0, true, nullptr, BuiltinMethod::Changes::Entries}},
    };
    return table;
}

// A map's entry for a key value: a string map takes the key's text, an int map its integer, an
// object map the object itself.
template <class Fn>
Value withMap(const Value& map, const Value& key, Fn fn) {
    // A key of another type is converted to the map's own, so a string map finds the same entry
    // for the number 1 and the text "1". The object map comes last without a test: the value must
    // be one of the three maps, as methodsOf has made sure for the table's functions.
    if (StringMap* m = map.asStringMap()) {
        if (const String* text = key.asString()) return fn(*m, text->utf8());
        return fn(*m, key.toString());
    }
    if (IntMap* m = map.asIntMap()) return fn(*m, key.toInt());
    return fn(*map.asObjectMap(), Ref<Object>(key.rawObject()));
}

// The map behind a map value, whichever its key kind.
template <class Fn>
Value withMapOf(const Value& map, Fn fn) {
    // fn is compiled for each map type, so it must accept all three and return a Value for each.
    if (StringMap* m = map.asStringMap()) return fn(*m);
    if (IntMap* m = map.asIntMap()) return fn(*m);
    return fn(*map.asObjectMap());
}

// A map's keys as values: text, integers or the key objects.
Value keyOf(const std::string& k) { return Value(k); }
Value keyOf(int32_t k) { return Value(k); }
Value keyOf(const Ref<Object>& k) { return Value(k); }

// The three map kinds share this table; withMap and withMapOf sort out which one a function has
// been given.
const Table& mapMethods() {
    static const Table table = {
        {"get", {[](const Value& m, Args x) {
                     return withMap(m, x.value(0), [](auto& map, const auto& k) { return map.get(k); });
                 },
                 1, true}},
        {"set", {[](const Value& m, Args x) {
                     // The comma runs the map's set first and then yields an empty Value, so a
                     // script gets null from set, as it does from clear.
                     return withMap(m, x.value(0), [&x](auto& map, const auto& k) { return map.set(k, x.value(1)), Value(); });
                 },
                 2, false, nullptr, BuiltinMethod::Changes::Entry}},
        {"exists", {[](const Value& m, Args x) {
                        return withMap(m, x.value(0), [](auto& map, const auto& k) { return Value(map.exists(k)); });
                    },
                    1, true}},
        {"remove", {[](const Value& m, Args x) {
                        return withMap(m, x.value(0), [](auto& map, const auto& k) { return Value(map.remove(k)); });
                    },
                    1, false, nullptr, BuiltinMethod::Changes::Entry}},
        {"clear", {[](const Value& m, Args) { return withMapOf(m, [](auto& map) { return map.clear(), Value(); }); }, 0, false, nullptr,
                   BuiltinMethod::Changes::Entries}},
        {"copy", {[](const Value& m, Args) {
                      return withMapOf(m, [](auto& map) {
                          // map is a reference here, so the reference is stripped from its type to
                          // make a new map of the same kind.
                          auto copy = make<std::remove_reference_t<decltype(map)>>();
                          ScriptWork work;
                          for (const auto& [key, value] : map.entries()) {
                              copy->set(key, value);
                              work.step();
                          }
                          return Value(copy);
                      });
                  },
                  0}},
        // Keys and values as they are when the walk begins.
        {"keys", {[](const Value& m, Args) { return iteratorOverCopy(mapKeys(m)); }, 0}},
        {"iterator", {[](const Value& m, Args) { return iteratorOverCopy(mapValues(m)); }, 0}},
        {"toString", {&textOf, 0}},
        {"keyValueIterator", {&keyValueIteratorOf, 0}},
    };
    return table;
}

// A value of any other kind has no built-in methods and gets a null table, which the lookups below
// treat as a name not found.
const Table* methodsOf(const Value& target) {
    if (target.isString()) return &stringMethods();
    if (target.asArray()) return &arrayMethods();
    if (target.asStringMap() || target.asIntMap() || target.asObjectMap()) return &mapMethods();
    return nullptr;
}

// The result points into a static table that doesn't change once built, so it can be kept, as
// builtinMember does. Null means there is no such method.
const BuiltinMethod* findMethod(const Value& target, Name name) {
    const Table* table = methodsOf(target);
    if (!table) return nullptr;
    auto it = table->find(name);
    return it == table->end() ? nullptr : &it->second;
}

const Name& lengthName() {
    static const Name n("length");
    return n;
}

}  // namespace

// In each case that announces a change, the Change object is a local made before the function runs
// and destroyed after it returns, so it spans everything the call does, a script's comparator
// included.
Value BuiltinMethod::call(const Value& self, std::span<const Value> args) const {
    switch (changes) {
        case Changes::Nothing: return fn(self, Args(args));
        case Changes::Entry: {
            // The first argument is the key that changes. It may be missing, so the size is tested
            // before args[0] is read.
            const ScriptChanges::Change change(self.rawObject(), args.empty() ? Value() : args[0]);
            return fn(self, Args(args));
        }
        case Changes::Entries: {
            const ScriptChanges::Change change(self.rawObject(), nullptr);
            return fn(self, Args(args));
        }
        case Changes::Pushed:
        case Changes::Popped: {
            // The length must be read before the function changes it. The cast relies on Pushed
            // and Popped being used in the array table only.
            const size_t length = static_cast<const Array*>(self.rawObject())->items.size();
            // With 3 entries, a push is told at place 3 and a pop at place 2. For an empty list,
            // length - 1 would wrap round, so the next line passes 0 instead.
            const auto at = static_cast<int32_t>(changes == Changes::Pushed ? length : length - 1);
            const ScriptChanges::Change change(self.rawObject(), length == 0 ? 0 : at, length);
            return fn(self, Args(args));
        }
    }
    // Every case above returns; this covers a value that is none of the enumerators.
    return Value();
}

const BuiltinMethod* findBuiltinMethod(const Value& target, Name name) { return findMethod(target, name); }

// The order is that of a hash table, so callers must not rely on it. "length" is no table entry
// and is not among the names.
std::vector<Name> builtinMethodNames(const Value& target) {
    std::vector<Name> names;
    if (const Table* table = methodsOf(target))
        for (const auto& [name, method] : *table) names.push_back(name);
    return names;
}

Value builtinMember(const Value& target, Name name) {
    // The length is read as a number, not as a method. A map has none: it falls through to the
    // lookup, which finds nothing and gives null.
    if (name == lengthName()) {
        if (const String* s = target.asString()) return Value(s->length());
        if (const Array* a = target.asArray()) return Value(a->length());
    }
    const BuiltinMethod* b = findMethod(target, name);
    if (!b) return Value();
    // Each read makes a new function that holds the target and hands it back as self. Going
    // through b->call means a later call announces its change just as a direct one does.
    auto method = makeFunction(name.str(), b->arity, target,
                               [b](const Value& self, std::span<const Value> args) { return b->call(self, args); });
    // A container's, stored in the container or in a field of an object the container holds,
    // closes a cycle that may have no container in it the collector was given; a text holds nothing.
    if (CycleCollector* collector = CycleCollector::current(); collector && !target.isString())
        collector->startAlsoFromMade(method.get());
    return takenByRunningScript(Value(std::move(method)));
}

// Answers by the same rules as builtinMember but makes no function, so the two must be changed
// together.
bool hasBuiltinMember(const Value& target, Name name) {
    return (name == lengthName() && (target.isString() || target.asArray())) || findMethod(target, name);
}

// Calls without making a function value. An unknown name raises here, where builtinMember gives
// null, and "length" counts as unknown because it is not a method.
Value callBuiltin(const Value& target, Name name, std::span<const Value> args) {
    const BuiltinMethod* b = findMethod(target, name);
    if (!b) throwNullFunction();
    return reached(b->call(target, args));
}

namespace {

// Of each entry of a map in order, what `of` takes from it; none for a value that is no map.
template <class Of>
std::vector<Value> ofEntries(const Value& map, Of&& of) {
    std::vector<Value> out;
    // Generic because each map kind has its own entry type. Room is looked for before reserve
    // takes it, and the reserve spares the vector from growing as it fills.
    auto add = [&](const auto& m) {
        ScriptMemory::checkRoom(m.size() * sizeof(Value));
        out.reserve(m.size());
        for (const auto& entry : m.entries()) out.push_back(of(entry));
    };
    if (const StringMap* m = map.asStringMap()) add(*m);
    else if (const IntMap* m = map.asIntMap()) add(*m);
    else if (const ObjectMap* m = map.asObjectMap()) add(*m);
    return out;
}

}  // namespace

// An empty map and a value that is no map both give an empty vector, so a caller that must tell
// them apart has to test the kind first.
std::vector<Value> mapKeys(const Value& map) {
    if (const StringMap* m = map.asStringMap()) {
        ScriptMemory::checkRoom(m->size() * sizeof(Value));
        std::vector<Value> out;
        out.reserve(m->size());
        for (size_t i = 0; i < m->size(); ++i) out.push_back(m->keyText(i));
        return out;
    }
    // String maps have returned by now, yet ofEntries compiles this lambda for all three map
    // types, so keyOf still needs its overload for text.
    return ofEntries(map, [](const auto& entry) { return keyOf(entry.first); });
}

std::vector<Value> mapValues(const Value& map) {
    return ofEntries(map, [](const auto& entry) { return entry.second; });
}

}  // namespace rt
