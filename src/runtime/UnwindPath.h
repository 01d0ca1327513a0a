#pragma once

namespace rt {

// Whether an error raised by the function that `raiserReturn` returns into (its
// __builtin_return_address(0)) would be caught by a handler of the program's that takes an
// rt::Error, passing through nothing but code that lets it pass: no frame that would end the
// process on it (a noexcept function, a destructor, a call the compiler took for one that cannot
// raise), no handler of the C++ runtime's (which keeps what it catches: a stream's copy would be
// cut short), and no frame of a library not known to let exceptions pass (the GL driver, the sound
// library, the HTTP client calling back into the program). The known ones are the program's own,
// the C and C++ runtimes, the unwinder and LuaJIT. It reads the unwinding tables of each frame up
// to the handler: for the rare allocation refused past the scripts' bound, never on a common path.
bool raisesSafelyFrom(const void* raiserReturn) noexcept;

}  // namespace rt
