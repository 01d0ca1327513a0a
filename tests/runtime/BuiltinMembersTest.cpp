/*
 * Calls the built-in members of strings, arrays and maps by name, as scripts do, and compares
 * results mainly by their text. Tables of cases go through expectCases, which makes a new
 * container for each case and checks both what the method returned and what it left in the
 * container. Iterators are walked through their own hasNext and next, which uses them up, so each
 * can be shown once. The remaining tests cover what a table can't show: when an iterator sees
 * later changes, how sort treats odd comparators, and methods read as values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ErrorOf.h"

#include "runtime/Array.h"
#include "runtime/BuiltinMembers.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"

namespace rt::test {
namespace {

Value list(std::initializer_list<Value> items) { return Value(make<Array>(items)); }

// Wraps a C++ function as a script function of two arguments. Its int answer is negative when the
// first argument goes before the second, zero when they tie and positive when it goes after.
Value comparator(std::function<int32_t(const Value&, const Value&)> compare) {
    return Value(makeFunction("compare", 2, [compare](std::span<const Value> a) { return Value(compare(a[0], a[1])); }));
}
Value byDescending() {
    // The operands are swapped to put larger numbers first: for 3 and 1 it gives 1 - 3 = -2, so 3
    // goes before 1. The difference can't overflow for the small numbers used here.
    return comparator([](const Value& a, const Value& b) { return b.toInt() - a.toInt(); });
}

// The values an iterator record gives, walked by name, as "[a,b]"; any other value's text.
std::string shown(const Value& v) {
    // Iterators are recognised by having a hasNext field, so a method's result needs no mark in
    // the table to say how it should be read.
    if (!hasField(v, "hasNext")) return v.toString();
    std::vector<Value> items;
    while (callMethod(v, "hasNext", {}).toBool()) items.push_back(callMethod(v, "next", {}));
    return Value(make<Array>(std::move(items))).toString();
}

// One call of a member method: its result (walked when an iterator) and the container afterwards.
struct MethodCase {
    const char* method;
    std::vector<Value> args;
    const char* result;
    // The container's text once the call is done. For a method that only reads, it repeats the
    // starting text, which catches an unwanted change.
    const char* after;
};

// Each case on a fresh container from `make`.
template <size_t N, class Make>
void expectCases(const MethodCase (&cases)[N], Make make) {
    for (const MethodCase& c : cases) {
        // Methods such as push and clear change their container, so sharing one would make each
        // case depend on those before it.
        const Value target = make();
        EXPECT_EQ(shown(callMethod(target, c.method, c.args)), c.result) << c.method;
        EXPECT_EQ(target.toString(), c.after) << c.method;
    }
}

TEST(BuiltinMembers, StringMethods) {
    // Positions count characters, not UTF-8 bytes: é takes two bytes, yet "héllo" has length 5 and
    // charCodeAt(1) gives 233. A negative start counts from the end in substr, so -2 on "abcdef"
    // gives "ef", while substring takes it as 0 and swaps bounds given in reverse, so (4, 1) reads
    // from 1 up to 4. Changing case leaves é as it is.
    const struct {
        const char* text;
        const char* method;
        std::vector<Value> args;
        const char* out;
    } cases[] = {
        {"héllo", "length", {}, "5"},
        {"héllo", "charAt", {1}, "é"},
        {"héllo", "charAt", {9}, ""},
        {"héllo", "charCodeAt", {1}, "233"},
        {"héllo", "charCodeAt", {-1}, "null"},
        {"abcabc", "indexOf", {"c"}, "2"},
        {"abcabc", "indexOf", {"c", 3}, "5"},
        {"abcabc", "lastIndexOf", {"c"}, "5"},
        {"abcabc", "lastIndexOf", {"c", 4}, "2"},
        {"abcdef", "substr", {2}, "cdef"},
        {"abcdef", "substr", {-2}, "ef"},
        {"abcdef", "substr", {1, 3}, "bcd"},
        {"abcdef", "substr", {1, -1}, ""},
        {"abcdef", "substring", {4, 1}, "bcd"},
        {"abcdef", "substring", {-3, 2}, "ab"},
        {"abcdef", "substring", {3}, "def"},
        {"a,b,,c", "split", {","}, "[a,b,,c]"},
        {"abc", "split", {""}, "[a,b,c]"},
        {"", "split", {","}, "[]"},
        {"MiXé", "toLowerCase", {}, "mixé"},
        {"MiXé", "toUpperCase", {}, "MIXé"},
    };
    for (const auto& c : cases) {
        const Value s(c.text);
        const Name name(c.method);
        // The length of a string is a field, not a method, so it is read rather than called.
        const Value out = std::string_view(c.method) == "length" ? getField(s, name) : callMethod(s, name, c.args);
        EXPECT_EQ(out.toString(), c.out) << c.text << "." << c.method;
    }
}

TEST(BuiltinMembers, ArrayMethods) {
    // Negative positions count from the end: insert at -1 puts 9 before the last item, and
    // slice(-2, -1) covers only index 1. Positions or counts past the end are cut to fit, so
    // insert at 10 appends and splice(-2, 5) takes the two items there are. lastIndexOf(3, -2)
    // starts at index 1 and goes down, so it misses the 3 at index 2. remove(2.0) finds the int 2,
    // as numbers match across kinds.
    const MethodCase cases[] = {
        {"push", {4}, "4", "[1,2,3,4]"},
        {"pop", {}, "3", "[1,2]"},
        {"shift", {}, "1", "[2,3]"},
        {"unshift", {0}, "null", "[0,1,2,3]"},
        {"insert", {1, 9}, "null", "[1,9,2,3]"},
        {"insert", {-1, 9}, "null", "[1,2,9,3]"},
        {"insert", {10, 9}, "null", "[1,2,3,9]"},
        {"remove", {2.0}, "true", "[1,3]"},
        {"remove", {7}, "false", "[1,2,3]"},
        {"indexOf", {3}, "2", "[1,2,3]"},
        {"indexOf", {1, 1}, "-1", "[1,2,3]"},
        {"lastIndexOf", {1}, "0", "[1,2,3]"},
        {"lastIndexOf", {3, -2}, "-1", "[1,2,3]"},
        {"contains", {2}, "true", "[1,2,3]"},
        {"join", {"-"}, "1-2-3", "[1,2,3]"},
        {"copy", {}, "[1,2,3]", "[1,2,3]"},
        {"concat", {list({4, "x"})}, "[1,2,3,4,x]", "[1,2,3]"},
        {"slice", {1}, "[2,3]", "[1,2,3]"},
        {"slice", {-2, -1}, "[2]", "[1,2,3]"},
        {"splice", {1, 1}, "[2]", "[1,3]"},
        {"splice", {-2, 5}, "[2,3]", "[1]"},
        {"reverse", {}, "null", "[3,2,1]"},
        {"toString", {}, "[1,2,3]", "[1,2,3]"},
        {"sort", {byDescending()}, "null", "[3,2,1]"},
    };
    expectCases(cases, [] { return list({1, 2, 3}); });
    EXPECT_EQ(getProperty(list({1, 2}), "length").toInt(), 2);
    // Popping an empty array gives null and raises nothing.
    EXPECT_TRUE(callMethod(Value(make<Array>()), "pop", {}).isNull());
}

// Walks a key-value iterator by name into "key=value" texts.
std::vector<std::string> pairs(const Value& iterator) {
    std::vector<std::string> out;
    while (callMethod(iterator, "hasNext", {}).toBool()) {
        const Value pair = callMethod(iterator, "next", {});
        out.push_back(getField(pair, "key").toString() + "=" + getField(pair, "value").toString());
    }
    return out;
}

TEST(BuiltinMembers, MapMethodsAndKeyValueIterators) {
    const Value map(make<StringMap>());
    // "b" is set before "a" so that insertion order differs from sorted order, and a map that
    // sorted its keys would fail.
    const Value k1[] = {Value("b"), Value(2)}, k2[] = {Value("a"), Value(1)};
    callMethod(map, "set", k1);
    callMethod(map, "set", k2);
    const Value a[] = {Value("a")}, z[] = {Value("z")};
    EXPECT_EQ(callMethod(map, "get", a), Value(1));
    EXPECT_EQ(callMethod(map, "exists", z), Value(false));
    // Entries in insertion order, as they were when the walk began.
    const Value entries = callMethod(map, "keyValueIterator", {});
    map.asStringMap()->set("c", Value(3));
    EXPECT_EQ(pairs(entries), (std::vector<std::string>{"b=2", "a=1"}));

    const Value ints(make<IntMap>());
    ints.asIntMap()->set(7, Value("seven"));
    EXPECT_EQ(pairs(callMethod(ints, "keyValueIterator", {})), (std::vector<std::string>{"7=seven"}));

    // An array's pairs are its indices and slots, null ones included, read live.
    const Value items = list({Value("x"), Value()});
    const Value walk = getField(items, "keyValueIterator");
    // The method was read as a value and is called with no receiver, so it must remember the array
    // it came from.
    const Value it = callValue(walk, std::span<const Value>());
    items.asArray()->push(Value("y"));
    EXPECT_EQ(pairs(it), (std::vector<std::string>{"0=x", "1=null", "2=y"}));
}

TEST(BuiltinMembers, MapMethods) {
    const MethodCase cases[] = {
        {"get", {"a"}, "1", "{b => 2, a => 1}"},
        {"exists", {"z"}, "false", "{b => 2, a => 1}"},
        {"set", {"c", 3}, "null", "{b => 2, a => 1, c => 3}"},
        {"remove", {"b"}, "true", "{a => 1}"},
        {"remove", {"z"}, "false", "{b => 2, a => 1}"},
        {"clear", {}, "null", "{}"},
        {"copy", {}, "{b => 2, a => 1}", "{b => 2, a => 1}"},
        {"keys", {}, "[b,a]", "{b => 2, a => 1}"},
        {"iterator", {}, "[2,1]", "{b => 2, a => 1}"},
        {"toString", {}, "{b => 2, a => 1}", "{b => 2, a => 1}"},
    };
    expectCases(cases, [] {
        const Value map(make<StringMap>());
        map.asStringMap()->set("b", Value(2));
        map.asStringMap()->set("a", Value(1));
        return map;
    });

    // A copy is a map of the same kind that goes its own way; keys keep their kind.
    const Value ints(make<IntMap>());
    ints.asIntMap()->set(7, Value("seven"));
    const Value copy = callMethod(ints, "copy", {});
    // Stops the test here if the copy is of another kind, since the next line uses the pointer.
    ASSERT_NE(copy.asIntMap(), nullptr);
    copy.asIntMap()->set(8, Value("eight"));
    EXPECT_EQ(ints.toString(), "{7 => seven}");
    const Value keys = callMethod(copy, "keys", {});
    // Compared as a value rather than by its text, because an int 7 and a text "7" would print
    // alike.
    EXPECT_EQ(callMethod(keys, "next", {}), Value(7));
    // The keys as a list, as keys() walks them, of each kind of map, and none of what is no map.
    const Value objects(make<ObjectMap>());
    const Value key(make<Record>());
    objects.asObjectMap()->set(Ref<Object>(key.rawObject()), Value(1));
    EXPECT_EQ(Value(make<Array>(mapKeys(copy))).toString(), "[7,8]");
    EXPECT_EQ(mapKeys(objects), std::vector<Value>{key});
    EXPECT_TRUE(mapKeys(Value(make<Array>())).empty());
    EXPECT_TRUE(mapKeys(Value("text")).empty());
    // A walk sees the map as it was when it began.
    const Value values = callMethod(copy, "iterator", {});
    // Clearing the map after the iterator is made must not take away the values it has yet to
    // give.
    callMethod(copy, "clear", {});
    EXPECT_EQ(shown(values), "[seven,eight]");
}

TEST(BuiltinMembers, SortIsStableAndSafeWhateverTheComparatorDoes) {
    // Equal keys keep their order.
    const Value pairs = list({list({1, "a"}), list({0, "b"}), list({1, "c"}), list({0, "d"})});
    // Only the number in each inner list is compared. The letter shows where the list stood, so
    // the ties must come out as b, d and then a, c.
    callMethod(pairs, "sort", std::vector<Value>{comparator([](const Value& a, const Value& b) {
                   return a.asArray()->get(0).toInt() - b.asArray()->get(0).toInt();
               })});
    EXPECT_EQ(pairs.toString(), "[[0,b],[0,d],[1,a],[1,c]]");

    // A comparator that contradicts itself only shuffles: every element stays, once.
    std::vector<Value> many;
    for (int32_t i = 0; i < 200; ++i) many.emplace_back(i);
    const Value shuffled(make<Array>(many));
    int32_t calls = 0;
    // The answers run 0, 1, -1 and round again, whatever is compared. The count is captured by
    // reference, so it carries on through copies of the function.
    callMethod(shuffled, "sort", std::vector<Value>{comparator([&calls](const Value&, const Value&) { return ++calls % 3 - 1; })});
    // Sorts a copy of the shuffled items into true order. As `many` already runs from 0 to 199,
    // the two texts match only if no element was lost or doubled.
    std::vector<Value> sorted = shuffled.asArray()->items;
    std::sort(sorted.begin(), sorted.end(), [](const Value& a, const Value& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(Value(make<Array>(sorted)).toString(), Value(make<Array>(many)).toString());

    // A comparator that raises leaves the array as it was.
    const Value kept = list({3, 1, 2});
    EXPECT_EQ(errorOf([&] {
                  // The return type has to be written out: a body that only throws would be
                  // deduced as void, which doesn't fit the int the comparator must return.
                  callMethod(kept, "sort", std::vector<Value>{comparator([](const Value&, const Value&) -> int32_t {
                                 throw Error(Value("bad compare"));
                             })});
              }),
              "bad compare");
    EXPECT_EQ(kept.toString(), "[3,1,2]");
    // With no comparator given, sort raises a script error even though the array has items to
    // compare.
    EXPECT_EQ(errorOf([&] { callMethod(kept, "sort", {}); }), "Null Object Reference");
}

TEST(BuiltinMembers, MethodValuesAndUnknownNames) {
    const Value a = list({1});
    const Value push = getField(a, "push");
    ASSERT_NE(push.asFunction(), nullptr);
    // The arity counts only the item to push; the array itself is already bound and isn't an
    // argument.
    EXPECT_EQ(push.asFunction()->arity(), 1);
    callValue(push, 2);
    EXPECT_EQ(a.toString(), "[1,2]");
    EXPECT_TRUE(hasField(a, "length"));
    EXPECT_FALSE(hasField(a, "fly"));
    // Reading an unknown member quietly gives null, while calling one raises an error, as the next
    // line checks.
    EXPECT_TRUE(getField(Value("s"), "fly").isNull());
    EXPECT_EQ(errorOf([] { callMethod(Value("s"), "fly", {}); }), "Null Function Pointer");
}

}  // namespace
}  // namespace rt::test
