/*
 * Prints stack frames with function names using fixed stack buffers and raw reads and writes.
 * `write` first asks the loader which object holds each address, then makes one pass over the
 * program's own symbol table to match all its frames together, and finally prints the frames in
 * order. When the file cannot be read or parsed, the names the loader knows are used instead.
 */
#include "main/NativeStack.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace {

// Bounds the arrays in `write`; frames beyond this number are not printed.
constexpr int kMaxFrames = 64;

void writeText(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n <= 0) return;
        text += n;
        length -= size_t(n);
    }
}

void writeText(int fd, const char* text) { writeText(fd, text, std::strlen(text)); }

// Fills the buffer from its end, lowest digit first: 0x1f stores "f", "1", then "x" and "0" in
// front. The do loop runs at least once, so zero prints as "0x0".
void writeHex(int fd, uintptr_t value) {
    char digits[2 + 2 * sizeof value];
    char* end = digits + sizeof digits;
    char* at = end;
    do *--at = "0123456789abcdef"[value & 0xF];
    while (value >>= 4);
    *--at = 'x';
    *--at = '0';
    writeText(fd, at, size_t(end - at));
}

// A short read counts as failure, so callers never use a partly filled structure.
bool readAt(int fd, void* into, size_t size, uint64_t offset) {
    return ::pread(fd, into, size, off_t(offset)) == ssize_t(size);
}

// The program's function symbols that hold each of the offsets (addresses less the load base),
// from the symbol table of its file: for each frame its start and its name's place in `names`.
struct Function {
    uint64_t start = 0;
    uint32_t name = 0;
    bool found = false;
};

bool findFunctions(int file, const uint64_t* offsets, int count, Function* found, Elf64_Shdr& names) {
    Elf64_Ehdr header;
    if (!readAt(file, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
        return false;
    Elf64_Shdr symbols{};
    // Stops at the first symbol table section; its `sh_link` is the index of the string table
    // holding the names.
    for (unsigned i = 0; i < header.e_shnum && symbols.sh_type != SHT_SYMTAB; ++i)
        if (!readAt(file, &symbols, sizeof symbols, header.e_shoff + uint64_t(i) * sizeof symbols)) return false;
    if (symbols.sh_type != SHT_SYMTAB ||
        !readAt(file, &names, sizeof names, header.e_shoff + uint64_t(symbols.sh_link) * sizeof names))
        return false;
    // The table is read in pieces of 256 symbols, so its size does not matter to the stack and no
    // heap is needed.
    Elf64_Sym chunk[256];
    for (uint64_t done = 0; done < symbols.sh_size;) {
        const uint64_t bytes = std::min<uint64_t>(sizeof chunk, symbols.sh_size - done);
        if (!readAt(file, chunk, bytes, symbols.sh_offset + done)) return false;
        done += bytes;
        for (const Elf64_Sym& s : std::span(chunk, bytes / sizeof(Elf64_Sym))) {
            // Undefined symbols have no code in this file, and those of size zero cover no
            // address.
            if (ELF64_ST_TYPE(s.st_info) != STT_FUNC || s.st_shndx == SHN_UNDEF || s.st_size == 0) continue;
            // A function at 0x1000 of size 0x40 matches offsets 0x1000 to 0x103f. Testing the
            // start first keeps the unsigned subtraction from wrapping. If several symbols cover
            // an offset, the last one wins.
            for (int i = 0; i < count; ++i)
                if (offsets[i] >= s.st_value && offsets[i] - s.st_value < s.st_size) found[i] = {s.st_value, s.st_name, true};
        }
    }
    return true;
}

}  // namespace

void NativeStack::write(void* const* frames, int count, int fd) {
    count = std::min(count, kMaxFrames);
    // Where the program itself is loaded: the object that holds this function.
    Dl_info self{};
    const bool known = ::dladdr(reinterpret_cast<void*>(&NativeStack::write), &self) != 0;
    Dl_info info[kMaxFrames] = {};
    uint64_t offsets[kMaxFrames] = {};
    Function own[kMaxFrames] = {};
    bool resolved[kMaxFrames] = {};
    for (int i = 0; i < count; ++i) {
        resolved[i] = ::dladdr(frames[i], &info[i]) != 0;
        const bool program = known && resolved[i] && info[i].dli_fbase == self.dli_fbase;
        // Past the program's range when not its own, so that no symbol of it matches.
        offsets[i] = program ? uintptr_t(frames[i]) - uintptr_t(self.dli_fbase) : UINT64_MAX;
    }
    Elf64_Shdr names{};
    const int file = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    // `names` and `own` are used only when this succeeds.
    const bool named = file >= 0 && findFunctions(file, offsets, count, own, names);

    for (int i = 0; i < count; ++i) {
        const uintptr_t address = uintptr_t(frames[i]);
        // An address in no loaded object has neither file nor function, so it is printed alone in
        // brackets.
        if (!resolved[i]) {
            writeText(fd, "[");
            writeHex(fd, address);
            writeText(fd, "]\n");
            continue;
        }
        char name[512] = {};
        uintptr_t start = uintptr_t(info[i].dli_saddr);
        if (named && own[i].found && own[i].name < names.sh_size) {
            // Reads up to 511 bytes, but not beyond the string table. The name ends at its own
            // terminator inside the block, and a longer one is cut off.
            readAt(file, name, std::min<uint64_t>(sizeof name - 1, names.sh_size - own[i].name),
                   names.sh_offset + own[i].name);
            name[sizeof name - 1] = '\0';
            start = uintptr_t(self.dli_fbase) + own[i].start;
        } else if (info[i].dli_sname) {
            // The buffer starts zeroed and its last byte is left alone, so the copy is terminated
            // even when cut off.
            std::strncpy(name, info[i].dli_sname, sizeof name - 1);
        } else {
            // Without a symbol the distance is counted from the object's load address and the name
            // stays empty.
            start = uintptr_t(info[i].dli_fbase);
        }
        writeText(fd, info[i].dli_fname ? info[i].dli_fname : "");
        writeText(fd, "(");
        writeText(fd, name, std::strlen(name));
        writeText(fd, address >= start ? "+" : "-");
        writeHex(fd, address >= start ? address - start : start - address);
        writeText(fd, ") [");
        writeHex(fd, address);
        writeText(fd, "]\n");
    }
    if (file >= 0) ::close(file);
}
