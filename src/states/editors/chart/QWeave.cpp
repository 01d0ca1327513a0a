/*
 * Converts between the editor's chart record and a Q-Weave pair of chart and metadata. Export
 * walks the sections while adding up their time, flattens notes and events into lists sorted by
 * time, and turns tempo and side changes into time changes and FocusCamera events. Import goes the
 * other way: it lays out four-beat sections from the tempo changes, takes their sides from the
 * camera events, and fills one copy of that grid per difficulty, with the remaining events in a
 * record of their own. Input that import cannot do without raises an error instead of giving a
 * partial result.
 */
#include "states/editors/chart/QWeave.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backend/Difficulty.h"
#include "backend/Paths.h"
#include "runtime/Array.h"
#include "runtime/BoundedSort.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "states/MainMenuState.h"
#include "states/PlayState.h"

std::string QWeave::chartVersion = "2.0.0";
std::string QWeave::metadataVersion = "2.2.3";

namespace {

// More sections than any song has: a conversion that would lay out more stops with an error
// instead of filling the memory (a tempo near zero, a time near infinity).
constexpr size_t kMaxSections = 100000;

// The chart record's stage ids and their Q-Weave names.
constexpr std::pair<const char*, const char*> kStages[] = {
    {"stage", "mainStage"}, {"spooky", "spookyMansion"}, {"harbor", "harborTrain"},
    {"limo", "limoRide"},   {"mall", "mallXmas"},        {"tank", "gunnerBattlefield"},
};

// An id that is not in the table, or a value that is no text, passes through unchanged. The table
// is read in both directions, so an id may stand only once in each column.
rt::Value stageToQWeave(const rt::Value& stage) {
    if (!stage.isString()) return stage;
    const std::string id = stage.toString();
    for (const auto& [ours, theirs] : kStages)
        if (id == ours) return theirs;
    return stage;
}

rt::Value stageFromQWeave(const rt::Value& stage) {
    if (!stage.isString()) return stage;
    const std::string id = stage.toString();
    for (const auto& [ours, theirs] : kStages)
        if (id == theirs) return ours;
    return stage;
}

// A member of a parsed object (a record) or of a string-keyed map; null otherwise.
rt::Value member(const rt::Value& v, const char* name) {
    if (const rt::Record* record = v.asRecord()) return record->get(name);
    if (const rt::StringMap* map = v.asStringMap()) return map->get(name);
    return {};
}

// Tells a field that is present but null from one that is absent, which member() cannot do.
bool hasMember(const rt::Value& v, const char* name) {
    if (const rt::Record* record = v.asRecord()) return record->has(name);
    if (const rt::StringMap* map = v.asStringMap()) return map->exists(name);
    return false;
}

// A value the conversion cannot go on without.
rt::Value required(const rt::Value& v, const char* what) {
    if (v.isNull()) throw rt::Error(rt::Value(std::string("Null Object Reference: ") + what));
    return v;
}

// The list itself, which the caller's value keeps alive.
rt::Array& requiredArray(const rt::Value& v, const char* what) {
    // The reference points into `v`, so a caller has to hold the value in a variable for as long
    // as it uses the list.
    rt::Array* list = required(v, what).asArray();
    if (!list) throw rt::Error(rt::Value(std::string(what) + " is not a list"));
    return *list;
}

std::string text(const rt::Value& v) { return v.isNull() ? std::string() : v.toString(); }

// Sorts a new list and leaves the caller's order alone; the entries themselves are shared. A null
// list gives an empty one.
rt::Ref<rt::Array> sortedCopy(const rt::Array* list) {
    auto copy = rt::make<rt::Array>();
    if (!list) return copy;
    copy->items = list->items;
    rt::boundedSort(copy->items, [](const rt::Value& a, const rt::Value& b) { return QWeave::sortByTime(a, b) < 0; });
    return copy;
}

// An entry's time; a time that is no number counts as 0, so that sorting stays well-ordered.
double timeOf(const rt::Value& entry) {
    const double t = member(entry, "t").toFloat();
    return std::isnan(t) ? 0 : t;
}

rt::Ref<rt::Record> record(std::initializer_list<std::pair<rt::Name, rt::Value>> fields) {
    return rt::make<rt::Record>(fields);
}

std::string generatedBy(const char* tool) {
    return "Vorpa Engine v" + MainMenuState::vorpaEngineVersion + " - Chart Editor Q-Weave " + tool;
}

// The tempo in force at `time`: the last change not after it.
struct TempoMap {
    double initial = 0;
    std::vector<std::pair<double, double>> changes;  // (time, bpm), ascending

