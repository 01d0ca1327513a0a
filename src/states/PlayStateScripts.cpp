// Calling the hooks of the song's Lua and HScript scripts and combining their answers, pushing
// variables into them, and the on-screen script log.

#include <iostream>
#include <utility>

#include "runtime/ClassInfo.h"
#include "runtime/Record.h"
#include "states/PlayState.h"
#include "states/PlayStateHooks.h"

using namespace ScriptMarkers;

namespace {

rt::Ref<rt::Array> listOf(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }

// A missing list contains nothing, so callers may pass a null list of excluded scripts straight
// in.
bool contains(const rt::Array* list, const rt::Value& value) {
    if (!list) return false;
    for (const rt::Value& item : list->items)
        if (item == value) return true;
    return false;
}

// The answers that never become the combined answer: the given list, or the continue marker.
rt::Ref<rt::Array> excludedOrContinue(const rt::Ref<rt::Array>& excludedValues) {
    return excludedValues ? excludedValues : listOf({Function_Continue});
}

// Packs the arguments into a local array of values and calls the script's method by name. The
// array lives only for the length of the call. At least one argument is needed, since an array
// cannot take its size from an empty list.
template <class... A>
rt::Value callOn(const rt::Value& script, const char* method, A&&... args) {
    const rt::Value list[] = {rt::Value(std::forward<A>(args))...};
    return rt::callMethod(script, method, std::span<const rt::Value>(list, sizeof...(A)));
}

// Erases one match and returns at once, because the iterator is no longer valid after the erase.
// Further equal entries stay in the list.
void removeFirst(rt::Array& list, const rt::Value& item) {
    for (auto it = list.items.begin(); it != list.items.end(); ++it)
        if (*it == item) {
            list.items.erase(it);
            return;
        }
}

}  // namespace

rt::Value PlayState::callOnScripts(const std::string& funcName, std::initializer_list<rt::Value> args,
                                   bool ignoreStopMarkers) {
    // With no script loaded the argument list is not even built, which matters for hooks that run
    // on every frame.
    if (luaArray->length() == 0 && hscriptArray->length() == 0) return continueAnswer();
    return callOnScriptsWith(funcName, listOf(args), ignoreStopMarkers, nullptr, nullptr);
}

rt::Value PlayState::callOnLuas(const std::string& funcName, std::initializer_list<rt::Value> args,
                                bool ignoreStopMarkers) {
    if (luaArray->length() == 0) return continueAnswer();
    return callOnLuasWith(funcName, listOf(args), ignoreStopMarkers, nullptr, nullptr);
}

rt::Value PlayState::callOnHScript(const std::string& funcName, std::initializer_list<rt::Value> args,
                                   bool ignoreStopMarkers) {
    if (hscriptArray->length() == 0) return continueAnswer();
    return callOnHScriptWith(funcName, listOf(args), ignoreStopMarkers, nullptr, nullptr);
}

// Asks the Lua scripts first and the HScript scripts only when the Lua answer is null or excluded.
// With the default exclusions a Lua pass that ends in the continue marker goes on to HScript,
// while an answer such as 5 is final and HScript is not called. A caller's own list replaces the
// default, so it has to hold the continue marker itself if HScript is to be reached after Lua
// scripts that had nothing to say.
rt::Value PlayState::callOnScriptsWith(const std::string& funcName, const rt::Ref<rt::Array>& args,
                                       bool ignoreStopMarkers, const rt::Ref<rt::Array>& excludedScripts,
                                       const rt::Ref<rt::Array>& excludedValues) {
    const rt::Ref<rt::Array> callArgs = args ? args : listOf({});
    const rt::Ref<rt::Array> skipped = excludedScripts ? excludedScripts : listOf({});
    const rt::Ref<rt::Array> excluded = excludedOrContinue(excludedValues);
    rt::Value result = callOnLuasWith(funcName, callArgs, ignoreStopMarkers, skipped, excluded);
    if (result.isNull() || contains(excluded.get(), result))
        result = callOnHScriptWith(funcName, callArgs, ignoreStopMarkers, skipped, excluded);
    return result;
}

