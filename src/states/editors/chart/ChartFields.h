#pragma once

#include <vector>

#include "runtime/Array.h"
#include "runtime/Name.h"
#include "runtime/Record.h"

// The chart's fields as an undo step keeps them: a snapshot of everything the editor's pages and
// keys edit, the differences of two snapshots, and the writing back of either side of them.
// Scripts can reach the chart and the history, so every reader takes what has another shape as
// absent, and copies and comparisons go only so deep into data that holds itself.
namespace chartfields {

// The song's fields (but its sections and events, which the sprites hold), each section's fields
// (but its notes), the note and event sprites the chart holds and the entry of each, each copied
// at one moment.
struct Snapshot {
    struct Field {
        rt::Ref<rt::Record> holder;
        rt::Name key;
        rt::Value value;
    };
    struct Entry {
        rt::Ref<rt::Array> entry;
        rt::Value value;
    };
    // The song's section list, the very records, and the record holding it.
    rt::Ref<rt::Array> sectionList;
    std::vector<rt::Value> sections;
    std::vector<Field> fields;
    std::vector<rt::Value> sprites;
    std::vector<Entry> entries;
};

Snapshot take(const rt::Value& song, const rt::Array& notes, const rt::Array& events);

// What differs from `before` to `after`, as a step's data: "sections" [list, before, after] when
// sections came or went (the tempo decides how many the song's length needs), "fields" rows
// [holder, key, had before, before, has after, after], "entries" rows [entry, before, after], and
// the sprites of the notes and events the chart no longer holds ("removed") and of those it holds
// anew ("added"), which the step keeps so that it can give them back. Null when nothing differs.
rt::Ref<rt::Record> changes(const Snapshot& before, const Snapshot& after);

// Whether the changes took note or event sprites out of the chart.
bool removesSprites(const rt::Value& changes);

// What writing one side of the changes back touched, and the sprites that side has the chart
// hold again and no longer, for the editor to put in and take out.
struct Written {
    bool fields = false;
    std::vector<rt::Ref<rt::Array>> entries;
    std::vector<rt::Value> putBack;
    std::vector<rt::Value> takenOut;
};
// Writes the side before the edit (or after it) of a step's data back into the chart.
Written restore(const rt::Value& changes, bool after);

}  // namespace chartfields
