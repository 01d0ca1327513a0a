#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>

#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Record.h"
#include "vorpalua/llua/Convert.h"
#include "vorpalua/llua/LuaCallback.h"
#include "vorpalua/llua/LuaState.h"

using llua::Convert;

namespace {

// A real Lua state; `eval` converts what a chunk returns.
class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override { l = llua::LuaState::open(); }
    void TearDown() override { llua::LuaState::close(l); }

    rt::Value eval(const std::string& chunk) {
        EXPECT_EQ(luaL_dostring(l, ("return " + chunk).c_str()), 0) << lua_tostring(l, -1);
        const rt::Value value = Convert::fromLua(l, -1);
        lua_settop(l, 0);
        return value;
    }
    // What a host value looks like in Lua, through a chunk that receives it as `v`.
    std::string inLua(const rt::Value& value, const std::string& expression) {
        luaL_loadstring(l, ("local v = ... return " + expression).c_str());
        Convert::toLua(l, value);
        lua_call(l, 1, 1);
        std::string text = lua_tostring(l, -1);
        lua_settop(l, 0);
        return text;
    }

    // The value pushed to Lua and read back.
    rt::Value roundTrip(const rt::Value& value) {
        Convert::toLua(l, value);
        rt::Value back = Convert::fromLua(l, -1);
        lua_settop(l, 0);
        return back;
    }

    lua_State* l = nullptr;
};

// The levels of lists and records a value spans.
int levels(const rt::Value& v) {
    int below = 0;
    if (const rt::Array* list = v.asArray())
        for (const rt::Value& item : list->items) below = std::max(below, levels(item));
    else if (const rt::Record* record = v.asRecord())
        for (const auto& field : record->fields()) below = std::max(below, levels(field.second));
    else return 0;
    return 1 + below;
}

// `count` lists, each holding the next, around `inner`.
rt::Value nested(int count, rt::Value inner) {
    for (int i = 0; i < count; ++i) inner = rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{inner}));
    return inner;
}

}  // namespace

TEST_F(ConvertTest, TablesBecomeListsOrRecords) {
    const struct {
        const char* chunk;
        const char* host;
    } cases[] = {
        {"{10, 20, 30}", "[10,20,30]"},
        {"{[1] = 'a', [3] = 'c'}", "[a,null,c]"},
        {"{[0] = 'zero', [1] = 'one'}", "[one]"},
        {"{}", "{}"},
        {"{[1.5] = 1}", "{ 1.5 : 1 }"},
        {"{[-1] = 1}", "{ -1 : 1 }"},
        {"{[true] = 1}", "{}"},
        {"{[1e9] = 1}", "{ 1000000000 : 1 }"},
        {"{{1, {2}}, {k = 'v'}}", "[[1,[2]],{ k : v }]"},
        {"'a\\0b'", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.chunk).toString(), c.host) << c.chunk;

    const rt::Value mixed = eval("{1, 2, x = 3}");
    ASSERT_NE(mixed.asRecord(), nullptr);
    EXPECT_EQ(mixed.asRecord()->size(), 3u);
    for (const char* name : {"1", "2", "x"}) EXPECT_TRUE(mixed.asRecord()->has(name)) << name;
    EXPECT_EQ(mixed.asRecord()->get("x"), rt::Value(3.0));
}

TEST_F(ConvertTest, HostValuesBecomeLuaValues) {
    const auto list = rt::make<rt::Array>(std::initializer_list<rt::Value>{1, rt::Value(), 3});
    EXPECT_EQ(inLua(rt::Value(list), "tostring(v[1]) .. tostring(v[2]) .. tostring(v[3]) .. #v"), "1nil33");
    const auto record = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"a", "x"}, {"b", true}});
    EXPECT_EQ(inLua(rt::Value(record), "v.a .. tostring(v.b)"), "xtrue");
    EXPECT_EQ(inLua(rt::Value(), "tostring(v)"), "nil");
    EXPECT_EQ(inLua(rt::Value(rt::make<llua::LuaCallback>(l, LUA_NOREF)), "tostring(v)"), "nil");
    EXPECT_FALSE(Convert::toLua(l, rt::Value(rt::make<llua::LuaCallback>(l, LUA_NOREF))));
}

