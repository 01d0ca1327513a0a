#include "vorpalua/llua/LuaState.h"

#include <lua.hpp>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/CycleCollector.h"
#include "runtime/Numbers.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ScriptNesting.h"
#include "vorpalua/llua/ExceptionsInFlight.h"
#include "vorpalua/llua/LuaPatterns.h"

namespace llua {

namespace {

constexpr const char* kMainKey = "grooba.main";
constexpr const char* kIdKey = "grooba.id";

void openLibrary(lua_State* l, lua_CFunction opener, const char* name) {
    lua_pushcfunction(l, opener);
    lua_pushstring(l, name);
    lua_call(l, 1, 0);
}

// What scripts keep of the base library and of os: chunks from text only (binary chunks can
// break the engine's memory safety), no file loaders, and the clock functions of os.
constexpr char kRestrictions[] = R"(
local rawload = load
load = function(chunk, name, _, env) return rawload(chunk, name, "t", env) end
loadstring = function(text, name) return rawload(text, name, "t") end
dofile, loadfile, newproxy = nil, nil, nil
os = {time = os.time, clock = os.clock, date = os.date}
)";

// What bounds the calls into one state; the state's allocator data, so every thread of the state
// finds it.
struct Limits {
    lua_State* state = nullptr;
    lua_Alloc alloc = nullptr;
    void* allocData = nullptr;
    size_t used = 0;
    // Calls into the state running now, and whether the budget was found spent in the outermost
    // one (its hook then fires at every instruction).
    int32_t depth = 0;
    bool outOfTime = false;
    // The game's protected works on the state running now (LuaState::protect).
    int32_t protectedWork = 0;
    rt::ScriptHost::Life host;
    // The containers and method values the game makes while a call into the state runs: what
    // the script stores of them in the game's objects (an object's own method in one of its
    // fields) is freed once nothing else holds it, as an HScript's is.
    rt::CycleCollector made;
};

// The open states by id, each with its limits. The limits are kept here rather than by the state
// alone: LuaJIT keeps a state in memory it maps itself, which the leak checker does not read.
// Never destroyed, so a state a static object holds can still close at exit.
std::unordered_map<uint64_t, std::unique_ptr<Limits>>& openStates() {
    static auto* states = new std::unordered_map<uint64_t, std::unique_ptr<Limits>>;
    return *states;
}

// Instructions between two looks at the clock: a few microseconds of script.
constexpr int kInstructionsPerCheck = 10000;

// The state's own allocator, drawing on the memory bound of all scripts (rt::ScriptMemory) and
// refused growth past it where the refusal is an error a protected call catches: while a call
// into this state runs, or the game's protected work on it for a script's work (another script's
// call copying a value into it). The game's own pushes elsewhere are only counted.
void* limitedAlloc(void* data, void* block, size_t oldSize, size_t newSize) {
    auto* limits = static_cast<Limits*>(data);
    const size_t grown = newSize > oldSize ? newSize - oldSize : 0;
    const bool refusable = limits->depth > 0 || (limits->protectedWork > 0 && rt::ScriptMemory::charging());
    if (grown && !rt::ScriptMemory::take(grown, refusable)) return nullptr;
    void* result = limits->alloc(limits->allocData, block, oldSize, newSize);
    if (!result && newSize != 0) {
        rt::ScriptMemory::release(grown);
        return nullptr;
    }
    // A block given back is counted as its old size; never more than the state holds.
    limits->used += grown;
    const size_t shrunk = std::min(oldSize > newSize ? oldSize - newSize : 0, limits->used);
    limits->used -= shrunk;
    rt::ScriptMemory::release(shrunk);
    return result;
}

// The state whose garbage collectEveryStatesGarbage frees now, and whether what it freed closed
// it: the state is then closed once that ends, not under its own collection.
Limits* collectingIn = nullptr;
bool closedWhileCollecting = false;

int collectGarbage(lua_State* l) {
    lua_gc(l, LUA_GCCOLLECT, 0);
    return 0;
}

// Frees what every open state let go of: the cycles among the containers the game made for it,
// and, in a state no call runs into, its garbage (a state a call runs into collects its own as
// it goes). Asked for by the scripts' memory before it refuses a script's work.
void collectEveryStatesGarbage() {
    std::vector<uint64_t> ids;
    for (const auto& [id, limits] : openStates()) ids.push_back(id);
    // What is freed may close other states: each is looked up again.
    for (const uint64_t id : ids) {
        const auto open = openStates().find(id);
        if (open == openStates().end()) continue;
        struct Collecting {
            Limits* limits;
            explicit Collecting(Limits* l) noexcept : limits(l) { collectingIn = l; }
            ~Collecting() {
                collectingIn = nullptr;
                if (std::exchange(closedWhileCollecting, false)) LuaState::close(limits->state);
            }
        } const collecting(open->second.get());
        collecting.limits->made.collect();
        // Protected: a finalizer's error ends the collection, not the game.
        if (!closedWhileCollecting && collecting.limits->depth == 0 && collecting.limits->protectedWork == 0) {
            const int inFlight = ExceptionsInFlight::count();
            if (lua_cpcall(collecting.limits->state, collectGarbage, nullptr) != 0) lua_pop(collecting.limits->state, 1);
            ExceptionsInFlight::checkAfterLua(inFlight, "a collection");
        }
    }
}

Limits* limitsOf(lua_State* l) {
    void* data = nullptr;
    return lua_getallocf(l, &data) == &limitedAlloc ? static_cast<Limits*>(data) : nullptr;
}

// Raises the scripts' memory error at the running line: what is only counted (the names and texts
// game functions made for the script) took the scripts past their bound.
int raiseOverdrawn(lua_State* l) {
    luaL_where(l, 0);
    const std::string message = rt::ScriptMemory::message();
    lua_pushlstring(l, message.data(), message.size());
    lua_concat(l, 2);
    return lua_error(l);
}

void budgetHook(lua_State* l, lua_Debug*) {
    Limits* limits = limitsOf(l);
    if (!limits || limits->depth == 0) return;
    if (rt::ScriptMemory::overdrawn()) raiseOverdrawn(l);
    if (!rt::ScriptBudget::overdue()) return;
    if (!std::exchange(limits->outOfTime, true)) lua_sethook(l, budgetHook, LUA_MASKCOUNT, 1);
    LuaState::raiseOutOfTime(l, 0);
}

// Raises "Script nesting too deep" at the calling line.
int raiseTooDeep(lua_State* l) {
    luaL_where(l, 1);
    lua_pushstring(l, rt::ScriptNesting::kMessage);
    lua_concat(l, 2);
    return lua_error(l);
}

// Calls the function a wrapper holds as its upvalue on the wrapper's own arguments. A C function
// of no upvalues runs in place, so that its argument errors still name it; any other (a
// function of the interpreter's own, one of Lua) is called as a function.
template <bool kInPlace>
int callWrapped(lua_State* l) {
    if constexpr (kInPlace) {
        return lua_tocfunction(l, lua_upvalueindex(1))(l);
    } else {
        const int args = lua_gettop(l);
        lua_pushvalue(l, lua_upvalueindex(1));
        lua_insert(l, 1);
        lua_call(l, args, LUA_MULTRET);
        return lua_gettop(l);
    }
}

// A library function wrapped: when it calls back into Lua (a replacement function of
// string.gsub, a comparator of table.sort, a coroutine resumed...) counted as a level of nesting;
// when its time grows with the size of its input followed by a look at the time budget, so that a
// loop of few instructions around slow calls cannot outlast the budget by much.
template <bool kInPlace, bool kNested, bool kTimed>
int wrapped(lua_State* l) {
    int results = 0;
    if constexpr (kNested) {
        if (!rt::ScriptNesting::roomForLevel()) return raiseTooDeep(l);
        const rt::ScriptNesting::UncheckedLevel level;
        results = callWrapped<kInPlace>(l);
    } else {
        results = callWrapped<kInPlace>(l);
    }
    if constexpr (kTimed) {
        if (rt::ScriptBudget::overdue()) return LuaState::raiseOutOfTime(l, 1);
    }
    return results;
}

// Replaces the function on top of the stack by itself wrapped.
template <bool kNested, bool kTimed>
void wrapTop(lua_State* l) {
    bool inPlace = lua_tocfunction(l, -1) != nullptr;
    if (inPlace && lua_getupvalue(l, -1, 1)) {
        lua_pop(l, 1);
        inPlace = false;
    }
    lua_pushcclosure(l, inPlace ? wrapped<true, kNested, kTimed> : wrapped<false, kNested, kTimed>, 1);
}

void countAsLevel(lua_State* l) { wrapTop<true, false>(l); }

// coroutine.wrap's result resumes its coroutine at each call: the function it gives is counted.
int countedWrap(lua_State* l) {
    const int args = lua_gettop(l);
    lua_pushvalue(l, lua_upvalueindex(1));
    lua_insert(l, 1);
    lua_call(l, args, 1);
    countAsLevel(l);
    return 1;
}

// The library functions wrapped, each once: those that call Lua functions from native code,
// counted as levels, and those whose time grows with the size of their input, timed (the pattern
// functions also look at the budget as they match).
void wrapLibraryFunctions(lua_State* l) {
    enum Wrap { kNested = 1, kTimed = 2 };
    constexpr struct {
        const char* library;
        const char* name;
        int wrap;
    } kWrapped[] = {
        {"string", "gsub", kNested | kTimed}, {"string", "format", kNested | kTimed}, {"table", "sort", kNested | kTimed},
        {"_G", "load", kNested | kTimed}, {"_G", "loadstring", kNested | kTimed}, {"coroutine", "resume", kNested},
        {"_G", "print", kNested}, {"string", "rep", kTimed}, {"string", "sub", kTimed}, {"string", "upper", kTimed},
        {"string", "lower", kTimed}, {"string", "reverse", kTimed}, {"string", "byte", kTimed},
        {"string", "char", kTimed}, {"string", "find", kTimed}, {"string", "match", kTimed},
        {"string", "gmatch", kTimed}, {"table", "concat", kTimed}, {"table", "insert", kTimed},
        {"table", "remove", kTimed}, {"table", "maxn", kTimed}, {"_G", "unpack", kTimed}, {"_G", "tostring", kTimed}};
    for (const auto& [library, name, wrap] : kWrapped) {
        lua_getglobal(l, library);
        lua_getfield(l, -1, name);
        if (wrap == (kNested | kTimed)) wrapTop<true, true>(l);
        else if (wrap == kNested) wrapTop<true, false>(l);
        else wrapTop<false, true>(l);
        lua_setfield(l, -2, name);
        lua_pop(l, 1);
    }
    lua_getglobal(l, "coroutine");
    lua_getfield(l, -1, "wrap");
    lua_pushcclosure(l, countedWrap, 1);
    lua_setfield(l, -2, "wrap");
    lua_pop(l, 1);
}

}  // namespace

