#include "vorpalua/llua/Convert.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>

#include "backend/GameLog.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "vorpalua/llua/LuaCallback.h"

namespace llua {

bool Convert::enableUnsupportedTraces = false;

namespace {

// Lists longer than this many times their entries (past a small floor) are records, so a sparse
// table such as {[1e9] = 1} never becomes a list of a billion slots.
constexpr double kListSpread = 2;
constexpr double kListFloor = 256;

void pushText(lua_State* l, const rt::Value& value) {
    if (const rt::String* text = value.asString()) {
        const std::string_view view = text->view();
        lua_pushlstring(l, view.data(), view.size());
        return;
    }
    const std::string text = value.toString();
    lua_pushlstring(l, text.data(), text.size());
}

}  // namespace

rt::Value Convert::fromLua(lua_State* l, int index) {
    switch (lua_type(l, index)) {
        case LUA_TNIL:
        case LUA_TNONE: return rt::Value();
        case LUA_TBOOLEAN: return rt::Value(lua_toboolean(l, index) != 0);
        case LUA_TNUMBER: return rt::Value(static_cast<double>(lua_tonumber(l, index)));
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(l, index, &length);
            const std::string_view view(text, length);
            return rt::Value(view.substr(0, view.find('\0')));
        }
        case LUA_TTABLE: return toZuboObj(l, index);
        case LUA_TFUNCTION: {
            lua_pushvalue(l, index);
            return rt::Value(rt::make<LuaCallback>(l, luaL_ref(l, LUA_REGISTRYINDEX)));
        }
        default:
            if (enableUnsupportedTraces)
                GameLog::trace("Return value " + std::to_string(index) + " of type " +
                               std::to_string(lua_type(l, index)) + " not supported");
            return rt::Value();
    }
}

rt::Value Convert::toZuboObj(lua_State* l, int index) {
    const int table = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(l) + index + 1 : index;
    int32_t count = 0;
    bool listLike = true;
    double largest = 0;
    lua_pushnil(l);
    while (lua_next(l, table) != 0) {
        ++count;
        if (listLike) {
            const double key = lua_type(l, -2) == LUA_TNUMBER ? lua_tonumber(l, -2) : -1;
            listLike = key >= 0 && key == std::trunc(key);
            largest = std::max(largest, key);
        }
        lua_pop(l, 1);
    }
    if (count == 0) return rt::Value(rt::make<rt::Record>());
    listLike = listLike && largest <= std::max(kListSpread * count, kListFloor);

    if (listLike) {
        auto list = rt::make<rt::Array>();
        list->items.resize(static_cast<size_t>(largest));
        lua_pushnil(l);
        while (lua_next(l, table) != 0) {
            const auto key = static_cast<size_t>(lua_tonumber(l, -2));
            if (key > 0) list->items[key - 1] = fromLua(l, -1);
            lua_pop(l, 1);
        }
        return rt::Value(list);
    }
    auto record = rt::make<rt::Record>();
    lua_pushnil(l);
    while (lua_next(l, table) != 0) {
        const int keyType = lua_type(l, -2);
        if (keyType == LUA_TSTRING) record->set(rt::Name(lua_tostring(l, -2)), fromLua(l, -1));
        else if (keyType == LUA_TNUMBER) record->set(rt::Name(rt::formatFloat(lua_tonumber(l, -2))), fromLua(l, -1));
        lua_pop(l, 1);
    }
    return rt::Value(record);
}

bool Convert::toLua(lua_State* l, const rt::Value& value) {
    switch (value.kind()) {
        case rt::ValueKind::Null: lua_pushnil(l); return true;
        case rt::ValueKind::Bool: lua_pushboolean(l, value.rawBool()); return true;
        case rt::ValueKind::Int: lua_pushnumber(l, value.rawInt()); return true;
        case rt::ValueKind::Float: lua_pushnumber(l, value.rawFloat()); return true;
        case rt::ValueKind::String: pushText(l, value); return true;
        case rt::ValueKind::Array: arrayToLua(l, *value.asArray()); return true;
        case rt::ValueKind::StringMap:
        case rt::ValueKind::ObjectMap: mapToLua(l, value); return true;
        case rt::ValueKind::Record: objectToLua(l, *value.asRecord()); return true;
        default:
            if (enableUnsupportedTraces)
                GameLog::trace("Zubo value of " + value.toString() + " of type " + rt::kindName(value.kind()) +
                               " not supported!");
            lua_pushnil(l);
            return false;
    }
}

void Convert::arrayToLua(lua_State* l, const rt::Array& list) {
    lua_createtable(l, list.length(), 0);
    for (int32_t i = 0; i < list.length(); ++i) {
        const rt::Value& item = list.items[static_cast<size_t>(i)];
        if (item.isNull()) continue;
        toLua(l, item);
        lua_rawseti(l, -2, i + 1);
    }
}

void Convert::mapToLua(lua_State* l, const rt::Value& map) {
    if (const rt::StringMap* strings = map.asStringMap()) {
        lua_createtable(l, 0, static_cast<int>(strings->size()));
        for (const auto& [key, item] : strings->entries()) {
            lua_pushlstring(l, key.data(), key.size());
            toLua(l, item);
            lua_rawset(l, -3);
        }
        return;
    }
    const rt::ObjectMap& objects = *map.asObjectMap();
    lua_createtable(l, 0, static_cast<int>(objects.size()));
    for (const auto& [key, item] : objects.entries()) {
        pushText(l, rt::Value(key));
        toLua(l, item);
        lua_rawset(l, -3);
    }
}

void Convert::objectToLua(lua_State* l, const rt::Record& record) {
    lua_createtable(l, 0, static_cast<int>(record.size()));
    for (const auto& [name, item] : record.fields()) {
        lua_pushlstring(l, name.str().data(), name.str().size());
        toLua(l, item);
        lua_rawset(l, -3);
    }
}

RT_REFLECT(Convert, "llua.Convert", rt::Object) { r.staticField("enableUnsupportedTraces", &Convert::enableUnsupportedTraces); }

}  // namespace llua