    // A change exactly at `time` already counts. With 120 at first and a change to 150 at 8000,
    // 7999 gives 120 and 8000 gives 150. Of several changes at one time the last in the list wins.
    double at(double time) const {
        double tempo = initial;
        for (const auto& [t, bpm] : changes) {
            if (t > time) break;
            tempo = bpm;
        }
        return tempo;
    }
};

// Four beats at `tempo`, in milliseconds; raises when the layout could not advance.
double sectionLength(double tempo) {
    // A tempo of 120 gives 240 / 120 * 1000 = 2000 ms.
    const double length = 4 * 60 / tempo * 1000;
    // Written as a negated comparison so that NaN is caught along with zero and negative lengths;
    // a tempo of 0 gives infinity and fails the second test. Without this the layout loops would
    // never reach their end.
    if (!(length > 0) || !std::isfinite(length))
        throw rt::Error(rt::Value("Invalid tempo in the song's time changes: " + rt::Value(tempo).toString()));
    return length;
}

void checkSectionCount(size_t count) {
    // Callers check after adding a section, so exactly kMaxSections still pass and one more
    // raises.
    if (count > kMaxSections) throw rt::Error(rt::Value("The song is too long to convert."));
}

// Decides which events become section sides. The value must be the number 0 or 1, or a record with
// a `char`; a FocusCamera with the number 2 stays an ordinary event, and one without a value
// raises.
bool isCameraEvent(const rt::Value& event) {
    if (text(member(event, "e")) != "FocusCamera") return false;
    const rt::Value value = required(member(event, "v"), "FocusCamera value");
    if (value.isNumber()) return value.toFloat() == 0 || value.toFloat() == 1;
    return value.asRecord() && !member(value, "char").isNull();
}

// The two value texts of an imported event: the first two members of an object or elements of
// a list, a text as it is, anything else in its text form; missing ones are empty.
std::pair<std::string, std::string> eventValues(const rt::Value& value) {
    // Goes by the order of the fields and not by their names, so {value1, value2} as written by
    // the exporter comes back in the same order.
    if (const rt::Record* object = value.asRecord()) {
        const auto& fields = object->fields();
        return {fields.size() > 0 ? text(fields[0].second) : "", fields.size() > 1 ? text(fields[1].second) : ""};
    }
    if (const rt::Array* list = value.asArray()) return {text(list->get(0)), text(list->get(1))};
    return {text(value), ""};
}

}  // namespace

// The one ordering for notes, events and time changes. Entries with the same time compare as
// equal, and a missing or unreadable time goes through timeOf like the rest.
int32_t QWeave::sortByTime(const rt::Value& a, const rt::Value& b) {
    const double ta = timeOf(a), tb = timeOf(b);
    if (ta < tb) return -1;
    if (ta > tb) return 1;
    return 0;
}

// Builds a new record and a new note list on every call, so that no two sections share their
// notes.
rt::Value QWeave::emptySection() {
    return record({{"sectionNotes", rt::make<rt::Array>()}, {"sectionBeats", 4}, {"mustHitSection", true}});
}

