#include "runtime/UnwindPath.h"

#include <link.h>
#include <unwind.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <typeinfo>
#include <utility>

#include "runtime/Error.h"

namespace rt {

namespace {

// Where a frame's code lies: outside the known code, in the C++ runtime, or elsewhere in it.
enum class Code { Foreign, Runtime, Known };

// The code of the program and of the libraries that let exceptions pass, found once, in fixed
// room (the walk runs inside an allocation, where nothing may be allocated).
struct KnownCode {
    struct Range {
        uintptr_t begin, end;
        Code code;
    };
    static constexpr size_t kMost = 32;
    Range ranges[kMost];
    size_t count = 0;

    Code of(uintptr_t address) const noexcept {
        for (size_t i = 0; i < count; ++i)
            if (address >= ranges[i].begin && address < ranges[i].end) return ranges[i].code;
        return Code::Foreign;
    }
};

Code codeOfLibrary(const char* name) {
    if (!name) return Code::Foreign;
    if (std::strstr(name, "/libstdc++.so")) return Code::Runtime;
    static const char* const kPassing[] = {"/libc.so", "/libgcc_s.so", "/libluajit"};
    for (const char* library : kPassing)
        if (std::strstr(name, library)) return Code::Known;
    return Code::Foreign;
}

const KnownCode& knownCode() {
    static const KnownCode known = [] {
        KnownCode k;
        struct Walk {
            KnownCode* known;
            bool first = true;
        } walk{&k};
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                auto& w = *static_cast<Walk*>(data);
                // The program itself comes first.
                const Code code = std::exchange(w.first, false) ? Code::Known : codeOfLibrary(info->dlpi_name);
                for (int i = 0; code != Code::Foreign && i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                    if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X) || w.known->count == KnownCode::kMost) continue;
                    const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                    w.known->ranges[w.known->count++] = {begin, begin + segment.p_memsz, code};
                }
                return 0;
            },
            &walk);
        return k;
    }();
    return known;
}


// --- the unwinding tables (the language-specific data of each frame's code, as the C++ runtime's
// personality routine reads them) ---

// How a value of the tables is stored.
enum Encoding : uint8_t {
    kAbsolute = 0x00,
    kUleb128 = 0x01,
    kUdata2 = 0x02,
    kUdata4 = 0x03,
    kUdata8 = 0x04,
    kSleb128 = 0x09,
    kSdata2 = 0x0a,
    kSdata4 = 0x0b,
    kSdata8 = 0x0c,
    kPcRelative = 0x10,
    kIndirect = 0x80,
    kOmitted = 0xff,
};

// A LEB128 number at `p`, which it moves past it: its bits, and the shift past its last byte.
uintptr_t readLeb(const uint8_t*& p, unsigned& shift, uint8_t& last) noexcept {
    uintptr_t value = 0;
    shift = 0;
    do {
        last = *p++;
        if (shift < 64) value |= uintptr_t(last & 0x7f) << shift;
        shift += 7;
    } while (last & 0x80);
    return value;
}

uintptr_t readUleb(const uint8_t*& p) noexcept {
    unsigned shift;
    uint8_t last;
    return readLeb(p, shift, last);
}

intptr_t readSleb(const uint8_t*& p) noexcept {
    unsigned shift;
    uint8_t last;
    uintptr_t value = readLeb(p, shift, last);
    if (shift < 64 && (last & 0x40)) value |= ~uintptr_t(0) << shift;
    return intptr_t(value);
}

template <class T>
uintptr_t readFixed(const uint8_t*& p) noexcept {
    T value;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return uintptr_t(value);
}

// The bytes a value of fixed size takes; 0 for one of variable size.
size_t fixedSize(uint8_t encoding) noexcept {
    switch (encoding & 0x0f) {
        case kAbsolute: return sizeof(void*);
        case kUdata2: case kSdata2: return 2;
        case kUdata4: case kSdata4: return 4;
        case kUdata8: case kSdata8: return 8;
        default: return 0;
    }
}

// Reads a value at `p`, which it moves past it; false for a form this does not read.
bool readEncoded(uint8_t encoding, const uint8_t*& p, uintptr_t& out) noexcept {
    const uint8_t* at = p;
    switch (encoding & 0x0f) {
        case kAbsolute: out = readFixed<uintptr_t>(p); break;
        case kUleb128: out = readUleb(p); break;
        case kSleb128: out = uintptr_t(readSleb(p)); break;
        case kUdata2: out = readFixed<uint16_t>(p); break;
        case kSdata2: out = readFixed<int16_t>(p); break;
        case kUdata4: out = readFixed<uint32_t>(p); break;
        case kSdata4: out = readFixed<int32_t>(p); break;
        case kUdata8: case kSdata8: out = readFixed<uint64_t>(p); break;
        default: return false;
    }
    const uint8_t base = encoding & 0x70;
    if (base != 0 && base != kPcRelative) return false;
    if (out == 0) return true;
    if (base == kPcRelative) out += uintptr_t(at);
    if (encoding & kIndirect) out = *reinterpret_cast<const uintptr_t*>(out);
    return true;
}

// What a frame does with an rt::Error raised through it.
enum class Verdict { Passes, Catches, Stops };

bool catchesError(const std::type_info& type) noexcept { return type == typeid(Error) || type == typeid(std::exception); }

#ifdef __clang__
// Clang ends a noexcept function (a destructor) that an error leaves with a handler of any type
// whose landing pad calls this at once; g++ lists the types the function lets through instead.
extern "C" [[gnu::weak]] void __clang_call_terminate(void*) noexcept;

