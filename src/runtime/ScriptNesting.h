#pragma once

namespace rt {

// How deeply calls into scripts nest on this thread, counted across both script languages and
// every native call that enters a script again: the game's calls, a host function a script
// called calling back into a script, a library function calling a script function, a script
// starting another. Past kMaxLevels, or once the native stack is nearly used up, the innermost
// entry ends with the script error "Script nesting too deep", well before the stack runs out,
// whatever the size of the frames between the entries.
class ScriptNesting {
public:
    static constexpr int kMaxLevels = 200;
    static constexpr const char* kMessage = "Script nesting too deep";

    // One level for as long as it lives; raises past the limit.
    class Level {
    public:
        Level();
        ~Level() { --depth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
    };

    // Whether one more level may be entered, for entries that raise their own way (Lua's).
    static bool roomForLevel() noexcept;
    // The same level without raising: entered only after roomForLevel.
    class UncheckedLevel {
    public:
        UncheckedLevel() noexcept { ++depth_; }
        ~UncheckedLevel() { --depth_; }
        UncheckedLevel(const UncheckedLevel&) = delete;
        UncheckedLevel& operator=(const UncheckedLevel&) = delete;
    };

    // Whether the native stack is nearly used up; cheap enough for every nesting of evaluation.
    // Known once a level was entered on this thread; false before.
    [[gnu::always_inline]] static bool stackLow() noexcept {
        return static_cast<const char*>(__builtin_frame_address(0)) < stackFloor_;
    }

private:
    // The lowest stack address scripts may reach on this thread: an eighth of the stack (at least
    // 256 KiB) is kept for what runs below the last look (native library calls, error reports).
    static void findStackFloor() noexcept;

    static constinit thread_local int depth_;
    static constinit thread_local const char* stackFloor_;
    static constinit thread_local bool floorKnown_;
};

}  // namespace rt
