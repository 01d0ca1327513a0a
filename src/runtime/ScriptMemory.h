#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace rt {

namespace detail {
// Whether what this thread makes now is charged (ScriptMemory::charging).
extern constinit thread_local bool chargedWork;
// How many scopes on this thread hold off refusals (ScriptMemory::Unrefused).
extern constinit thread_local int refusalsHeld;
// Whether what this thread makes now is the engine's though a script's work runs
// (ScriptMemory::MadeAs).
extern constinit thread_local bool enginesOwnWork;
}  // namespace detail

// One bound on the memory all the game's scripts hold together, in both languages, charged where
// the memory is taken. While a call into a script runs on this thread (ScriptBudget::running), or
// work the game does for a script outside its calls (ScriptErrand: a sound loaded for it on a
// loader's thread, the picture of a text it made at the draw), the work is the scripts' and every
// block it takes is charged:
// - each block of the program's heap (ProgramHeap: the global operator new, the zeroed storage of
//   pictures, the hooks the C libraries are given) keeps what it was charged before it, given
//   back when it is freed, on whatever thread and at whatever time;
// - the blocks of the value pool (ValuePool), which circulate among all threads' work, are charged
//   by what holds them (an object made by `make`, a list's room);
// - what the Lua states allocate, through their own allocator (LuaState).
// Outside such work nothing is charged: the game's own memory is not the scripts'.
//
// Past `limit`, a script's work is refused before the memory is taken, with the script error
// "Script ran out of memory (more than N MB)": where the size of what is about to be built is
// known (a list's room, a text's length, a picture's dimensions), `reserve` and the checks below
// raise it, once what scripts let go of is freed (the containers the thread's cycle collector
// holds for nothing else and, where a script's call runs, every live script's garbage);
// a block of a page or more that the program's own code asks for is refused by the allocator,
// which raises that error to the code that asked, when a handler of the program's takes it through
// code that lets it pass (raisesSafelyFrom); a C library's hook gives it no memory. Smaller
// blocks, and those asked for where the error could not pass (a noexcept function, a destructor,
// another library calling back into the program), are only counted, and the interpreters refuse
// the script at their next regular look (checkHeld).
class ScriptMemory {
public:
    ScriptMemory() = delete;

    static inline std::atomic<size_t> limit{size_t(1) << 30};

    // Whether the work on this thread is a script's, its memory charged and refused past the
    // bound: a call into a script or an errand for one runs.
    static bool charging() noexcept { return detail::chargedWork; }
    // Whether what is made now on this thread is a script's own (Object::madeByScriptWork, the
    // maker MadeBy records): a script's work runs, and it is not the engine making what it keeps
    // for itself (MadeAs).
    static bool makingScriptsOwn() noexcept { return detail::chargedWork && !detail::enginesOwnWork; }

    // What scripts hold now, in bytes.
    static size_t held() noexcept { return held_.load(std::memory_order_relaxed); }
    // Counts `bytes`, unless `refusable` and they would take the count past the limit: then
    // nothing is counted and it gives false.
    static bool take(size_t bytes, bool refusable) noexcept;
    // Counts `bytes`, raising the error above instead when a script call runs and they would take
    // the count past the limit.
    static void reserve(size_t bytes);
    // Raises that error when a script's work runs and `bytes` more would take the count past the
    // limit; counts nothing.
    static void checkRoom(size_t bytes = 1) { reserve(bytes), release(bytes); }
    // Raises that error when a script's work runs and `count` items of `size` bytes would take the
    // count past the limit: what native code is about to make by a size a script's argument set
    // (a list of that many entries) is refused before it is made.
    static void checkItems(size_t count, size_t size) {
        if (charging()) checkRoom(size && count > SIZE_MAX / size ? SIZE_MAX : count * size);
    }
    // Raises that error when a script call runs and appending `more` bytes to `text` would grow
    // it past the room left: text built from a script's values (printing, joining) is refused
    // before it takes the memory. Cheap while the text has room.
    static void checkAppend(const std::string& text, size_t more) {
        if (more > text.capacity() - text.size()) checkRoom(2 * (text.size() + more));
    }
    // Counts `bytes`, never refused (take's unrefusable form, inline for what is made often).
    static void count(size_t bytes) noexcept { held_.fetch_add(bytes, std::memory_order_relaxed); }
    static void release(size_t bytes) noexcept { held_.fetch_sub(bytes, std::memory_order_relaxed); }
    // Whether the count is past the limit: charges that are only counted (the text of strings and
    // names a script made) can take it there.
    static bool overdrawn() noexcept { return held() > limit.load(std::memory_order_relaxed); }
    // Raises that error when a script call runs and the count is past the limit. The interpreters
    // call it at their regular looks at the time budget, so that a script growing what is only
    // counted is stopped within a few thousand steps.
    static void checkHeld() {
        if (overdrawn()) checkRoom(0);
    }

