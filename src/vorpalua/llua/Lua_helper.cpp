#include "vorpalua/llua/Lua_helper.h"

#include <lua.hpp>

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Record.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptMemory.h"
#include "runtime/String.h"
#include "vorpalua/llua/LuaState.h"
#include "vorpalua/llua/Convert.h"
#include "vorpalua/llua/State.h"

namespace llua {

namespace {

Lua_helper::Dispatcher installed = &Lua_helper::callback_handler;

// The native entry of every registered global. No host object lives in this frame, so raising
// the Lua error (a long jump) skips no destructor. A game function may take long: the time
// budget is looked at as it returns.
int callbackEntry(lua_State* l) {
    size_t length = 0;
    const char* name = lua_tolstring(l, lua_upvalueindex(1), &length);
    const int results = installed(l, std::string_view(name, length));
    if (rt::ScriptBudget::overdue()) return LuaState::raiseOutOfTime(l, 1);
    if (results != Lua_helper::kRaise) return results;
    luaL_where(l, 1);
    lua_insert(l, -2);
    lua_concat(l, 2);
    return lua_error(l);
}

rt::Value position(int32_t line, const char* method) {
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"fileName", "llua/Lua"}, {"lineNumber", line}, {"className", "llua.Lua_helper"}, {"methodName", method}}));
}

// The most characters of a message an error's details quote: what a script raised may be a text
// of any length, which each message made of it would otherwise copy whole.
constexpr size_t kMostQuoted = 4096;

// `text`, cut after kMostQuoted characters (at a character's start) with a note of its length.
std::string quotedText(std::string_view text) {
    if (text.size() <= kMostQuoted) return std::string(text);
    size_t end = kMostQuoted;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "... (cut, " + std::to_string(text.size()) + " characters in all)";
}

std::string quotedValue(const rt::Value& value) {
    if (const rt::String* text = value.asString()) return quotedText(text->view());
    return quotedText(value.toString());
}

// An error's message: an error's own `message` field when its value has one, else the value.
std::string messageOf(const std::exception& error) {
    if (const auto* hostError = dynamic_cast<const rt::Error*>(&error)) {
        const rt::Value message = rt::getField(hostError->value(), "message");
        return quotedValue(message.isNull() || !hostError->value().isHeap() ? hostError->value() : message);
    }
    return quotedText(error.what());
}

// One error's part of the details: "Exception: " and its message.
std::string errorPart(const std::exception& error) { return "Exception: " + messageOf(error); }

// `describe(error)`, or, when even that is refused at the scripts' bound, `refused` and the bound's
// message; nothing when the system has no memory left for either.
template <class F>
std::string describedOrRefused(const std::exception& error, F&& describe, const char* refused) noexcept {
    try {
        return describe(error);
    } catch (const std::exception&) {
    }
    try {
        const rt::ScriptMemory::Unrefused small;
        return refused + rt::ScriptMemory::message();
    } catch (const std::exception&) {
        return std::string();
    }
}

// The details of a host error: the errors it was raised from come first (the innermost
// cause first), each followed by a blank line and "Next " before the error raised after it.
std::string errorDetails(const std::exception& error) {
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        return errorDetails(cause) + "\n\nNext " + errorPart(error);
    } catch (...) {
    }
    return errorPart(error);
}

int printEntry(lua_State* l) {
    const int count = lua_gettop(l);
    lua_getglobal(l, "tostring");
    luaL_Buffer buffer;
    luaL_buffinit(l, &buffer);
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(l, count + 1);
        lua_pushvalue(l, i);
        lua_call(l, 1, 1);
        if (!lua_isstring(l, -1)) return luaL_error(l, "'tostring' must return a string to 'print'");
        if (i > 1) luaL_addchar(&buffer, '\t');
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    size_t length = 0;
    const char* text = lua_tolstring(l, -1, &length);
    // What the trace raises becomes a Lua error once it is handled, never passing through Lua's
    // frames.
    std::string failure;
    try {
        Lua_helper::print_function(std::string(text, length));
        return 0;
    } catch (const std::exception& error) {
        failure = Lua_helper::errorText(error);
    }
    luaL_where(l, 1);
    lua_pushlstring(l, failure.data(), failure.size());
    lua_concat(l, 2);
    return lua_error(l);
}

}  // namespace

rt::Value Lua_helper::trace = rt::Value(rt::makeFunction("__default_trace", 2, [](std::span<const rt::Value> args) {
    Lua_helper::__default_trace(args.empty() ? rt::Value() : args[0], args.size() > 1 ? args[1] : rt::Value());
    return rt::Value();
}));
rt::Ref<rt::StringMap> Lua_helper::callbacks = rt::make<rt::StringMap>();
bool Lua_helper::sendErrorsToLua = true;

