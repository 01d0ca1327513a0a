#pragma once

namespace llua {

// Keeps the thread's count of C++ exceptions in flight true across the calls into Lua. LuaJIT's
// frames take a C++ exception that reaches them for a Lua error and never tell the C++ runtime it
// was caught: the runtime would count it in flight for good, and the program's heap, which refuses
// a script's memory only where no exception is in flight, would refuse nothing from then on. The
// bridge lets none reach them (its native functions raise a Lua error once the C++ exception is
// handled); should one still do, it is seen as the call into Lua returns, when no exception raised
// inside it can be in flight any more: the count is put back and the console says so.
class ExceptionsInFlight {
public:
    ExceptionsInFlight() = delete;

    // The count now, before a call into Lua.
    static int count() noexcept;
    // After that call (`what` names it): the exceptions counted past `before` were lost in Lua's
    // frames.
    static void checkAfterLua(int before, const char* what) noexcept;
};

}  // namespace llua
