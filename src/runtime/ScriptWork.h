#pragma once

#include <cstddef>

namespace rt {

// Native work a script asks for (searching, matching, replacing, splitting, serialising,
// printing, joining, sorting, copying) runs as long as its input makes it, inside one call. It
// looks at the time budget and the memory bound as it goes: each piece of work counts its units
// (bytes scanned or written, items visited), and every kUnits of them raises the script's error
// when the budget is spent or the scripts' memory would be past the bound with what the work has
// built and not yet charged. Outside script calls nothing is raised.
class ScriptWork {
public:
    static constexpr size_t kUnits = size_t(1) << 16;
    // What one piece of work that makes or lays out a game object (a widget, a sprite, a text)
    // counts: such a piece takes as long as scanning a few thousand bytes, and work on them looks
    // every 16 of them.
    static constexpr size_t kObjectUnits = kUnits / 16;

    // `units` more of the work done; `built` bytes made by it so far that are charged nowhere yet.
    void step(size_t units = 1, size_t built = 0) {
        if ((done_ += units) >= kUnits) [[unlikely]] {
            done_ = 0;
            look(built);
        }
    }
    // The same for work inside code no exception may pass (a C library's callback): true when
    // the work must end, the error then raised by `look` once out of that code.
    bool due(size_t units = 1) noexcept;

    // Raises the script's error now when the budget is spent, or when `built` more bytes would
    // take the scripts past the bound.
    static void look(size_t built = 0);

    // The count of small pieces of work that native loops repeat once per item they make or
    // place (a walk over a group's members for a free slot): one per thread, so that the pieces
    // add up to looks at the budget however many loops call them, each piece cheap on its own.
    static ScriptWork& repeated() noexcept;

private:
    size_t done_ = 0;
};

}  // namespace rt
