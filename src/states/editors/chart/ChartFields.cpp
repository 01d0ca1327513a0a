/*
 * Records what an edit did to a chart and writes either side of it back. A caller runs take before
 * and after the edit, changes reduces the two snapshots to rows holding only the differences, and
 * restore applies the earlier or the later side of those rows. Rows refer to the live records and
 * lists themselves but hold copied values, so restoring writes into the objects the chart already
 * uses. Sprites are only compared and reported: restore hands back which to put back and which to
 * take out, and leaves acting on that to its caller.
 */
#include "states/editors/chart/ChartFields.h"

#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/MetaNote.h"

namespace chartfields {

namespace {

// Deeper than this, or past this many copied elements, lists and records are shared, not
// copied: a chart's data is a few levels deep, a script's may hold itself.
constexpr int kDepth = 32;
// 4,194,304 in all. Each list or record costs its size plus one, so even empty ones use up the
// allowance.
constexpr int64_t kElements = int64_t(1) << 22;

// Copies lists and records recursively; any other value is returned as it is. The allowance is
// shared by the whole walk through the reference and checked on entry, so a list that overdraws it
// is still copied at its own level: 5,000,000 elements leave it negative, and the lists inside are
// then shared.
rt::Value copyOf(const rt::Value& v, int depth, int64_t& left) {
    if (depth >= kDepth || left <= 0) return v;
    if (const rt::Array* list = v.asArray()) {
        left -= int64_t(list->items.size()) + 1;
        auto copy = rt::make<rt::Array>();
        copy->items.reserve(list->items.size());
        for (const rt::Value& item : list->items) copy->items.push_back(copyOf(item, depth + 1, left));
        return rt::Value(copy);
    }
    if (const rt::Record* record = v.asRecord()) {
        left -= int64_t(record->size()) + 1;
        auto copy = rt::make<rt::Record>();
        for (const auto& [name, item] : record->fields()) copy->set(name, copyOf(item, depth + 1, left));
        return rt::Value(copy);
    }
    return v;
}

// Every top-level copy starts with a full allowance, so one huge field does not cut short the
// copying of the next.
rt::Value copyOf(const rt::Value& v) {
    int64_t left = kElements;
    return copyOf(v, 0, left);
}

// Equal as data: lists and records by their elements, numbers by value (NaN equal to NaN).
bool same(const rt::Value& a, const rt::Value& b, int depth, int64_t& left) {
    // Compared before anything else, so a whole number and a float of the same value count as
    // equal.
    if (a.isNumber() && b.isNumber()) {
        const double x = a.toFloat(), y = b.toFloat();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    // Two references to one object need no walk. The isHeap tests limit this to values that really
    // have an object behind them.
    if (a.rawObject() == b.rawObject() && a.isHeap() && b.isHeap()) return true;
    if (depth >= kDepth || left <= 0) return a.equals(b);
    const rt::Array *la = a.asArray(), *lb = b.asArray();
    if (la && lb) {
        if (la->items.size() != lb->items.size()) return false;
        left -= int64_t(la->items.size()) + 1;
        for (size_t i = 0; i < la->items.size(); ++i)
            if (!same(la->items[i], lb->items[i], depth + 1, left)) return false;
        return true;
    }
    const rt::Record *ra = a.asRecord(), *rb = b.asRecord();
    if (ra && rb) {
        if (ra->size() != rb->size()) return false;
        left -= int64_t(ra->size()) + 1;
        // The sizes already match, so finding each name of one record in the other is enough. The
        // has test tells a missing field from one that holds null.
        for (const auto& [name, item] : ra->fields())
            if (!rb->has(name) || !same(item, rb->get(name), depth + 1, left)) return false;
        return true;
    }
    return a.equals(b);
}

bool same(const rt::Value& a, const rt::Value& b) {
    int64_t left = kElements;
    return same(a, b, 0, left);
}

// The skipped field stays out of the snapshot, so a change to it yields no row and restore does
// not write it. For sections that is the note list, whose notes are followed through their sprites
// instead.
void keepFields(Snapshot& into, rt::Record* holder, const char* skipped) {
    if (!holder) return;
    for (const auto& [name, value] : holder->fields())
        if (name.str() != skipped) into.fields.push_back({rt::Ref<rt::Record>(holder), name, copyOf(value)});
}

// A sprite without songData is still listed, so its coming or going is noticed, but it has no
// entry contents to compare.
void keepSprites(Snapshot& into, const rt::Array& sprites) {
    for (const rt::Value& v : sprites.items) {
        const MetaNote* sprite = chartsprites::sprite(v);
        if (!sprite) continue;
        into.sprites.push_back(v);
        if (sprite->songData) into.entries.push_back({sprite->songData, copyOf(rt::Value(sprite->songData))});
    }
}

// What a sprite stands for in the chart: its entry (a sprite made again for an entry stands for
// the same note), or the sprite itself when it has none.
const rt::Object* heldAs(const rt::Value& v) {
    const MetaNote* sprite = chartsprites::sprite(v);
    return sprite && sprite->songData ? static_cast<const rt::Object*>(sprite->songData.get()) : v.rawObject();
}

// The sprites of `from` whose notes `other` lacks.
rt::Ref<rt::Array> missingFrom(const std::vector<rt::Value>& from, const std::vector<rt::Value>& other) {
    // Compares by identity, not by content, and keeps the order of `from`.
    std::unordered_set<const rt::Object*> held;
    for (const rt::Value& v : other) held.insert(heldAs(v));
    auto missing = rt::make<rt::Array>();
    for (const rt::Value& v : from)
        if (!held.count(heldAs(v))) missing->push(v);
    return missing;
}

// The sprites of one of a step's lists that can still be shown; empty when the data has no such
// list.
std::vector<rt::Value> spritesOf(const rt::Record& data, const char* name) {
    // Whether a sprite exists is asked at the time of the call, not when the step was recorded, so
    // one that has since stopped existing drops out.
    std::vector<rt::Value> found;
    if (const rt::Array* list = data.get(name).asArray())
        for (const rt::Value& v : list->items)
            if (const MetaNote* sprite = chartsprites::sprite(v); sprite && sprite->exists) found.push_back(v);
    return found;
}

rt::Ref<rt::Array> row(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }

}  // namespace

// Reads the chart without changing it. A song that is not a record gives no fields or sections,
// but the sprites are still recorded.
Snapshot take(const rt::Value& song, const rt::Array& notes, const rt::Array& events) {
    Snapshot snapshot;
    rt::Record* chart = song.asRecord();
    if (chart) {
        for (const auto& [name, value] : chart->fields()) {
            if (name.str() == "notes" || name.str() == "events") continue;
            snapshot.fields.push_back({rt::Ref<rt::Record>(chart), name, copyOf(value)});
        }
        if (rt::Array* sections = chart->get("notes").asArray()) {
            snapshot.sectionList = rt::Ref<rt::Array>(sections);
            // Copies the list but not the sections in it: changes recognises a section by its
            // object, while keepFields copies what the section holds.
            snapshot.sections = sections->items;
            for (const rt::Value& section : sections->items) keepFields(snapshot, section.asRecord(), "sectionNotes");
        }
    }
    keepSprites(snapshot, notes);
    keepSprites(snapshot, events);
    return snapshot;
}

// Returns null when the two snapshots do not differ, so an edit without effect yields no step.
// Both must come from the same live chart, because holders, entries and sections are matched by
// address.
rt::Ref<rt::Record> changes(const Snapshot& before, const Snapshot& after) {
    using Key = std::pair<const rt::Object*, std::string>;
    // Pairs the two sides of each field; a side that lacks the field stays null. Every key comes
    // from at least one snapshot, so the two are never both null.
    std::map<Key, std::pair<const Snapshot::Field*, const Snapshot::Field*>> fields;
    for (const Snapshot::Field& f : before.fields) fields[{f.holder.get(), f.key.str()}].first = &f;
    for (const Snapshot::Field& f : after.fields) fields[{f.holder.get(), f.key.str()}].second = &f;
    // A section that came or went keeps its fields: the section list brings it back as it was.
    std::unordered_map<const rt::Object*, int> sectionSides;
    // Bit 1 marks a section present before, bit 2 one present after. A section in both has 3; an
    // added one has 2, and its fields are left out below.
    for (const rt::Value& section : before.sections) sectionSides[section.rawObject()] |= 1;
    for (const rt::Value& section : after.sections) sectionSides[section.rawObject()] |= 2;
    auto fieldRows = rt::make<rt::Array>();
    for (const auto& [key, sides] : fields) {
        const auto [was, is] = sides;
        if (was && is && same(was->value, is->value)) continue;
        if (const auto side = sectionSides.find(key.first); side != sectionSides.end() && side->second != 3) continue;
        const Snapshot::Field& any = was ? *was : *is;
        // The order is holder, name, present before, old value, present after, new value, and
        // restore reads these by index. A bpm going from 120 to 150 gives [song, "bpm", true, 120,
        // true, 150].
        fieldRows->push(rt::Value(row({rt::Value(any.holder), rt::Value(any.key.str()), rt::Value(was != nullptr),
                                       was ? was->value : rt::Value(), rt::Value(is != nullptr),
                                       is ? is->value : rt::Value()})));
    }
    std::unordered_map<const rt::Object*, const Snapshot::Entry*> earlier;
    for (const Snapshot::Entry& e : before.entries) earlier.emplace(e.entry.get(), &e);
    auto entryRows = rt::make<rt::Array>();
    for (const Snapshot::Entry& e : after.entries) {
        const auto found = earlier.find(e.entry.get());
        // An entry found only in the later snapshot gets no row, since its sprite is reported as
        // added.
        if (found == earlier.end() || same(found->second->value, e.value)) continue;
        const rt::Value was = found->second->value;
        // Two sprites may share one entry; dropping it here keeps a second row from being made for
        // it.
        earlier.erase(found);
        entryRows->push(rt::Value(row({rt::Value(e.entry), was, e.value})));
    }
    // Order counts too: the same sections in another order are a change.
    const auto sameSections = [&] {
        if (before.sectionList != after.sectionList || before.sections.size() != after.sections.size()) return false;
        for (size_t i = 0; i < before.sections.size(); ++i)
            if (before.sections[i].rawObject() != after.sections[i].rawObject()) return false;
        return true;
    };
    const bool sectionsChanged = after.sectionList && !sameSections();
    const rt::Ref<rt::Array> removed = missingFrom(before.sprites, after.sprites);
    const rt::Ref<rt::Array> added = missingFrom(after.sprites, before.sprites);
    if (!sectionsChanged && fieldRows->length() == 0 && entryRows->length() == 0 && removed->length() == 0 &&
        added->length() == 0)
        return nullptr;
    auto data = rt::make<rt::Record>();
    // Set only when the section list changed; restore takes its absence to mean the list stays as
    // it is. The row holds the live list, then its earlier and later contents.
    if (sectionsChanged)
        data->set("sections", rt::Value(row({rt::Value(after.sectionList), rt::Value(rt::make<rt::Array>(before.sections)),
                                             rt::Value(rt::make<rt::Array>(after.sections))})));
    data->set("fields", rt::Value(fieldRows));
    data->set("entries", rt::Value(entryRows));
    data->set("removed", rt::Value(removed));
    data->set("added", rt::Value(added));
    return data;
}

// False also when the removed sprites no longer exist, not just when the step removed none.
bool removesSprites(const rt::Value& changes) {
    const rt::Record* data = changes.asRecord();
    return data && !spritesOf(*data, "removed").empty();
}

// With `after` false the state before the edit comes back, with true the state after it. Data of
// the wrong shape is skipped row by row, and the result tells the caller what was written.
Written restore(const rt::Value& changes, bool after) {
    Written written;
    const rt::Record* data = changes.asRecord();
    if (!data) return written;
    if (const rt::Array* sections = data->get("sections").asArray()) {
        rt::Array* list = sections->get(0).asArray();
        const rt::Array* side = sections->get(after ? 2 : 1).asArray();
        if (list && side && list != side) {
            // Replaces the contents and keeps the list object, so whatever refers to the list sees
            // the restored sections.
            list->items = side->items;
            written.fields = true;
        }
    }
    // Walks a copy of the rows, so nothing a write sets off can disturb the loop.
    if (const rt::Array* rows = data->get("fields").asArray())
        for (const rt::Value& v : std::vector<rt::Value>(rows->items)) {
            const rt::Array* r = v.asArray();
            rt::Record* holder = r && r->length() >= 6 ? r->get(0).asRecord() : nullptr;
            if (!holder || !r->get(1).isString()) continue;
            const rt::Name key(r->get(1).toString());
            // Copied again on the way out, so later edits to the chart do not reach into the step
            // and it can be applied repeatedly. A field the chosen side lacked is removed rather
            // than set to null.
            if (r->get(after ? 4 : 2).toBool()) holder->set(key, copyOf(r->get(after ? 5 : 3)));
            else holder->remove(key);
            written.fields = true;
        }
    if (const rt::Array* rows = data->get("entries").asArray())
        for (const rt::Value& v : std::vector<rt::Value>(rows->items)) {
            const rt::Array* r = v.asArray();
            rt::Array* entry = r && r->length() >= 3 ? r->get(0).asArray() : nullptr;
            // Kept in a variable because `value` below points into it. The entry object itself
            // stays and only its items change, so a sprite's songData remains the same list.
            const rt::Value side = entry ? copyOf(r->get(after ? 2 : 1)) : rt::Value();
            const rt::Array* value = side.asArray();
            if (!value) continue;
            entry->items = value->items;
            written.entries.emplace_back(entry);
        }
    // The roles swap with the direction: for a step that deleted a note, going back lists its
    // sprite in putBack, and going forward lists it in takenOut.
    written.putBack = spritesOf(*data, after ? "added" : "removed");
    written.takenOut = spritesOf(*data, after ? "removed" : "added");
    return written;
}

}  // namespace chartfields
