#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Value.h"

class MetaNote;

// What the chart editor's editing operations share about its sprite lists (`notes`, `events`,
// the selection, the history's lists) and its section table. Scripts can put anything into
// these lists, so every reader takes an element that is no editor sprite as absent.
namespace chartsprites {

// The editor sprite a list element holds, or null.
MetaNote* sprite(const rt::Value& v);
// Position of the first element that is `v` itself, -1 when there is none.
int32_t indexOf(const rt::Array& list, const rt::Value& v);
// Removes the first element that is `v`; false when there was none.
bool removeFirst(rt::Array& list, const rt::Value& v);
// Removes, for each of the values, the first element that is it, in one pass over the list (a
// selection of thousands of sprites leaves a chart of thousands at once); the count removed.
int32_t removeEach(rt::Array& list, const std::vector<rt::Value>& values);
// Orders the list by `strumTime`, earliest first, keeping the order of equal times.
void sortByTime(rt::Array& list);
// Destroys every sprite of the list, the editor's own and any other (null list, null and
// non-sprite elements: nothing).
void destroyAll(const rt::Ref<rt::Array>& list);
// Takes the selection tint off a sprite: colour multipliers back to 1, animation at frame 0.
void clearSelectionLook(MetaNote* note);
// Element i of a section-table list as a number; past either end, or without a list, 0.
double tableAt(const rt::Ref<rt::Array>& table, int32_t i);
// The index of the section holding `time` in a list of section start times: the number of
// entries after the first that are at or before it.
int32_t sectionOfTime(const rt::Ref<rt::Array>& times, double time);

// `sectionOfTime` for many times against one table, read once: a search when the table's times
// rise (as the editor's do), else the same count as `sectionOfTime`.
class SectionLookup {
public:
    explicit SectionLookup(const rt::Ref<rt::Array>& times);
    int32_t of(double time) const;

private:
    // The table's entries after the first, as numbers.
    std::vector<double> starts_;
    bool rising_ = true;
};

}  // namespace chartsprites