// Needs the sections in playing order, because a section's start is only known as the sum of the
// lengths before it. Returns a record with `chart` and `metadata`.
rt::Value QWeave::exportChart(const rt::Value& chart, const std::optional<std::string>& difficulty) {
    auto events = rt::make<rt::Array>();
    if (const rt::Array* songEvents = member(chart, "events").asArray()) {
        for (const rt::Value& entry : songEvents->items) {
            const rt::Array* pair = entry.asArray();
            // An entry is [time, [[name, value 1, value 2], ...]]. Each inner event is written on
            // its own with the entry's time, so one entry with two events gives two at the same
            // `t`. Anything of another shape is skipped.
            const rt::Array* list = pair ? pair->get(1).asArray() : nullptr;
            if (!list) continue;
            for (const rt::Value& sub : list->items) {
                const rt::Array* event = sub.asArray();
                if (!event) continue;
                events->push(record({{"t", pair->get(0)},
                                     {"e", text(event->get(0))},
                                     {"v", record({{"value1", event->get(1)}, {"value2", event->get(2)}})}}));
            }
        }
    }

    double tempo = member(chart, "bpm").toFloat();
    auto timeChanges = rt::make<rt::Array>();
    // The list always opens with the song's tempo at 0, which the importer takes as its initial
    // tempo.
    timeChanges->push(record({{"t", 0}, {"bpm", tempo}}));
    auto notes = rt::make<rt::Array>();
    double time = 0;
    // The camera counts as facing the opponent at the start, so a first section with
    // mustHitSection writes a FocusCamera at 0 and one without it writes nothing.
    bool playerSide = false;
    if (const rt::Array* sections = member(chart, "notes").asArray()) {
        for (const rt::Value& section : sections->items) {
            // The tempo carries over from section to section: 120 gives a beat of 500 ms. It is
            // worked out again below when this section changes the tempo, so that the section's
            // own length uses the new one.
            double beat = 60 / tempo * 1000;
            if (const rt::Array* sectionNotes = member(section, "sectionNotes").asArray()) {
                for (const rt::Value& item : sectionNotes->items) {
                    const rt::Array* note = item.asArray();
                    if (!note) continue;
                    auto entry = record({{"d", note->get(1)}, {"t", note->get(0)}});
                    // A length of zero and an empty type are left out; the importer reads a
                    // missing length as 0 and adds no type.
                    if (note->get(2).toFloat() > 0) entry->set("l", note->get(2));
                    if (!text(note->get(3)).empty()) entry->set("k", text(note->get(3)));
                    notes->push(entry);
                }
            }
            if (member(section, "changeBPM").toBool()) {
                tempo = member(section, "bpm").toFloat();
                // `time` is still the start of this section here, as it is for the camera event
                // below; it must not be advanced before both are written.
                timeChanges->push(record({{"t", time}, {"bpm", tempo}}));
                beat = 60 / tempo * 1000;
            }
            const bool mustHit = member(section, "mustHitSection").toBool();
            // Only a change of side is written, with `char` 0 for the player and 1 for the
            // opponent.
            if (mustHit != playerSide) {
                events->push(record({{"t", time}, {"e", "FocusCamera"}, {"v", record({{"char", mustHit ? 0 : 1}})}}));
                playerSide = mustHit;
            }
            // The length is rounded to whole steps, four to a beat: 3.9 beats are 15.6 steps and
            // count as 16, which at 120 is 16 * 0.25 * 500 = 2000 ms.
            const double steps = std::floor(member(section, "sectionBeats").toFloat() * 4 + 0.5);
            time += steps * 0.25 * beat;
        }
    }
    auto byTime = [](const rt::Value& a, const rt::Value& b) { return sortByTime(a, b) < 0; };
    // Camera events were added after all of the song's own events, and notes need not be in order
    // within a section, so both lists are sorted only once they are complete.
    rt::boundedSort(events->items, byTime);
    rt::boundedSort(notes->items, byTime);

    const rt::Record* song = chart.asRecord();
    // The first key that is present decides, even when its value is null, which is then passed on
    // as null. "Unknown" stands only when none of the keys exists.
    auto credit = [&](std::initializer_list<const char*> keys) -> rt::Value {
        for (const char* key : keys)
            if (song && song->has(key)) {
                const rt::Value v = song->get(key);
                return v.isNull() ? v : rt::Value(v.toString());
            }
        return "Unknown";
    };

    auto scrollSpeed = rt::make<rt::StringMap>();
    auto notesByDifficulty = rt::make<rt::StringMap>();
    std::vector<std::string> ids;
    // A given difficulty yields one id; otherwise every name in the current list gets one, and
    // without a list the two maps stay empty.
    if (difficulty) {
        ids.push_back(Paths::formatToSongPath(*difficulty));
    } else if (Difficulty::list) {
        const std::vector<rt::Value> names = Difficulty::list->items;
        for (const rt::Value& name : names) ids.push_back(Paths::formatToSongPath(text(name)));
    }
    for (const std::string& id : ids) {
        scrollSpeed->set(id, member(chart, "speed"));
        // All ids refer to the same note list, not to copies, so a change made through one
        // difficulty shows in the others.
        notesByDifficulty->set(id, notes);
    }

    auto qweaveChart = record({{"events", events},
                               {"notes", notesByDifficulty},
                               {"scrollSpeed", scrollSpeed},
                               {"generatedBy", generatedBy("Exporter")},
                               {"version", chartVersion}});
    const rt::Value girlfriend = member(chart, "gfVersion");
    auto characters = record({{"player", member(chart, "player1")},
                              {"opponent", member(chart, "player2")},
                              {"girlfriend", girlfriend.isNull() ? rt::Value("") : girlfriend}});
    auto playData = record({{"stage", stageToQWeave(member(chart, "stage"))},
                            {"noteStyle", PlayState::get_isPixelStage() ? "pixel" : "grooba"},
                            {"difficulties", rt::Value()},
                            {"characters", characters}});
    auto metadata = record({{"timeFormat", "ms"},
                            {"artist", credit({"artist", "composer"})},
                            {"charter", credit({"charter"})},
                            {"playData", playData},
                            {"songName", member(chart, "song")},
                            {"timeChanges", timeChanges},
                            {"generatedBy", generatedBy("Exporter")},
                            {"version", metadataVersion}});
    return record({{"chart", qweaveChart}, {"metadata", metadata}});
}

