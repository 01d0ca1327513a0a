#include "vorpalua/llua/LuaPatterns.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "vorpalua/llua/LuaState.h"
#include "vorpalua/llua/PatternMatcher.h"

// Every function here raises Lua errors, so none of them holds an object that needs destroying.
namespace llua {

namespace {

// The characters that make a pattern more than its plain text, for find.
bool hasSpecials(const char* pattern, size_t length) {
    constexpr char kSpecials[] = "^$*+?.([%-";
    for (size_t i = 0; i < length; ++i)
        if (std::memchr(kSpecials, pattern[i], sizeof kSpecials - 1)) return true;
    return false;
}

// The offset a search starts from: `init` counts from 1, from the end when negative, and is
// clamped to the subject. LuaJIT reads it as a 32-bit integer, a number out of that range as
// its lowest value.
size_t startOffset(lua_State* l, int arg, size_t length) {
    const double number = std::trunc(luaL_optnumber(l, arg, 1));
    int64_t init = number >= -2147483648.0 && number < 2147483648.0 ? static_cast<int64_t>(number) : INT32_MIN;
    if (init < 0) init += static_cast<int64_t>(length) + 1;
    return static_cast<size_t>(std::clamp<int64_t>(init - 1, 0, static_cast<int64_t>(length)));
}

int raiseFailure(lua_State* l, const PatternMatcher& matcher) {
    if (matcher.outOfTime()) return LuaState::raiseOutOfTime(l, 1);
    return luaL_error(l, "%s", matcher.error());
}

// Pushes capture `index` of the match from `start` to `end`; with no captures, index 0 is the
// whole match.
void pushCapture(lua_State* l, const PatternMatcher& matcher, int index, const char* start, const char* end) {
    if (index >= matcher.captureCount()) {
        if (index != 0) luaL_error(l, "invalid capture index");
        lua_pushlstring(l, start, static_cast<size_t>(end - start));
        return;
    }
    const PatternMatcher::Capture& capture = matcher.capture(index);
    if (capture.length == PatternMatcher::kUnfinished) luaL_error(l, "unfinished capture");
    if (capture.length == PatternMatcher::kPosition)
        lua_pushinteger(l, capture.start - matcher.subject() + 1);
    else
        lua_pushlstring(l, capture.start, static_cast<size_t>(capture.length));
}

// Pushes every capture, or the whole match when there are none and `start` is given.
int pushCaptures(lua_State* l, const PatternMatcher& matcher, const char* start, const char* end) {
    const int count = matcher.captureCount() == 0 && start ? 1 : matcher.captureCount();
    luaL_checkstack(l, count, "too many captures");
    for (int i = 0; i < count; ++i) pushCapture(l, matcher, i, start, end);
    return count;
}

// A plain search for `needle` from `from` on, counting its work so that the budget is looked at
// as it goes; null for none, and for a search out of time (matcher.failed()).
const char* findPlain(PatternMatcher& matcher, const char* from, const char* needle, size_t length) {
    if (length == 0) return from;
    if (static_cast<size_t>(matcher.subjectEnd() - from) < length) return nullptr;
    const char* const last = matcher.subjectEnd() - length;
    while (from <= last) {
        const auto* at = static_cast<const char*>(std::memchr(from, needle[0], static_cast<size_t>(last - from) + 1));
        if (!at) break;
        if (std::memcmp(at + 1, needle + 1, length - 1) == 0) return at;
        if (!matcher.count(static_cast<size_t>(at - from) + length)) return nullptr;
        from = at + 1;
    }
    return nullptr;
}

int findOrMatch(lua_State* l, bool find) {
    size_t subjectLength = 0, patternLength = 0;
    const char* subject = luaL_checklstring(l, 1, &subjectLength);
    const char* pattern = luaL_checklstring(l, 2, &patternLength);
    const size_t start = startOffset(l, 3, subjectLength);
    PatternMatcher matcher(subject, subjectLength, pattern, patternLength);
    if (find && (lua_toboolean(l, 4) || !hasSpecials(pattern, patternLength))) {
        const char* found = findPlain(matcher, subject + start, pattern, patternLength);
        if (matcher.failed()) return raiseFailure(l, matcher);
        if (!found) {
            lua_pushnil(l);
            return 1;
        }
        lua_pushinteger(l, found - subject + 1);
        lua_pushinteger(l, static_cast<lua_Integer>(found - subject + patternLength));
        return 2;
    }
    const bool anchored = matcher.anchored();
    const char* from = matcher.pattern() + (anchored ? 1 : 0);
    const char* at = subject + start;
    do {
        const char* end = matcher.matchAt(at, from);
        if (matcher.failed()) return raiseFailure(l, matcher);
        if (end) {
            if (!find) return pushCaptures(l, matcher, at, end);
            lua_pushinteger(l, at - subject + 1);
            lua_pushinteger(l, end - subject);
            return pushCaptures(l, matcher, nullptr, nullptr) + 2;
        }
    } while (at++ < matcher.subjectEnd() && !anchored);
    lua_pushnil(l);
    return 1;
}

int find(lua_State* l) { return findOrMatch(l, true); }
int match(lua_State* l) { return findOrMatch(l, false); }

// gmatch's iterator: the subject, the pattern and the offset of the next search as upvalues.
// '^' is an ordinary character here.
int gmatchNext(lua_State* l) {
    size_t subjectLength = 0, patternLength = 0;
    const char* subject = lua_tolstring(l, lua_upvalueindex(1), &subjectLength);
    const char* pattern = lua_tolstring(l, lua_upvalueindex(2), &patternLength);
    PatternMatcher matcher(subject, subjectLength, pattern, patternLength);
    for (const char* at = subject + lua_tointeger(l, lua_upvalueindex(3)); at <= matcher.subjectEnd(); ++at) {
        const char* end = matcher.matchAt(at, matcher.pattern());
        if (matcher.failed()) return raiseFailure(l, matcher);
        if (!end) continue;
        // An empty match moves the next search on by one.
        lua_pushinteger(l, end - subject + (end == at ? 1 : 0));
        lua_replace(l, lua_upvalueindex(3));
        return pushCaptures(l, matcher, at, end);
    }
    return 0;
}

int gmatch(lua_State* l) {
    luaL_checkstring(l, 1);
    luaL_checkstring(l, 2);
    lua_settop(l, 2);
    lua_pushinteger(l, 0);
    lua_pushcclosure(l, gmatchNext, 3);
    return 1;
}

// Adds the replacement string (argument 3) for the match from `start` to `end`: %0 is the
// match, %1 to %9 its captures, '%' before anything else that character.
void addReplacementText(lua_State* l, luaL_Buffer* buffer, const PatternMatcher& matcher, const char* start, const char* end) {
    size_t length = 0;
    const char* text = lua_tolstring(l, 3, &length);
    const char* const textEnd = text + length;
    while (text < textEnd) {
        const auto* escape = static_cast<const char*>(std::memchr(text, '%', static_cast<size_t>(textEnd - text)));
        if (!escape) {
            luaL_addlstring(buffer, text, static_cast<size_t>(textEnd - text));
            return;
        }
        luaL_addlstring(buffer, text, static_cast<size_t>(escape - text));
        // A '%' at the very end stands before the string's terminating zero, which is added.
        const char next = escape[1];
        if (next < '0' || next > '9') {
            luaL_addchar(buffer, next);
        } else if (next == '0') {
            luaL_addlstring(buffer, start, static_cast<size_t>(end - start));
        } else {
            pushCapture(l, matcher, next - '1', start, end);
            luaL_addvalue(buffer);
        }
        text = escape + 2;
    }
}

// Adds the replacement of the match from `start` to `end`: the replacement string's, or the
// value the table (at the first capture) or the function (of the captures) gives, the match
// itself for false or nil.
void addReplacement(lua_State* l, luaL_Buffer* buffer, const PatternMatcher& matcher, const char* start, const char* end) {
    const int type = lua_type(l, 3);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        addReplacementText(l, buffer, matcher, start, end);
        return;
    }
    if (type == LUA_TTABLE) {
        pushCapture(l, matcher, 0, start, end);
        lua_gettable(l, 3);
    } else {
        lua_pushvalue(l, 3);
        const int captures = pushCaptures(l, matcher, start, end);
        lua_call(l, captures, 1);
    }
    if (!lua_toboolean(l, -1)) {
        lua_pop(l, 1);
        lua_pushlstring(l, start, static_cast<size_t>(end - start));
    } else if (!lua_isstring(l, -1)) {
        luaL_error(l, "invalid replacement value (a %s)", luaL_typename(l, -1));
    }
    luaL_addvalue(buffer);
}

int gsub(lua_State* l) {
    size_t subjectLength = 0, patternLength = 0;
    const char* subject = luaL_checklstring(l, 1, &subjectLength);
    const char* pattern = luaL_checklstring(l, 2, &patternLength);
    const int type = lua_type(l, 3);
    luaL_argcheck(l, type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TFUNCTION || type == LUA_TTABLE, 3,
                  "string/function/table expected");
    const auto limit = static_cast<int>(luaL_optinteger(l, 4, static_cast<lua_Integer>(subjectLength) + 1));
    // A replacement string's length counts as the work of each replacement; the work of a table's
    // or a function's is the script's own.
    size_t replacementLength = 0;
    if (type == LUA_TSTRING || type == LUA_TNUMBER) lua_tolstring(l, 3, &replacementLength);
    PatternMatcher matcher(subject, subjectLength, pattern, patternLength);
    const bool anchored = matcher.anchored();
    const char* from = matcher.pattern() + (anchored ? 1 : 0);
    const char* at = subject;
    luaL_Buffer buffer;
    luaL_buffinit(l, &buffer);
    int replaced = 0;
    while (replaced < limit) {
        const char* end = matcher.matchAt(at, from);
        if (matcher.failed()) return raiseFailure(l, matcher);
        if (end) {
            ++replaced;
            addReplacement(l, &buffer, matcher, at, end);
            if (!matcher.count(static_cast<size_t>(end - at) + replacementLength)) return raiseFailure(l, matcher);
        }
        if (end && end > at)
            at = end;
        else if (at < matcher.subjectEnd())
            luaL_addchar(&buffer, *at++);
        else
            break;
        if (anchored) break;
    }
    luaL_addlstring(&buffer, at, static_cast<size_t>(matcher.subjectEnd() - at));
    luaL_pushresult(&buffer);
    lua_pushinteger(l, replaced);
    return 2;
}

}  // namespace

void LuaPatterns::install(lua_State* l) {
    constexpr luaL_Reg kFunctions[] = {{"find", find}, {"match", match}, {"gmatch", gmatch}, {"gsub", gsub}};
    lua_getglobal(l, LUA_STRLIBNAME);
    for (const luaL_Reg& function : kFunctions) {
        lua_pushcfunction(l, function.func);
        lua_setfield(l, -2, function.name);
    }
    lua_pop(l, 1);
}

}  // namespace llua
