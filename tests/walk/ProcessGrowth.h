#pragma once

// How much the process grew at its most over a stretch of work, measured from outside the
// scripts' view: the bytes its allocator's blocks hold, counted at every allocation and free, so
// that a peak inside one call counts, and not the pages a fragmented heap takes again for a few
// small blocks, which are not growth.
//
// In the normal build this executable is the process's malloc, calloc, realloc, the aligned
// forms and free, counting each block at its usable size, and its mmap, mremap and munmap,
// counting each private anonymous mapping at its length (the pictures' mapped storage, the Lua
// states' arenas, a library's own mappings): every library's blocks and such mappings through the
// C library are counted. Under the address sanitizer, which is the process's allocator there, its
// hooks count the heap's blocks; mappings are not counted there.
//
// Not seen: shared and file mappings (a sound server's pool, which takes pages only as they are
// written), what the C library maps for itself (threads' stacks, libraries a dlopen maps), memory
// taken by a system call made directly, and the kernel's own memory for the process.

#include <cstdint>

namespace growth {

// What the process holds now; from now on the most it holds is counted afresh (most).
int64_t held();

// The most the process held since held() was read.
int64_t most();

}  // namespace growth
