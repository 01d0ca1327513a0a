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
    // dispatcher's answer. A host error becomes a Lua error (kRaise), of the message `hostError`
    // gives.
    static int runCallback(lua_State* l, const rt::Value& f);
    // The message of the Lua error a host error becomes, for a dispatcher to push once the error
    // is handled (called inside its catch): "CALLBACK ERROR! " and its details while
    // `sendErrorsToLua` is on; else the details go to `trace` and the message is the error's own.
    // No C++ exception is ever let into Lua's frames, which would take it for a Lua error and never
    // tell the C++ runtime it was caught (the runtime would count it in flight for good).
    static std::string hostError(const std::exception& error) noexcept;
    // An error's message for a Lua error: at most the first 4096 characters of its text; the
    // scripts' bound's message when even that is refused at the bound.
    static std::string errorText(const std::exception& error) noexcept;

    // The binding layer below the registry.
    static void bind_global_callback(lua_State* l, const std::string& name);
    static void unbind_global_callback(lua_State* l, const std::string& name);
    static void set_dispatcher(Dispatcher dispatcher);
};

}  // namespace llua