// Whether the landing pad at `pad` is such a handler: a direct call of __clang_call_terminate
// among its first instructions.
bool terminatesAt(uintptr_t pad) noexcept {
    const auto target = reinterpret_cast<uintptr_t>(&__clang_call_terminate);
    if (!target) return false;
    const auto* code = reinterpret_cast<const uint8_t*>(pad);
    constexpr uint8_t kCall = 0xE8;
    for (size_t at = 0; at < 16; ++at) {
        if (code[at] != kCall) continue;
        int32_t displacement = 0;
        std::memcpy(&displacement, code + at + 1, sizeof displacement);
        if (pad + at + 5 + uintptr_t(intptr_t(displacement)) == target) return true;
    }
    return false;
}
#else
bool terminatesAt(uintptr_t) noexcept { return false; }
#endif

// The frame's verdict from its code's tables, at `ip` (within the call it is making). A handler of
// any type (catch (...)) is looked past: it is most often a cleanup that raises the error again.
// The C++ runtime's own handlers keep what they catch (a stream sets its state and goes on, its
// text cut short): the error is not raised through them.
Verdict verdictAt(_Unwind_Context* context, uintptr_t ip, Code code) noexcept {
    const auto* p = static_cast<const uint8_t*>(_Unwind_GetLanguageSpecificData(context));
    if (!p) return Verdict::Passes;  // nothing to run there
    const uintptr_t start = _Unwind_GetRegionStart(context);
    uintptr_t ignored = 0;
    if (const uint8_t landingBase = *p++; landingBase != kOmitted && !readEncoded(landingBase, p, ignored))
        return Verdict::Stops;
    const uint8_t typeEncoding = *p++;
    const uint8_t* types = nullptr;
    if (typeEncoding != kOmitted) {
        const uintptr_t offset = readUleb(p);
        types = p + offset;
    }
    const uint8_t siteEncoding = *p++;
    const uintptr_t sitesLength = readUleb(p);
    const uint8_t* actions = p + sitesLength;
    while (p < actions) {
        uintptr_t siteStart = 0, siteLength = 0, landing = 0;
        if (!readEncoded(siteEncoding, p, siteStart) || !readEncoded(siteEncoding, p, siteLength) ||
            !readEncoded(siteEncoding, p, landing))
            return Verdict::Stops;
        const uintptr_t action = readUleb(p);
        if (ip < start + siteStart) break;  // the table is sorted: not listed
        if (ip >= start + siteStart + siteLength) continue;
        if (!landing || !action) return Verdict::Passes;  // nothing, or only cleanups
        for (const uint8_t* record = actions + action - 1;;) {
            const intptr_t filter = readSleb(record);
            const uint8_t* next = record;
            const intptr_t displacement = readSleb(record);
            // A negative filter lists the types a function lets through: noexcept ends the process.
            if (filter < 0) return Verdict::Stops;
            if (filter > 0) {
                const size_t size = fixedSize(typeEncoding);
                if (!types || !size) return Verdict::Stops;
                const uint8_t* entry = types - size_t(filter) * size;
                uintptr_t type = 0;
                if (!readEncoded(typeEncoding, entry, type)) return Verdict::Stops;
                const auto* caught = reinterpret_cast<const std::type_info*>(type);
                if (code == Code::Runtime && (!caught || catchesError(*caught))) return Verdict::Stops;
                if (caught && catchesError(*caught)) return Verdict::Catches;
                if (!caught && terminatesAt(start + landing)) return Verdict::Stops;
            }
            if (!displacement) return Verdict::Passes;
            record = next + displacement;
        }
    }
    // A call the table does not list is one the compiler took for one that cannot raise (a
    // noexcept function's): the runtime ends the process there.
    return Verdict::Stops;
}

}  // namespace

bool raisesSafelyFrom(const void* raiserReturn) noexcept {
    // The unwinder may allocate on a first use: an allocation of the walk is not walked again.
    static constinit thread_local bool walking = false;
    if (walking || std::uncaught_exceptions() > 0) return false;
    walking = true;
    struct Walk {
        const KnownCode& known;
        uintptr_t raiserReturn;
        bool reachedRaiser = false;
        bool caught = false;
    } walk{knownCode(), reinterpret_cast<uintptr_t>(raiserReturn)};
    _Unwind_Backtrace(
        [](_Unwind_Context* context, void* data) {
            auto& w = *static_cast<Walk*>(data);
            int beforeInstruction = 0;
            uintptr_t ip = _Unwind_GetIPInfo(context, &beforeInstruction);
            // The frames of the walk and of the raiser itself come before its caller's.
            if (!w.reachedRaiser) {
                if (ip != w.raiserReturn) return _URC_NO_REASON;
                w.reachedRaiser = true;
            }
            const Code code = w.known.of(ip);
            if (ip == 0 || code == Code::Foreign) return _URC_NORMAL_STOP;
            if (!beforeInstruction) --ip;
            switch (verdictAt(context, ip, code)) {
                case Verdict::Passes: return _URC_NO_REASON;
                case Verdict::Catches: w.caught = true; return _URC_NORMAL_STOP;
                case Verdict::Stops: return _URC_NORMAL_STOP;
            }
            return _URC_NORMAL_STOP;
        },
        &walk);
    walking = false;
    return walk.caught;
}

}  // namespace rt