    // "Script ran out of memory (more than 1024 MB)".
    static std::string message();

    // Frees what every live script of a language let go of that still takes memory (the cycles
    // among an interpreter's containers, a Lua state's garbage). Called, on the thread a
    // script's call runs on, before the bound refuses a script's work: one script's garbage does
    // not get another refused.
    using GarbageCollector = void (*)();
    // Adds one; adding it again changes nothing.
    static void collectsGarbageToo(GarbageCollector collect);

    // What a block of `bytes` the program's heap takes now is charged: nothing (0) unless the work
    // on this thread is a script's; else the bytes, counted, or the bound's error raised past it
    // as said above. Given back by `releaseBlock`.
    static size_t chargeBlock(size_t bytes) {
        if (!detail::chargedWork) [[likely]] return 0;
        return chargeScriptBlock(bytes);
    }
    // The same for the allocation hook of a C library, which fails by giving no memory: false
    // when the block is refused, whatever its size.
    static bool chargeLibraryBlock(size_t bytes, size_t& charged) noexcept;
    static void releaseBlock(size_t charged) noexcept {
        if (charged) release(charged);
    }

    // The game's own work inside a script's, for as long as this lives: what it allocates is not
    // charged (the pool's chunks, the reflection's tables, built once for every script and the
    // game).
    class Uncharged {
    public:
        Uncharged() noexcept : was_(std::exchange(detail::chargedWork, false)) {}
        ~Uncharged() { detail::chargedWork = was_; }
        Uncharged(const Uncharged&) = delete;
        Uncharged& operator=(const Uncharged&) = delete;

    private:
        bool was_;
    };
    // Whose work a script's work on this thread is, for as long as a `MadeAs` lives: what it makes
    // is the engine's or the script's. Its memory is charged as the script's work's either way.
    enum class Owner : bool { Script, Engine };
    // The engine's work for itself inside a script's (Owner::Engine: a part an engine object
    // makes and keeps on a script's read, EnginesRead.h), or a script's code or errand run from
    // inside such work (Owner::Script), which makes the script's own again.
    class MadeAs {
    public:
        explicit MadeAs(Owner owner) noexcept
            : was_(std::exchange(detail::enginesOwnWork, owner == Owner::Engine)) {}
        ~MadeAs() { detail::enginesOwnWork = was_; }
        MadeAs(const MadeAs&) = delete;
        MadeAs& operator=(const MadeAs&) = delete;

    private:
        bool was_;
    };
    // Work that must not fail for a script's memory, for as long as this lives: what it
    // allocates is counted and never refused (names interned for the game's tables on first use).
    class Unrefused {
    public:
        Unrefused() noexcept { ++detail::refusalsHeld; }
        ~Unrefused() { --detail::refusalsHeld; }
        Unrefused(const Unrefused&) = delete;
        Unrefused& operator=(const Unrefused&) = delete;
    };

    // The charge an object keeps for memory a script's work made it take that the program's heap
    // does not charge by itself (blocks of the value pool, a library's own buffers, a picture
    // about to be made), given back when it goes. Growth outside a script's work is the game's own
    // and is not charged.
    class Charge {
    public:
        Charge() = default;
        ~Charge() {
            if (bytes_) release(bytes_);
        }
        Charge(const Charge&) = delete;
        Charge& operator=(const Charge&) = delete;

        // During a script's work (charging), grows (through `reserve`) or shrinks the charge to
        // `bytes`; otherwise only shrinks it.
        void set(size_t bytes);
        // During a script's work, grows the charge by `bytes`, never refused: for what is made
        // where no error may be raised.
        void count(size_t bytes) noexcept;
        // Grows or shrinks the charge to `bytes` whether a script call runs or not, for what a
        // script may have sized though it is made outside its calls. Gives false, leaving the
        // charge as it was, when growing it would take the count past the limit.
        bool claim(size_t bytes) noexcept;
        size_t bytes() const noexcept { return bytes_; }

    private:
        size_t bytes_ = 0;
    };

private:
    static size_t chargeScriptBlock(size_t bytes);
    static inline std::atomic<size_t> held_{0};
};

}  // namespace rt
