#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "runtime/Maps.h"
#include "runtime/Reflect.h"

struct lua_State;

namespace llua {

// The process-wide registry through which host functions become global Lua functions. A global
// is a native closure carrying its name; a call hands the state and the name to the one
// installed dispatcher, which finds the host function by name. `callbacks` keeps the function
// registered last under each name, whichever state registered it; a null entry sends the
// dispatcher to the calling script's own functions.
class Lua_helper final : public rt::Object {
    RT_CLASS(Lua_helper);

public:
    Lua_helper() = delete;

    // A host dispatcher: (state, name) to the number of Lua results, or kRaise after pushing an
    // error message that the calling Lua line is to raise.
    using Dispatcher = int (*)(lua_State* l, std::string_view name);
    static constexpr int kRaise = -1;

    static rt::Value trace;
    static rt::Ref<rt::StringMap> callbacks;
    static bool sendErrorsToLua;
    // Keeps a map; anything else stores null.
    static rt::Ref<rt::StringMap> set_callbacks(const rt::Value& value);

    static bool add_callback(lua_State* l, const std::string& fname, const rt::Value& f);
    static bool remove_callback(lua_State* l, const std::string& fname);
    // A dispatcher that serves names from `callbacks` alone.
    static int callback_handler(lua_State* l, std::string_view fname);
    static int32_t print_function(const std::string& text);
    // Routes Lua's print of the state to `trace`.
    static void register_hxtrace(lua_State* l);
    static void __default_trace(const rt::Value& text, const rt::Value& position);

    // Calls a host function with the Lua arguments of the call and pushes its result: the
    // dispatcher's answer. A host error becomes "CALLBACK ERROR! " and its details (kRaise)
    // while `sendErrorsToLua` is on, else it goes on to the host.
    static int runCallback(lua_State* l, const rt::Value& f);
    // The dispatcher's answer to a host error being handled (called inside its catch).
    static int hostError(lua_State* l, const std::exception& error);

    // The binding layer below the registry.
    static void bind_global_callback(lua_State* l, const std::string& name);
    static void unbind_global_callback(lua_State* l, const std::string& name);
    static void set_dispatcher(Dispatcher dispatcher);
};

}  // namespace llua
