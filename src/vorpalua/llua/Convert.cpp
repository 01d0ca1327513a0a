#include "vorpalua/llua/Convert.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "backend/GameLog.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/ScriptWork.h"
#include "vorpalua/llua/LuaCallback.h"

namespace llua {

bool Convert::enableUnsupportedTraces = false;

namespace {

// Lists longer than this many times their entries (past a small floor) are records, so a sparse
// table such as {[1e9] = 1} never becomes a list of a billion slots.
constexpr double kListSpread = 2;
constexpr double kListFloor = 256;
// Tables and containers nested deeper than this convert as null, so that neither the native
// stack nor the Lua stack can overflow. What a conversion makes is never nested deeper: a shared
// table converted once is used again only where its own levels still fit, so that a value that
// converted once converts back unchanged whichever way round each side walks it.
constexpr int kMaxDepth = 200;

void pushText(lua_State* l, const rt::Value& value) {
    if (const rt::String* text = value.asString()) {
        const std::string_view view = text->view();
        lua_pushlstring(l, view.data(), view.size());
        return;
    }
    const std::string text = value.toString();
    lua_pushlstring(l, text.data(), text.size());
}

void traceTooDeep() {
    if (Convert::enableUnsupportedTraces) GameLog::trace("Value nested deeper than " + std::to_string(kMaxDepth) + " not supported");
}

// One conversion from a Lua stack. A table met again converts to the same host value, so that
// shared tables are converted once; a table met again inside itself converts as null, so that
// cycles end. It looks at the time budget and the memory bound as it goes (a value for each
// entry and each byte of text), so a huge table given to the game ends with the script's error.
class FromLua {
public:
    explicit FromLua(lua_State* l) : l_(l) {}

    rt::Value value(int index) {
        height_ = 0;
        work_.step();
        switch (lua_type(l_, index)) {
            case LUA_TNIL:
            case LUA_TNONE: return rt::Value();
            case LUA_TBOOLEAN: return rt::Value(lua_toboolean(l_, index) != 0);
            case LUA_TNUMBER: return rt::Value(static_cast<double>(lua_tonumber(l_, index)));
            case LUA_TSTRING: {
                size_t length = 0;
                const char* text = lua_tolstring(l_, index, &length);
                const std::string_view view(text, length);
                work_.step(length, length);
                return rt::Value(view.substr(0, view.find('\0')));
            }
            case LUA_TTABLE: return table(index);
            case LUA_TFUNCTION: {
                lua_pushvalue(l_, index);
                return rt::Value(rt::make<LuaCallback>(l_, luaL_ref(l_, LUA_REGISTRYINDEX)));
            }
            default:
                if (Convert::enableUnsupportedTraces)
                    GameLog::trace("Return value " + std::to_string(index) + " of type " +
                                   std::to_string(lua_type(l_, index)) + " not supported");
                return rt::Value();
        }
    }

    rt::Value table(int index) {
        const int table = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(l_) + index + 1 : index;
        const void* identity = lua_topointer(l_, table);
        const int depth = static_cast<int>(path_.size());
        height_ = 0;
        if (const auto done = converted_.find(identity); done != converted_.end()) {
            if (depth + done->second.height > kMaxDepth) {
                traceTooDeep();
                return rt::Value();
            }
            height_ = done->second.height;
            return done->second.value;
        }
        if (std::find(path_.begin(), path_.end(), identity) != path_.end()) return rt::Value();
        if (depth >= kMaxDepth || !lua_checkstack(l_, 4)) {
            traceTooDeep();
            return rt::Value();
        }
        path_.push_back(identity);
        rt::Value result = contents(table);
        path_.pop_back();
        converted_.emplace(identity, Converted{result, height_});
        return result;
    }

private:
    rt::Value contents(int table) {
        int32_t count = 0;
        bool listLike = true;
        double largest = 0;
        lua_pushnil(l_);
        while (lua_next(l_, table) != 0) {
            work_.step();
            ++count;
            if (listLike) {
                const double key = lua_type(l_, -2) == LUA_TNUMBER ? lua_tonumber(l_, -2) : -1;
                listLike = key >= 0 && key == std::trunc(key);
                largest = std::max(largest, key);
            }
            lua_pop(l_, 1);
        }
        height_ = 1;
        if (count == 0) return rt::Value(rt::make<rt::Record>());
        listLike = listLike && largest <= std::max(kListSpread * count, kListFloor);

        int deepest = 0;
        auto item = [&] {
            rt::Value v = value(-1);
            deepest = std::max(deepest, height_);
            return v;
        };
        rt::Value result;
        if (listLike) {
            auto list = rt::make<rt::Array>();
            list->makeRoom(static_cast<size_t>(largest));
            list->items.resize(static_cast<size_t>(largest));
            lua_pushnil(l_);
            while (lua_next(l_, table) != 0) {
                const auto key = static_cast<size_t>(lua_tonumber(l_, -2));
                if (key > 0) list->items[key - 1] = item();
                lua_pop(l_, 1);
            }
            result = rt::Value(list);
        } else {
            auto record = rt::make<rt::Record>();
            lua_pushnil(l_);
            while (lua_next(l_, table) != 0) {
                const int keyType = lua_type(l_, -2);
                if (keyType == LUA_TSTRING) record->set(rt::Name(lua_tostring(l_, -2)), item());
                else if (keyType == LUA_TNUMBER) record->set(rt::Name(rt::formatFloat(lua_tonumber(l_, -2))), item());
                lua_pop(l_, 1);
            }
            result = rt::Value(record);
        }
        height_ = 1 + deepest;
        return result;
    }

    // A converted table and the levels it spans.
    struct Converted {
        rt::Value value;
        int height;
    };

