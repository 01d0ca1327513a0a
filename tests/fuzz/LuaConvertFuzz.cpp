// The Lua value conversion: a stack of Lua values built by the input converts to host values and
// back without harm. The input is a small stack program, one operation a byte (its value modulo
// the number of operations) followed by its operands:
//   0 nil          1 boolean (1 byte)   2 number (8 bytes, any double)   3 small integer (1 byte)
//   4 string (length byte, then that many bytes, zeros included)        5 empty table
//   6 set: t[k] = v with k and v the two top values, t the table at a stack slot (1 byte), both
//     popped (a nil or NaN key sets nothing)
//   7 copy of the value at a stack slot (1 byte): shared and self-holding tables
//   8 Lua function   9 userdata   10 coroutine
//   11 wrap the top value in (byte * 16 + 1) nested one-entry tables
//   12 pop
// Every slot then converts to a host value without moving the stack, and from the second round
// on a value converts back to itself.

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "FuzzTarget.h"
#include "runtime/Array.h"
#include "runtime/Record.h"
#include "vorpalua/llua/Convert.h"
#include "vorpalua/llua/LuaState.h"

namespace {

constexpr int kMaxStack = 64;
constexpr uint8_t kOperations = 13;

class Program {
public:
    explicit Program(std::string_view input) : input_(input) {}

    bool more() const { return at_ < input_.size(); }
    uint8_t byte() { return more() ? static_cast<uint8_t>(input_[at_++]) : 0; }
    std::string_view bytes(size_t count) {
        const std::string_view taken = input_.substr(at_, count);
        at_ += taken.size();
        return taken;
    }
    // A stack slot from an operand byte; 0 for an empty stack.
    int slot(lua_State* l) {
        const int top = lua_gettop(l);
        const uint8_t b = byte();
        return top == 0 ? 0 : 1 + b % top;
    }

private:
    std::string_view input_;
    size_t at_ = 0;
};

void set(lua_State* l, int table) {
    const bool usableKey = !lua_isnil(l, -2) && !(lua_type(l, -2) == LUA_TNUMBER && std::isnan(lua_tonumber(l, -2)));
    if (table > 0 && lua_istable(l, table) && usableKey) lua_rawset(l, table);
    else lua_pop(l, 2);
}

void run(lua_State* l, Program& program) {
    while (program.more()) {
        const uint8_t operation = program.byte() % kOperations;
        if (lua_gettop(l) >= kMaxStack && operation != 6 && operation != 12) {
            lua_pop(l, 1);
            continue;
        }
        switch (operation) {
            case 0: lua_pushnil(l); break;
            case 1: lua_pushboolean(l, program.byte() & 1); break;
            case 2: {
                const std::string_view raw = program.bytes(sizeof(double));
                double number = 0;
                std::memcpy(&number, raw.data(), raw.size());
                lua_pushnumber(l, number);
                break;
            }
            case 3: lua_pushnumber(l, static_cast<int8_t>(program.byte())); break;
            case 4: {
                const std::string_view text = program.bytes(program.byte());
                lua_pushlstring(l, text.data(), text.size());
                break;
            }
            case 5: lua_newtable(l); break;
            case 6: {
                const int table = program.slot(l);
                if (lua_gettop(l) >= 2) set(l, table);
                break;
            }
            case 7: {
                const int from = program.slot(l);
                if (from > 0) lua_pushvalue(l, from);
                break;
            }
            case 8: luaL_loadstring(l, "return 1"); break;
            case 9: lua_newuserdata(l, 1); break;
            case 10: lua_newthread(l); break;
            case 11: {
                const int levels = program.byte() * 16 + 1;
                if (lua_gettop(l) == 0) break;
                for (int i = 0; i < levels; ++i) {
                    lua_createtable(l, 1, 0);
                    lua_insert(l, -2);
                    lua_rawseti(l, -2, 1);
                }
                break;
            }
            default:
                if (lua_gettop(l) > 0) lua_pop(l, 1);
                break;
        }
    }
}

// Structural equality; records compare as sets of fields, NaN equals NaN, and containers met
// again as a pair are taken as equal (shared values are compared once).
class Same {
public:
    bool operator()(const rt::Value& a, const rt::Value& b) {
        if (a.kind() != b.kind()) return false;
        if (a.isFloat()) return a.rawFloat() == b.rawFloat() || (std::isnan(a.rawFloat()) && std::isnan(b.rawFloat()));
        const rt::Array* listA = a.asArray();
        const rt::Record* recordA = a.asRecord();
        if (!listA && !recordA) return a == b;
        if (!compared_.emplace(a.rawObject(), b.rawObject()).second) return true;
        if (listA) {
            const rt::Array& listB = *b.asArray();
            if (listA->items.size() != listB.items.size()) return false;
            for (size_t i = 0; i < listA->items.size(); ++i)
                if (!(*this)(listA->items[i], listB.items[i])) return false;
            return true;
        }
        const rt::Record& recordB = *b.asRecord();
        if (recordA->size() != recordB.size()) return false;
        for (const auto& [name, field] : recordA->fields())
            if (!recordB.has(name) || !(*this)(field, recordB.get(name))) return false;
        return true;
    }

private:
    std::set<std::pair<const rt::Object*, const rt::Object*>> compared_;
};

// The value pushed to Lua and read back, the stack left as it was.
rt::Value roundTrip(lua_State* l, const rt::Value& value) {
    const int top = lua_gettop(l);
    llua::Convert::toLua(l, value);
    fuzz::expect(lua_gettop(l) == top + 1, "toLua pushed other than one value");
    rt::Value back = llua::Convert::fromLua(l, -1);
    lua_pop(l, 1);
    return back;
}

}  // namespace

FUZZ_TARGET(lua_convert) {
    const std::unique_ptr<lua_State, void (*)(lua_State*)> state(llua::LuaState::open(), llua::LuaState::close);
    lua_State* l = state.get();
    Program program(input);
    run(l, program);
    const int top = lua_gettop(l);
    for (int slot = 1; slot <= top; ++slot) {
        const rt::Value first = llua::Convert::fromLua(l, slot);
        fuzz::expect(lua_gettop(l) == top, "fromLua moved the stack");
        const rt::Value second = roundTrip(l, first);
        const rt::Value third = roundTrip(l, second);
        const bool same = Same()(second, third);
        for (const rt::Value& v : {first, second, third}) fuzz::release(v);
        fuzz::expect(same, "a converted value did not convert back to itself");
    }
}
