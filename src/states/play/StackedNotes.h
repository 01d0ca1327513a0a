#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Ref.h"

class Note;

// The waiting list's notes as the chart is read into it, found by lane, side, type and time: a
// note that lands on earlier ones (ghost notes) finds them without a pass over every earlier note.
// Notes dropped stay in the list, marked, until this ends and takes them all out at once, the
// rest keeping their order; meanwhile the list only grows at its end.
class StackedNotes {
public:
    explicit StackedNotes(rt::Ref<rt::Array> waiting) : waiting_(std::move(waiting)) {}
    ~StackedNotes();
    StackedNotes(const StackedNotes&) = delete;
    StackedNotes& operator=(const StackedNotes&) = delete;

    // Drops, latest in the list first, each head of this lane, side and type whose time lies
    // within OrbMath::EPSILON of `time`, with its sustain pieces; returns the heads dropped.
    std::vector<Note*> dropUnder(int32_t data, bool playerSide, const std::optional<std::string>& type, double time);

private:
    using Key = std::tuple<int32_t, bool, std::optional<std::string>, double>;

    // Takes in the notes added at the list's end since the last call.
    void catchUp();
    // Marks the note to leave the list, when it is listed, and destroys it.
    void drop(Note* note);

    const rt::Ref<rt::Array> waiting_;
    size_t indexed_ = 0;
    std::vector<bool> dropped_;
    // Each note's first place in the list.
    std::unordered_map<const Note*, size_t> places_;
    // The heads not dropped, by lane, side, type and time, with their places.
    std::multimap<Key, size_t> heads_;
};