// Raises when playData, its difficulties or characters, the time changes or the chart's events are
// missing, or when there is no time change at all. Tempos and note times have to be gathered
// first, since the section grid is laid out from both.
rt::Value QWeave::convertToVorpa(const rt::Value& chart, const rt::Value& metadata) {
    const rt::Value playData = required(member(metadata, "playData"), "playData");
    const rt::Value difficultyList = member(playData, "difficulties");
    const rt::Array& difficulties = requiredArray(difficultyList, "playData.difficulties");
    const rt::Value characters = required(member(playData, "characters"), "playData.characters");
    const rt::Value timeChanges = member(metadata, "timeChanges");
    rt::Ref<rt::Array> changes = sortedCopy(&requiredArray(timeChanges, "timeChanges"));
    if (changes->items.empty()) throw rt::Error(rt::Value("Null Object Reference: timeChanges[0]"));

    TempoMap tempos;
    // The earliest change gives the initial tempo whatever its own time is, so the loop below
    // starts with the second.
    tempos.initial = member(changes->items.front(), "bpm").toFloat();
    for (size_t i = 1; i < changes->items.size(); ++i)
        tempos.changes.emplace_back(timeOf(changes->items[i]), member(changes->items[i], "bpm").toFloat());

    // Kept apart from the value, so that a song gets a `stage` field only when the metadata has
    // one.
    const bool hasStage = hasMember(playData, "stage");
    const rt::Value stage = stageFromQWeave(member(playData, "stage"));

    // The notes of each difficulty, by time, and the latest note of the song.
    std::vector<std::pair<std::string, rt::Ref<rt::Array>>> notesOf;
    double latest = 0;
    bool anyNote = false;
    for (const rt::Value& name : difficulties.items) {
        const std::string id = text(name);
        // A difficulty without notes in the chart gets an empty list and still yields a song.
        rt::Ref<rt::Array> notes = sortedCopy(member(member(chart, "notes"), id.c_str()).asArray());
        if (!notes->items.empty()) {
            anyNote = true;
            // The list is sorted, so its last note is its latest. The maximum runs over every
            // difficulty because they all use one grid.
            latest = std::max(latest, timeOf(notes->items.back()));
        }
        notesOf.emplace_back(id, notes);
    }

    const rt::Value chartEvents = required(member(chart, "events"), "events");
    // Events that are present but not a list count as none.
    rt::Ref<rt::Array> events = sortedCopy(chartEvents.asArray());
    std::vector<rt::Value> cameraEvents;
    std::vector<rt::Value> otherEvents;
    for (const rt::Value& event : events->items) (isCameraEvent(event) ? cameraEvents : otherEvents).push_back(event);

    // The side the camera faces in each four-beat section up to the last camera event.
    std::vector<bool> sides;
    if (!cameraEvents.empty()) {
        const double last = timeOf(cameraEvents.back());
        bool playerSide = false;
        size_t next = 0;
        for (double start = 0; start < last;) {
            // This walk has to advance exactly as the grid below does, from 0 by the length at
            // each section's starting tempo, because sides[i] is used for grid[i].
            const double tempo = tempos.at(start);
            // The extra millisecond lets an event just past a start count for that section: with a
            // start of 2000, an event at 2000.4 counts now and one at 2001.5 at the next section.
            // When several are due, the last one wins.
            while (next < cameraEvents.size() && timeOf(cameraEvents[next]) <= start + 1) {
                const rt::Value value = member(cameraEvents[next++], "v");
                // The side is either the bare value or the record's `char`; "0" is the player,
                // anything else the opponent.
                const rt::Value side = value.asRecord() ? member(value, "char") : value;
                playerSide = text(side) == "0";
            }
            sides.push_back(playerSide);
            checkSectionCount(sides.size());
            start += sectionLength(tempo);
        }
    }
    // Leaves at least one side, since the grid calls sides.back() for sections past the last known
    // one.
    if (sides.empty()) sides.push_back(false);

    // The section grid from time 0 to the latest note. A song whose notes all lie at time 0
    // still gets one section, so that those notes are kept.
    std::vector<double> starts;
    std::vector<rt::Value> grid;
    if (latest > 0 || anyNote) {
        double previous = tempos.initial;
        double start = 0;
        while (true) {
            // The tempo is read only at a section's start, so a change in the middle of a section
            // takes effect from the next one.
            const double tempo = tempos.at(start);
            starts.push_back(start);
            auto section = emptySection();
            const size_t index = grid.size();
            rt::setField(section, "mustHitSection", static_cast<bool>(index < sides.size() ? sides[index] : sides.back()));
            // A tempo is stored only where it differs from the section before, and for the first
            // section from the initial tempo, which the song carries as `bpm`.
            if (tempo != previous) {
                rt::setField(section, "changeBPM", true);
                rt::setField(section, "bpm", tempo);
            }
            previous = tempo;
            grid.push_back(section);
            checkSectionCount(grid.size());
            start += sectionLength(tempo);
            // Stops once the next start reaches the latest note. With sections of 2000 ms and a
            // latest note at 4000 there are two sections, and that note goes into the second; at
            // 4001 there would be three.
            if (!(latest > start)) break;
        }
    }

    auto charts = rt::make<rt::StringMap>();
    for (const auto& [id, notes] : notesOf) {
        rt::Value speed = member(member(chart, "scrollSpeed"), id.c_str());
        // The "default" speed is used only when the difficulty has no entry of its own, not when
        // its entry is null.
        if (!hasMember(member(chart, "scrollSpeed"), id.c_str())) speed = member(member(chart, "scrollSpeed"), "default");

        auto sections = rt::make<rt::Array>();
        // Each difficulty needs its own sections because its notes are added to them below;
        // pushing the grid's records would mix the notes of all difficulties.
        for (const rt::Value& source : grid) {
            auto copy = emptySection();
            rt::setField(copy, "mustHitSection", member(source, "mustHitSection"));
            if (hasMember(source, "changeBPM")) {
                rt::setField(copy, "changeBPM", member(source, "changeBPM"));
                rt::setField(copy, "bpm", member(source, "bpm"));
            }
            sections->push(copy);
        }
        // Only moves forward, which relies on the notes being sorted. A note exactly on a start
        // belongs to the section that begins there, and one before 0 stays in the first.
        size_t at = 0;
        for (const rt::Value& note : notes->items) {
            if (grid.empty()) break;
            const double t = timeOf(note);
            while (at + 1 < starts.size() && t >= starts[at + 1]) ++at;
            const rt::Value length = member(note, "l");
            auto entry = rt::make<rt::Array>(std::initializer_list<rt::Value>{
                member(note, "t"), member(note, "d"), length.isNull() ? rt::Value(0) : length});
            const std::string type = text(member(note, "k"));
            // The type is a fourth element that plain notes do not have.
            if (!type.empty() && type != "normal") entry->push(type);
            rt::getField(sections->get(static_cast<int32_t>(at)), "sectionNotes").asArray()->push(entry);
        }

        auto song = record({{"song", member(metadata, "songName")},
                            {"bpm", tempos.initial},
                            {"speed", speed.toFloat()},
                            {"offset", 0},
                            {"needsVoices", true}});
        if (hasStage) song->set("stage", stage);
        song->set("player1", member(characters, "player"));
        song->set("player2", member(characters, "opponent"));
        song->set("gfVersion", member(characters, "girlfriend"));
        song->set("notes", sections);
        // The song's own list stays empty, because the events are returned once for all
        // difficulties in a separate record.
        song->set("events", rt::make<rt::Array>());
        song->set("format", "vorpa_v1_convert");
        song->set("artist", member(metadata, "artist"));
        song->set("charter", member(metadata, "charter"));
        song->set("generatedBy", generatedBy("Importer"));
        charts->set(id, song);
    }

    // A chart without events still gives an events record, with an empty list.
    auto entries = rt::make<rt::Array>();
    // Camera events are left out, as they went into the section sides. Every event becomes an
    // entry [time, [[name, value 1, value 2]]] of its own, even when two share a time.
    for (const rt::Value& event : otherEvents) {
        const auto [value1, value2] = eventValues(member(event, "v"));
        auto triple = rt::make<rt::Array>(std::initializer_list<rt::Value>{text(member(event, "e")), value1, value2});
        entries->push(rt::make<rt::Array>(std::initializer_list<rt::Value>{
            member(event, "t"), rt::make<rt::Array>(std::initializer_list<rt::Value>{triple})}));
    }
    const rt::Value eventsFile = record({{"events", entries}, {"format", "vorpa_v1_convert"}});
    return record({{"difficulties", charts}, {"events", eventsFile}});
}

RT_REFLECT(QWeave, "states.editors.content.QWeave", rt::Object) {
    r.staticField("chartVersion", &QWeave::chartVersion);
    r.staticField("metadataVersion", &QWeave::metadataVersion);
    // Registered as "export", which C++ reserves as a keyword and so cannot name the method
    // itself. The null default stands for no difficulty given, which exports all of them.
    r.staticMethod("export", &QWeave::exportChart, {rt::Value()});
    r.staticMethod("convertToVorpa", &QWeave::convertToVorpa);
    r.staticMethod("emptySection", &QWeave::emptySection);
    r.staticMethod("sortByTime", &QWeave::sortByTime);
}
