#include "vorpalua/llua/ExceptionsInFlight.h"

#include <cxxabi.h>

#include <cstdio>
#include <exception>

namespace llua {

namespace {

// The thread's exception globals, laid out as the Itanium C++ ABI defines them.
struct Globals {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};

}  // namespace

int ExceptionsInFlight::count() noexcept { return std::uncaught_exceptions(); }

void ExceptionsInFlight::checkAfterLua(int before, const char* what) noexcept {
    const int lost = std::uncaught_exceptions() - before;
    if (lost <= 0) [[likely]]
        return;
    reinterpret_cast<Globals*>(abi::__cxa_get_globals())->uncaughtExceptions -= static_cast<unsigned int>(lost);
    std::fprintf(stderr, "A C++ exception passed through Lua's frames (in %s) and was taken for a Lua error\n",
                 what ? what : "a call into Lua");
}

}  // namespace llua
