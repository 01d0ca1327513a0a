#pragma once

#include "runtime/Reflect.h"

struct lua_State;

namespace llua {

// Values between a Lua stack and the host. Lua to host: nil null, booleans, numbers as floats,
// strings as text, functions as LuaCallback, tables as lists or records (toZuboObj), anything
// else null. Host to Lua: null nil, booleans, numbers, text, lists, maps with text or object keys
// and records as new tables; every other value nil (the answer false). Within one conversion a
// table or container met twice converts once and is shared; met again inside itself, or nested
// deeper than 200, it converts as null. What a conversion makes is never nested deeper than 200,
// so a value that came from one converts back unchanged.
class Convert final : public rt::Object {
    RT_CLASS(Convert);

public:
    Convert() = delete;

    // A console line for each value that has no form on the other side.
    static bool enableUnsupportedTraces;

    static rt::Value fromLua(lua_State* l, int index);
    // A table: a list when every key is a whole number of at least 0 and the largest key is
    // small beside the number of entries (key 0 holds nothing in a list); else a record whose
    // field names are the keys' text forms, keys of other kinds skipped; an empty table is an
    // empty record.
    static rt::Value toZuboObj(lua_State* l, int index);
    static bool toLua(lua_State* l, const rt::Value& value);
    static void arrayToLua(lua_State* l, const rt::Array& list);
    static void mapToLua(lua_State* l, const rt::Value& map);
    static void objectToLua(lua_State* l, const rt::Record& record);
};

}  // namespace llua