lua_State* LuaState::open() {
    // A script starting states while the scripts are past their memory bound (copies of itself)
    // is refused another.
    rt::ScriptMemory::checkRoom();
    lua_State* l = luaL_newstate();
    if (!l) return nullptr;
    static const bool collected = (rt::ScriptMemory::collectsGarbageToo(&collectEveryStatesGarbage), true);
    (void)collected;
    // LuaJIT's own allocator underneath, which every build of it (also one that keeps its
    // objects in the low memory) accepts.
    auto limits = std::make_unique<Limits>();
    limits->state = l;
    limits->alloc = lua_getallocf(l, &limits->allocData);
    limits->used = static_cast<size_t>(lua_gc(l, LUA_GCCOUNT, 0)) * 1024 + static_cast<size_t>(lua_gc(l, LUA_GCCOUNTB, 0));
    rt::ScriptMemory::take(limits->used, false);
    lua_setallocf(l, &limitedAlloc, limits.get());
    luaJIT_setmode(l, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    lua_sethook(l, budgetHook, LUA_MASKCOUNT, kInstructionsPerCheck);
    openLibrary(l, luaopen_base, "");
    openLibrary(l, luaopen_table, LUA_TABLIBNAME);
    openLibrary(l, luaopen_string, LUA_STRLIBNAME);
    LuaPatterns::install(l);
    openLibrary(l, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(l, luaopen_bit, LUA_BITLIBNAME);
    openLibrary(l, luaopen_os, LUA_OSLIBNAME);
    luaL_loadbuffer(l, kRestrictions, sizeof kRestrictions - 1, "=restrictions");
    lua_call(l, 0, 0);
    wrapLibraryFunctions(l);

    static uint64_t nextId = 0;
    const uint64_t id = ++nextId;
    lua_pushlightuserdata(l, l);
    lua_setfield(l, LUA_REGISTRYINDEX, kMainKey);
    lua_pushnumber(l, static_cast<lua_Number>(id));
    lua_setfield(l, LUA_REGISTRYINDEX, kIdKey);
    openStates().emplace(id, std::move(limits));
    return l;
}

void LuaState::close(lua_State* l) {
    if (!l) return;
    if (collectingIn && collectingIn->state == l) {
        closedWhileCollecting = true;
        return;
    }
    const uint64_t id = idOf(l);
    // Closed by the allocator it was opened with, which then frees its own arena; what the state
    // held goes back to the scripts' bound.
    if (Limits* limits = limitsOf(l)) {
        lua_setallocf(l, limits->alloc, limits->allocData);
        rt::ScriptMemory::release(limits->used);
    }
    lua_close(l);
    // Out of the list before its collector lets go of what it holds, which may close other states.
    const auto open = openStates().find(id);
    if (open == openStates().end()) return;
    const std::unique_ptr<Limits> closed = std::move(open->second);
    openStates().erase(open);
}

namespace {

struct ProtectedWork {
    void (*run)(void*);
    void* work;
    std::exception_ptr thrown;
};

// The protected call's body. A C++ exception of the work is kept for after the call, never let
// through Lua's frames; a Lua error (a foreign exception to C++, of no C++ type) goes on to the
// protected call that catches it, untouched: a handler that took it and raised it again would
// count it in flight for good, the runtime being never told that LuaJIT caught it. The program
// raises only standard exceptions.
int protectedEntry(lua_State* l) {
    auto* entry = static_cast<ProtectedWork*>(lua_touserdata(l, 1));
    lua_pop(l, 1);
    // Counted inside the protection, so that a refusal the allocator makes for it is caught.
    struct Counted {
        Limits* limits;
        explicit Counted(Limits* l) : limits(l) {
            if (limits) ++limits->protectedWork;
        }
        ~Counted() {
            if (limits) --limits->protectedWork;
        }
    } counted(limitsOf(l));
    try {
        entry->run(entry->work);
    } catch (const std::exception&) {
        entry->thrown = std::current_exception();
    }
    return 0;
}

}  // namespace

std::optional<std::string> LuaState::protectCall(lua_State* l, void (*run)(void*), void* work) {
    ProtectedWork entry{run, work, nullptr};
    const int inFlight = ExceptionsInFlight::count();
    const int status = lua_cpcall(l, protectedEntry, &entry);
    ExceptionsInFlight::checkAfterLua(inFlight, "the game's work on a Lua state");
    if (entry.thrown) std::rethrow_exception(entry.thrown);
    if (status == 0) return std::nullopt;
    size_t length = 0;
    const char* text = lua_type(l, -1) == LUA_TSTRING ? lua_tolstring(l, -1, &length) : nullptr;
    std::string message = text ? std::string(text, length) : std::string(status == LUA_ERRMEM ? kOutOfMemory : "error");
    lua_pop(l, 1);
    return message;
}

void LuaState::pushGlobal(lua_State* l, std::string_view name) {
    lua_pushlstring(l, name.data(), name.size());
    lua_rawget(l, LUA_GLOBALSINDEX);
}

void LuaState::setGlobal(lua_State* l, std::string_view name) {
    lua_pushlstring(l, name.data(), name.size());
    lua_insert(l, -2);
    lua_rawset(l, LUA_GLOBALSINDEX);
}

int LuaState::raiseOutOfTime(lua_State* l, int level) {
    // Where the script was: "<script>:<line>: ".
    luaL_where(l, level);
    const std::string message = rt::ScriptBudget::message(rt::ScriptBudget::seconds);
    lua_pushlstring(l, message.data(), message.size());
    lua_concat(l, 2);
    return lua_error(l);
}

int LuaState::call(lua_State* l, int args, int results, const char* what) {
    if (!rt::ScriptNesting::roomForLevel()) {
        lua_pop(l, args + 1);
        lua_pushstring(l, rt::ScriptNesting::kMessage);
        return LUA_ERRRUN;
    }
    const rt::ScriptNesting::UncheckedLevel level;
    const int inFlight = ExceptionsInFlight::count();
    Limits* limits = limitsOf(l);
    if (!limits) {
        const int status = lua_pcall(l, args, results, 0);
        ExceptionsInFlight::checkAfterLua(inFlight, what);
        return status;
    }
    const rt::ScriptBudget::Call budget(limits->host, what);
    const rt::CycleCollector::Scope collecting(limits->made);
    ++limits->depth;
    int status = lua_pcall(l, args, results, 0);
    ExceptionsInFlight::checkAfterLua(inFlight, what);
    if (status != 0 && rt::ScriptBudget::spent()) status = kErrTime;
    if (--limits->depth > 0) return status;
    if (std::exchange(limits->outOfTime, false)) lua_sethook(l, budgetHook, LUA_MASKCOUNT, kInstructionsPerCheck);
    if (status == LUA_ERRMEM) {
        // What the failed call left is garbage now; the memory is the game's own again.
        lua_pop(l, 1);
        lua_gc(l, LUA_GCCOLLECT, 0);
        const std::string message = rt::ScriptMemory::message();
        lua_pushlstring(l, message.data(), message.size());
    }
    return status;
}

uint64_t LuaState::idOf(lua_State* l) {
    lua_getfield(l, LUA_REGISTRYINDEX, kIdKey);
    const auto id = static_cast<uint64_t>(lua_tonumber(l, -1));
    lua_pop(l, 1);
    return id;
}

bool LuaState::isOpen(uint64_t id) { return openStates().count(id) != 0; }

void LuaState::setHost(lua_State* l, rt::ScriptHost::Life host) {
    if (Limits* limits = limitsOf(l)) limits->host = std::move(host);
}

rt::ScriptHost::Life LuaState::hostOf(lua_State* l) {
    const Limits* limits = limitsOf(l);
    return limits ? limits->host : nullptr;
}

rt::CycleCollector* LuaState::madeContainers(lua_State* l) {
    Limits* limits = limitsOf(l);
    return limits ? &limits->made : nullptr;
}

lua_State* LuaState::mainOf(lua_State* l) {
    lua_getfield(l, LUA_REGISTRYINDEX, kMainKey);
    auto* main = static_cast<lua_State*>(lua_touserdata(l, -1));
    lua_pop(l, 1);
    return main ? main : l;
}

}  // namespace llua