bool Lua_helper::add_callback(lua_State* l, const std::string& fname, const rt::Value& f) {
    rt::deref(callbacks).set(fname, f);
    bind_global_callback(l, fname);
    return true;
}

bool Lua_helper::remove_callback(lua_State* l, const std::string& fname) {
    rt::deref(callbacks).remove(fname);
    unbind_global_callback(l, fname);
    return true;
}

int Lua_helper::callback_handler(lua_State* l, std::string_view fname) {
    const rt::Value f = rt::deref(callbacks).get(std::string(fname));
    if (f.isNull()) return 0;
    return runCallback(l, f);
}

int32_t Lua_helper::print_function(const std::string& text) {
    rt::callValue(trace, rt::Value(text), position(529, "print_function"));
    return 0;
}

void Lua_helper::register_hxtrace(lua_State* l) {
    LuaState::protect(l, [l] {
        lua_pushcfunction(l, printEntry);
        LuaState::setGlobal(l, "print");
    });
}

void Lua_helper::__default_trace(const rt::Value& text, const rt::Value&) {
    rt::callValue(rt::Log::trace(), text, position(543, "trace"));
}

int Lua_helper::runCallback(lua_State* l, const rt::Value& f) {
    std::string failure;
    try {
        const int count = lua_gettop(l);
        rt::Value result;
        {
            std::vector<rt::Value> args;
            args.reserve(static_cast<size_t>(count));
            for (int i = 1; i <= count; ++i) args.push_back(Convert::fromLua(l, i));
            result = rt::callValue(f, std::span<const rt::Value>(args));
        }
        if (result.isNull()) return 0;
        Convert::toLua(l, result);
        return 1;
    } catch (const std::exception& error) {
        failure = hostError(error);
    }
    lua_pushlstring(l, failure.data(), failure.size());
    return kRaise;
}

std::string Lua_helper::hostError(const std::exception& error) noexcept {
    if (sendErrorsToLua)
        return describedOrRefused(
            error, [](const std::exception& e) { return "CALLBACK ERROR! " + errorDetails(e); }, "CALLBACK ERROR! Exception: ");
    // The trace's own failure is left out: the call fails either way.
    try {
        rt::callValue(trace, rt::Value(errorDetails(error)), position(591, "callback_handler"));
    } catch (const std::exception&) {
    }
    return errorText(error);
}

std::string Lua_helper::errorText(const std::exception& error) noexcept {
    return describedOrRefused(error, [](const std::exception& e) { return messageOf(e); }, "");
}

void Lua_helper::bind_global_callback(lua_State* l, const std::string& name) {
    LuaState::protect(l, [&] {
        lua_pushlstring(l, name.data(), name.size());
        lua_pushcclosure(l, callbackEntry, 1);
        LuaState::setGlobal(l, name);
    });
}

void Lua_helper::unbind_global_callback(lua_State* l, const std::string& name) {
    LuaState::protect(l, [&] {
        lua_pushnil(l);
        LuaState::setGlobal(l, name);
    });
}

rt::Ref<rt::StringMap> Lua_helper::set_callbacks(const rt::Value& value) {
    callbacks = value.asStringMap();
    return callbacks;
}

void Lua_helper::set_dispatcher(Dispatcher dispatcher) { installed = dispatcher; }

RT_REFLECT(Lua_helper, "llua.Lua_helper", rt::Object) {
    using C = Lua_helper;
    r.staticField("trace", &C::trace);
    r.staticProperty("callbacks", &C::callbacks, nullptr, &C::set_callbacks);
    r.staticField("sendErrorsToLua", &C::sendErrorsToLua);
    r.staticMethod("print_function", &C::print_function);
    r.staticMethod("__default_trace", &C::__default_trace);
    // By name the state is a handle (a script's `lua`), never a raw pointer.
    r.staticMethod("add_callback", [](rt::Value l, std::string fname, rt::Value f) -> bool {
        return C::add_callback(State::from(l), fname, f);
    });
    r.staticMethod("remove_callback", [](rt::Value l, std::string fname) -> bool {
        return C::remove_callback(State::from(l), fname);
    });
    // Serves the name with no arguments, in a frame of its own that is left again, so that the
    // state's stack stays as it was and an error of the game function is raised here as a host
    // error rather than in the state.
    r.staticMethod("callback_handler", [](rt::Value l, std::string fname) -> int32_t {
        lua_State* state = State::from(l);
        int results = 0;
        std::optional<std::string> raised;
        const std::optional<std::string> failure = LuaState::protect(state, [&] {
            results = C::callback_handler(state, fname);
            if (results == C::kRaise) raised = lua_tostring(state, -1);
        });
        if (failure || raised) throw rt::Error(rt::Value(failure ? *failure : *raised));
        return static_cast<int32_t>(results);
    });
    r.staticMethod("register_hxtrace", [](rt::Value l) { C::register_hxtrace(State::from(l)); });
}

}  // namespace llua
