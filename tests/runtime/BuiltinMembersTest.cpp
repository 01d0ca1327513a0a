#include <gtest/gtest.h>

#include "ErrorOf.h"

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"

namespace rt::test {
namespace {

Value list(std::initializer_list<Value> items) { return Value(make<Array>(items)); }

TEST(BuiltinMembers, StringMethods) {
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
        const Value out = std::string_view(c.method) == "length" ? getField(s, name) : callMethod(s, name, c.args);
        EXPECT_EQ(out.toString(), c.out) << c.text << "." << c.method;
    }
}

TEST(BuiltinMembers, ArrayMethods) {
    const struct {
        const char* method;
        std::vector<Value> args;
        const char* result;
        const char* after;  // the array afterwards
    } cases[] = {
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
    };
    for (const auto& c : cases) {
        const Value a = list({1, 2, 3});
        EXPECT_EQ(callMethod(a, c.method, c.args).toString(), c.result) << c.method;
        EXPECT_EQ(a.toString(), c.after) << c.method;
    }
    EXPECT_EQ(getProperty(list({1, 2}), "length").toInt(), 2);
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
    const Value it = callValue(walk, std::span<const Value>());
    items.asArray()->push(Value("y"));
    EXPECT_EQ(pairs(it), (std::vector<std::string>{"0=x", "1=null", "2=y"}));
}

TEST(BuiltinMembers, MethodValuesAndUnknownNames) {
    const Value a = list({1});
    const Value push = getField(a, "push");
    ASSERT_NE(push.asFunction(), nullptr);
    EXPECT_EQ(push.asFunction()->arity(), 1);
    callValue(push, 2);
    EXPECT_EQ(a.toString(), "[1,2]");
    EXPECT_TRUE(hasField(a, "length"));
    EXPECT_FALSE(hasField(a, "fly"));
    EXPECT_TRUE(getField(Value("s"), "fly").isNull());
    EXPECT_EQ(errorOf([] { callMethod(Value("s"), "fly", {}); }), "Null Function Pointer");
}

}  // namespace
}  // namespace rt::test