TEST_F(ConvertTest, FunctionsBecomeCallbacksThatReportTheirErrors) {
    std::vector<std::string> lines;
    const rt::Value previous = rt::Log::trace();
    rt::Log::trace() = rt::Value(rt::makeFunction("capture", 2, [&](std::span<const rt::Value> args) {
        lines.push_back(args[0].toString());
        return rt::Value();
    }));
    luaL_dostring(l, "seen = nil return function(a, b) seen = a + b end, function() error('bad', 0) end");
    auto adds = rt::Ref<llua::LuaCallback>(Convert::fromLua(l, 1).as<llua::LuaCallback>());
    auto fails = rt::Ref<llua::LuaCallback>(Convert::fromLua(l, 2).as<llua::LuaCallback>());
    lua_settop(l, 0);
    ASSERT_TRUE(adds && fails);
    adds->call(rt::make<rt::Array>(std::initializer_list<rt::Value>{2, 3}));
    lua_getglobal(l, "seen");
    EXPECT_EQ(lua_tonumber(l, -1), 5);
    fails->call();
    rt::Log::trace() = previous;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Error on callback: bad");

    llua::LuaState::close(l);
    l = llua::LuaState::open();
    adds->call();  // its state is gone: nothing happens
    adds->dispose();
}

// Tables met twice convert once, tables inside themselves and nesting past 200 levels end as
// null, in both directions, instead of recursing without end.
TEST_F(ConvertTest, SharedSelfHoldingAndDeepValuesConvertSafely) {
    const rt::Value shared = eval("(function() local s = {1} return {s, s} end)()");
    EXPECT_EQ(shared.toString(), "[[1],[1]]");
    EXPECT_EQ(shared.asArray()->get(0).asArray(), shared.asArray()->get(1).asArray());
    EXPECT_EQ(eval("(function() local t = {1} t[2] = t t.x = {t} return t end)()").toString(), "{ 1 : 1, 2 : null, x : [null] }");
    const rt::Value deep = eval("(function() local t = 'bottom' for i = 1, 250 do t = {t} end return t end)()");
    rt::Value reached = deep;
    int32_t depth = 0;
    for (; reached.asArray(); reached = reached.asArray()->get(0)) ++depth;
    EXPECT_EQ(depth, 200);
    EXPECT_TRUE(reached.isNull());

    auto list = rt::make<rt::Array>(std::initializer_list<rt::Value>{1});
    auto record = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"list", rt::Value(list)}});
    list->push(rt::Value(list));
    list->push(rt::Value(record));
    list->push(rt::Value(record));
    EXPECT_EQ(inLua(rt::Value(list), "tostring(v[2]) .. ' ' .. tostring(v[3] == v[4]) .. ' ' .. tostring(v[3].list)"),
              "nil true nil");
    list->items.clear();
}

// Nesting up to the limit converts whole both ways; past it the deepest levels end as null, and
// what came back converts back unchanged. A shared value converted once is used again only where
// all its levels fit, so a value reached first shallow and then deep stays within the limit too.
TEST_F(ConvertTest, DepthLimitIsTheSameBothWaysAndStable) {
    constexpr int kLimit = 200;
    struct Case {
        int lists;
        int kept;
    };
    for (const Case c : {Case{kLimit - 1, kLimit - 1}, Case{kLimit, kLimit}, Case{kLimit + 1, kLimit}}) {
        const rt::Value host = nested(c.lists, rt::Value(1));
        const rt::Value once = roundTrip(host);
        EXPECT_EQ(levels(once), c.kept) << c.lists;
        EXPECT_EQ(roundTrip(once).toString(), once.toString()) << c.lists;
        const std::string chunk = "(function() local t = 1 for i = 1, " + std::to_string(c.lists) + " do t = {t} end return t end)()";
        const rt::Value fromLua = eval(chunk);
        EXPECT_EQ(levels(fromLua), c.kept) << c.lists;
        EXPECT_EQ(roundTrip(fromLua).toString(), fromLua.toString()) << c.lists;
    }

    // One value under the fields "a" (shallow) and "b" (deep), in either order.
    const rt::Value shared = nested(kLimit - 5, rt::Value(1));
    for (const bool deepFirst : {false, true}) {
        auto record = rt::make<rt::Record>();
        record->set(deepFirst ? "b" : "a", deepFirst ? nested(10, shared) : shared);
        record->set(deepFirst ? "a" : "b", deepFirst ? shared : nested(10, shared));
        const rt::Value once = roundTrip(rt::Value(record));
        EXPECT_LE(levels(once), kLimit) << deepFirst;
        const rt::Value twice = roundTrip(once);
        EXPECT_EQ(levels(twice), levels(once)) << deepFirst;
        for (const char* field : {"a", "b"})
            EXPECT_EQ(rt::getField(twice, field).toString(), rt::getField(once, field).toString()) << deepFirst << field;
    }
}