    lua_State* l_;
    std::vector<const void*> path_;
    std::unordered_map<const void*, Converted> converted_;
    int height_ = 0;  // the levels of the value converted last
    rt::ScriptWork work_;
};

// One conversion onto a Lua stack. A container met again pushes the same table (kept in the
// registry while the conversion lasts); one met again inside itself pushes nil.
class ToLua {
public:
    explicit ToLua(lua_State* l) : l_(l) {}
    ~ToLua() {
        for (const auto& [container, pushed] : tables_) luaL_unref(l_, LUA_REGISTRYINDEX, pushed.ref);
    }
    ToLua(const ToLua&) = delete;
    ToLua& operator=(const ToLua&) = delete;

    bool value(const rt::Value& value) {
        height_ = 0;
        switch (value.kind()) {
            case rt::ValueKind::Null: lua_pushnil(l_); return true;
            case rt::ValueKind::Bool: lua_pushboolean(l_, value.rawBool()); return true;
            case rt::ValueKind::Int: lua_pushnumber(l_, value.rawInt()); return true;
            case rt::ValueKind::Float: lua_pushnumber(l_, value.rawFloat()); return true;
            case rt::ValueKind::String: pushText(l_, value); return true;
            case rt::ValueKind::Array:
            case rt::ValueKind::StringMap:
            case rt::ValueKind::ObjectMap:
            case rt::ValueKind::Record: container(value); return true;
            default:
                if (Convert::enableUnsupportedTraces)
                    GameLog::trace("Zubo value of " + value.toString() + " of type " + rt::kindName(value.kind()) +
                                   " not supported!");
                lua_pushnil(l_);
                return false;
        }
    }

    // Pushes the table of a list, map or record.
    void container(const rt::Value& value) {
        const rt::Object* identity = value.rawObject();
        const int depth = static_cast<int>(path_.size());
        height_ = 0;
        if (const auto done = tables_.find(identity); done != tables_.end()) {
            if (depth + done->second.height > kMaxDepth) {
                traceTooDeep();
                lua_pushnil(l_);
                return;
            }
            lua_rawgeti(l_, LUA_REGISTRYINDEX, done->second.ref);
            height_ = done->second.height;
            return;
        }
        if (std::find(path_.begin(), path_.end(), identity) != path_.end()) {
            lua_pushnil(l_);
            return;
        }
        if (depth >= kMaxDepth || !lua_checkstack(l_, 4)) {
            traceTooDeep();
            lua_pushnil(l_);
            return;
        }
        path_.push_back(identity);
        deepest_ = 0;
        if (const rt::Array* list = value.asArray()) array(*list);
        else if (const rt::Record* record = value.asRecord()) object(*record);
        else map(value);
        path_.pop_back();
        height_ = 1 + deepest_;
        lua_pushvalue(l_, -1);
        tables_.emplace(identity, Pushed{luaL_ref(l_, LUA_REGISTRYINDEX), height_});
    }

    void array(const rt::Array& list) {
        lua_createtable(l_, list.length(), 0);
        for (int32_t i = 0; i < list.length(); ++i) {
            const rt::Value& item = list.items[static_cast<size_t>(i)];
            if (item.isNull()) continue;
            child(item);
            lua_rawseti(l_, -2, i + 1);
        }
    }

    void map(const rt::Value& map) {
        if (const rt::StringMap* strings = map.asStringMap()) {
            lua_createtable(l_, 0, static_cast<int>(strings->size()));
            for (const auto& [key, item] : strings->entries()) {
                lua_pushlstring(l_, key.data(), key.size());
                child(item);
                lua_rawset(l_, -3);
            }
            return;
        }
        const rt::ObjectMap& objects = *map.asObjectMap();
        lua_createtable(l_, 0, static_cast<int>(objects.size()));
        for (const auto& [key, item] : objects.entries()) {
            pushText(l_, rt::Value(key));
            child(item);
            lua_rawset(l_, -3);
        }
    }

    void object(const rt::Record& record) {
        lua_createtable(l_, 0, static_cast<int>(record.size()));
        for (const auto& [name, item] : record.fields()) {
            lua_pushlstring(l_, name.str().data(), name.str().size());
            child(item);
            lua_rawset(l_, -3);
        }
    }

private:
    // Pushes an item of the container being filled, keeping the levels of its deepest item.
    void child(const rt::Value& item) {
        const int deepest = deepest_;
        value(item);
        deepest_ = std::max(deepest, height_);
    }

    // A pushed table, kept in the registry, and the levels it spans.
    struct Pushed {
        int ref;
        int height;
    };

    lua_State* l_;
    std::vector<const rt::Object*> path_;
    std::unordered_map<const rt::Object*, Pushed> tables_;
    int height_ = 0;   // the levels of the value pushed last
    int deepest_ = 0;  // the levels of the deepest item of the container being filled
};

}  // namespace

rt::Value Convert::fromLua(lua_State* l, int index) { return FromLua(l).value(index); }

rt::Value Convert::toZuboObj(lua_State* l, int index) { return FromLua(l).table(index); }

bool Convert::toLua(lua_State* l, const rt::Value& value) { return ToLua(l).value(value); }

void Convert::arrayToLua(lua_State* l, const rt::Array& list) { ToLua(l).container(rt::Value(&list)); }

void Convert::mapToLua(lua_State* l, const rt::Value& map) { ToLua(l).container(map); }

void Convert::objectToLua(lua_State* l, const rt::Record& record) { ToLua(l).container(rt::Value(&record)); }

RT_REFLECT(Convert, "llua.Convert", rt::Object) { r.staticField("enableUnsupportedTraces", &Convert::enableUnsupportedTraces); }

}  // namespace llua
