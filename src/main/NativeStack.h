#pragma once

// Writes a native call stack, one frame a line as glibc's backtrace_symbols_fd does
// ("binary(function+0x1f) [0x5555...]", or "binary(+0x1f4) [...]" where no function is known).
// The program's own functions are named from the symbol table of its file, since the program
// exports no symbols; a library's from the symbols it exports. It takes no heap memory and
// calls nothing that takes a lock but the loader's address look-up, as a fatal-signal handler needs.
class NativeStack {
public:
    static void write(void* const* frames, int count, int fd);
};
