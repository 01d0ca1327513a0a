#pragma once

#include <type_traits>
#include <utility>

#include "runtime/Object.h"
#include "runtime/ScriptMemory.h"
#include "runtime/Value.h"

namespace rt {

// The object `value` holds is the running script's own when the value is its one holder: a read
// made it for the script alone, or the engine let go of it as it handed it.
void handedToScript(const Value& value) noexcept;

// A script's read by name of a member of an object it did not make (or of a static: the game's)
// runs as the engine's work for itself: what the read makes and the engine keeps (a cache, a
// default part, a field made on first use, a pool's spare) is the engine's, as if the game had
// read it first, so that what the script then does to it is a change of the game's, given back
// when the script ends. Its memory is charged to the script all the same (ScriptMemory::MadeAs).
// What the read hands the script that nothing else holds (a copy, a new point) is the script's own,
// as anything the script makes.
template <class F>
auto readForScript(const Object* holder, F&& read) -> decltype(read()) {
    if (!ScriptMemory::makingScriptsOwn() || (holder && holder->madeByScriptWork())) return read();
    if constexpr (std::is_same_v<decltype(read()), Value>) {
        Value value = [&] {
            const ScriptMemory::MadeAs enginesOwn(ScriptMemory::Owner::Engine);
            return read();
        }();
        handedToScript(value);
        return value;
    } else {
        const ScriptMemory::MadeAs enginesOwn(ScriptMemory::Owner::Engine);
        return read();
    }
}

}  // namespace rt
