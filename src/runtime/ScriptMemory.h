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
}  // namespace detail

// One bound on the memory all the game's scripts hold together, in both languages: what the Lua
// states allocate, every object made during a script call (Object, at its class's size), the
// text, entries and captures of strings, arrays, maps and closures scripts make or grow, what
// regular expressions compile and match with, and what the game makes at a script's request by a
// size the script gives (bitmaps, texts). Every such charge is counted
// here, on every thread, and given back when what it paid for goes.
//
// While a call into a script runs on this thread (ScriptBudget::running), or work the game does
// for a script outside its calls (ScriptErrand: a sound loaded for it, the picture of a text it
// made), a charge that would take the count past `limit` is refused before the memory is taken:
// `reserve` raises the script error "Script ran out of memory (more than N MB)", once the
// containers the thread's cycle collector holds for nothing else are let go of. Otherwise charges
// are only counted: the game's own work is not refused.
class ScriptMemory {
public:
    ScriptMemory() = delete;

    static inline std::atomic<size_t> limit{size_t(1) << 30};

    // Whether the work on this thread is a script's, its memory charged and refused past the
    // bound: a call into a script or an errand for one runs.
    static bool charging() noexcept { return detail::chargedWork; }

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

    // The charge an object keeps for the memory script calls made it take, given back when it
    // goes. Growth outside script calls is the game's own and is not charged.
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
    static inline std::atomic<size_t> held_{0};
};

}  // namespace rt