// Each Lua script is reached by name: `closed`, `scriptName` and `call` (name, argument list).
rt::Value PlayState::callOnLuasWith(const std::string& funcName, const rt::Ref<rt::Array>& args,
                                    bool ignoreStopMarkers, const rt::Ref<rt::Array>& excludedScripts,
                                    const rt::Ref<rt::Array>& excludedValues) {
    // The last answer that is neither null nor excluded wins. With the default exclusions, four
    // scripts answering null, 5, continue and Function_Stop leave 5 after the second and third and
    // Function_Stop at the end. Function_Stop does not end the loop: later scripts still run and
    // may replace it.
    rt::Value answer = continueAnswer();
    const rt::Ref<rt::Array> callArgs = args ? args : listOf({});
    const rt::Ref<rt::Array> excluded = excludedOrContinue(excludedValues);
    std::vector<rt::Value> dropped;
    // Holds the list itself, so that the loop and the removal below work on the same list even if
    // a hook puts another one in luaArray. The length is read again on each pass, so a script that
    // a hook appends is called too.
    const rt::Ref<rt::Array> scripts = luaArray;
    for (int32_t i = 0; scripts && i < scripts->length(); ++i) {
        const rt::Value script = scripts->get(i);
        // Closed scripts are only noted here. Erasing them inside the loop would shift the
        // following scripts down by one and make the index skip one.
        if (rt::getField(script, "closed").toBool()) {
            dropped.push_back(script);
            continue;
        }
        if (contains(excludedScripts.get(), rt::getField(script, "scriptName"))) continue;
        const rt::Value value = callOn(script, "call", funcName, callArgs);
        // A stop marker that is ignored does not end the loop but falls through to the next test,
        // where it counts as an ordinary answer.
        if ((is(value, Function_StopLua) || is(value, Function_StopAll)) && !contains(excluded.get(), value) &&
            !ignoreStopMarkers) {
            answer = value;
            break;
        }
        if (!value.isNull() && !contains(excluded.get(), value)) answer = value;
        // Tested again because the hook may have closed its own script. A stop leaves the loop
        // before this test, so such a script stays in the list until a later call finds it closed.
        if (rt::getField(script, "closed").toBool()) dropped.push_back(script);
    }
    for (const rt::Value& script : dropped) removeFirst(*scripts, script);
    return answer;
}

// Each HScript script is reached by name: `exists` (name), `origin` and `call` (name, argument
// list), whose record holds `returnValue`.
rt::Value PlayState::callOnHScriptWith(const std::string& funcName, const rt::Ref<rt::Array>& args,
                                       bool ignoreStopMarkers, const rt::Ref<rt::Array>& excludedScripts,
                                       const rt::Ref<rt::Array>& excludedValues) {
    rt::Value answer = continueAnswer();
    // A copy: the continue marker is added to it, never to the caller's list.
    auto excluded = excludedValues ? rt::make<rt::Array>(excludedValues->items) : listOf({});
    // Because of this the continue marker cannot replace an earlier answer here, even when the
    // caller's exclusions lack it. On the Lua side such a list is used as it stands.
    excluded->push(Function_Continue);
    const rt::Ref<rt::Array> scripts = hscriptArray;
    if (!scripts || scripts->length() < 1) return answer;
    const rt::Ref<rt::Array> callArgs = args ? args : listOf({});
    for (int32_t i = 0; i < scripts->length(); ++i) {
        const rt::Value script = scripts->get(i);
        // A script without the function is passed over before its origin is read or a call is
        // made. Null entries are tolerated in this list.
        if (script.isNull() || !callOn(script, "exists", funcName).toBool() ||
            contains(excludedScripts.get(), rt::getField(script, "origin")))
            continue;
        const rt::Value record = callOn(script, "call", funcName, callArgs);
        // A null record carries no answer, so the combined answer stays as it was. A record whose
        // returnValue is null has the same effect further down.
        if (record.isNull()) continue;
        const rt::Value value = rt::getField(record, "returnValue");
        if ((is(value, Function_StopHScript) || is(value, Function_StopAll)) && !contains(excluded.get(), value) &&
            !ignoreStopMarkers) {
            answer = value;
            break;
        }
        if (!value.isNull() && !contains(excluded.get(), value)) answer = value;
    }
    return answer;
}

// One exclusion list serves both languages, but it is matched against scriptName for Lua and
// against origin for HScript.
void PlayState::setOnScripts(const std::string& varName, const rt::Value& value,
                             const rt::Ref<rt::Array>& excludedScripts) {
    setOnLuas(varName, value, excludedScripts);
    setOnHScript(varName, value, excludedScripts);
}

void PlayState::setOnLuas(const std::string& varName, const rt::Value& value, const rt::Ref<rt::Array>& excludedScripts) {
    // Reads luaArray anew on each pass, unlike the hook calls, which hold on to the list they
    // started with.
    for (int32_t i = 0; luaArray && i < luaArray->length(); ++i) {
        const rt::Value script = luaArray->get(i);
        if (contains(excludedScripts.get(), rt::getField(script, "scriptName"))) continue;
        callOn(script, "set", varName, value);
    }
}

void PlayState::setOnHScript(const std::string& varName, const rt::Value& value,
                             const rt::Ref<rt::Array>& excludedScripts) {
    for (int32_t i = 0; hscriptArray && i < hscriptArray->length(); ++i) {
        const rt::Value script = hscriptArray->get(i);
        if (script.isNull() || contains(excludedScripts.get(), rt::getField(script, "origin"))) continue;
        callOn(script, "set", varName, value, true);
    }
}

// The log lines themselves are the script bridge's; until it exists the text goes to the
// standard output only.
void PlayState::addTextToDebug(const std::string& text, uint32_t) { std::cout << text << std::endl; }
