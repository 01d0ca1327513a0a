/*
 * Finds, parses and upgrades song charts, and makes one the chart being played. Loading runs from
 * loadFromJson through getChart to parseJSON, which calls convert for older formats; the steps
 * work on the parsed record in place instead of building a new one. The path looked up is passed
 * on through a static that getChart writes and loadFromJson reads right after it. The audio check
 * stands apart and takes a chart that is already parsed.
 */
#include "backend/Song.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Language.h"
#include "backend/Paths.h"
#include "backend/StageData.h"
#include "objects/Note.h"
#include "platform/assets/Assets.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "states/PlayState.h"

std::optional<std::string> Song::_lastPath;
std::optional<std::string> Song::chartPath;
std::optional<std::string> Song::loadedChartFile;
std::optional<std::string> Song::loadedSongName;

namespace {

const std::string kCurrentFormat = "vorpa_v1";

// Holds no "notes" or "events": the empty list of sections is added by parseJSON, which a chart
// made here has not been through.
rt::Ref<rt::Record> newChart() {
    return rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"bpm", 0},
        {"needsVoices", true},
        {"disableNoteRGB", false},
        {"speed", 1},
        {"player1", "bf"},
        {"player2", "dad"},
        {"gfVersion", "gf"},
        {"format", kCurrentFormat},
    });
}

// The built-in note types by the number older charts store in place of the name, read once per
// chart and shared by its notes.
class NoteTypeNames {
public:
    // Copies the list, so the numbers keep their meaning for the whole conversion. The list must
    // have at least one entry, as a null type takes the first.
    NoteTypeNames() : names_(Note::defaultNoteTypes->items) {}
    // Null (none given) is the normal note; a number outside the list, or no number, no type.
    rt::Value of(const rt::Value& type) const {
        if (type.isNull()) return names_[0];
        if (!type.isNumber()) return {};
        // The range is tested as a double because casting an out-of-range double to size_t is
        // undefined. The negated form also turns NaN away. A stored 2.7 selects entry 2.
        const double index = std::trunc(type.toFloat());
        if (!(index >= 0 && index < static_cast<double>(names_.size()))) return {};
        return names_[static_cast<size_t>(index)];
    }

private:
    std::vector<rt::Value> names_;
};

// Older charts kept events among a section's notes, in entries whose lane is negative.
void moveEventsOutOfNotes(rt::Record& chart, const rt::Array& sections) {
    auto events = rt::make<rt::Array>();
    // Set before the search, so the chart has an events list even when no event is found.
    chart.set("events", events);
    for (const rt::Value& section : sections.items) {
        const rt::Record* record = section.asRecord();
        rt::Array* notes = record ? record->get("sectionNotes").asArray() : nullptr;
        if (!notes) continue;
        // There is no increment in the loop head: erasing moves the next entry to position i, and
        // stepping on would skip it.
        for (size_t i = 0; i < notes->items.size();) {
            const rt::Array* note = notes->items[i].asArray();
            const rt::Value lane = note ? note->get(1) : rt::Value();
            if (!(lane.isNumber() && lane.toFloat() < 0)) {
                ++i;
                continue;
            }
            // An entry [1200, -1, name, a, b] becomes the event [1200, [[name, a, b]]]. Two events
            // at the same time stay two entries and are not merged.
            auto triple = rt::make<rt::Array>(std::initializer_list<rt::Value>{note->get(2), note->get(3), note->get(4)});
            events->push(rt::make<rt::Array>(std::initializer_list<rt::Value>{
                note->get(0), rt::make<rt::Array>(std::initializer_list<rt::Value>{triple})}));
            // Erased last, because the list may hold the final reference to the entry that note
            // points to.
            notes->items.erase(notes->items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Lanes 0 to 3 belonged to the section's owner; now they are always the player's.
void convertNote(rt::Array& note, bool mustHitSection, const NoteTypeNames& types) {
    // The result has the player at 0 to 3 and the opponent at 4 to 7. In a section that is not
    // must-hit, lane 1 belongs to the opponent and becomes 1 + 4 = 5, while lane 5 becomes 1; in a
    // must-hit section lanes 0 to 7 keep their numbers. A lane that is no number ends as 4 in a
    // must-hit section and as 0 otherwise.
    const rt::Value lane = note.get(1);
    const double value = lane.isNumber() ? lane.toFloat() : 0;
    const bool playerNote = lane.isNumber() && value < 4 ? mustHitSection : !mustHitSection;
    const double converted = std::fmod(value, 4) + (playerNote ? 0 : 4);
    // Keeps the number's kind: a lane read as a float is written back as a float.
    note.set(1, lane.isFloat() ? rt::Value(converted) : rt::Value(static_cast<int32_t>(converted)));
    // Text is taken to be a type name already and is kept.
    if (!note.get(3).isString()) note.set(3, types.of(note.get(3)));
}

void convertSection(rt::Record& section, const NoteTypeNames& types) {
    const rt::Value beats = section.get("sectionBeats");
    // Covers a missing, non-numeric or NaN length. The step length is dropped along with it, so
    // that it cannot disagree with the 4 beats set here.
    if (!beats.isNumber() || std::isnan(beats.toFloat())) {
        section.set("sectionBeats", 4);
        section.remove("lengthInSteps");
    }
    rt::Array* notes = section.get("sectionNotes").asArray();
    if (!notes) return;
    // A section without this key counts as not must-hit.
    const bool mustHitSection = section.get("mustHitSection") == rt::Value(true);
    for (const rt::Value& entry : notes->items)
        if (rt::Array* note = entry.asArray()) convertNote(*note, mustHitSection, types);
}

}  // namespace

rt::Value Song::getChart(const std::string& file, const std::optional<std::string>& folder) {
    const std::string path = "data/" + Paths::formatToSongPath(folder.value_or(file)) + "/" +
                             Paths::formatToSongPath(file) + ".json";
    // Recorded before the file is looked for, so that loadFromJson can name the path in its error
    // when nothing is there.
    _lastPath = Paths::getPath(path, "TEXT", std::nullopt, true);
    std::optional<std::string> text;
    // A file on disk wins over the built-in asset of the same path. If the file exists but gives
    // no text, the asset is not tried and the result is null.
    if (GameFiles::exists(*_lastPath)) {
        text = GameFiles::readText(*_lastPath);
    } else if (const rt::Value stored = platform::Assets::getText(*_lastPath); stored.isString()) {
        text = stored.toString();
    }
    if (!text) return {};
    return parseJSON(*text, file);
}

std::optional<std::string> Song::missingAudio(const rt::Value& chart) {
    const rt::Record* record = chart.asRecord();
    const rt::Value name = record ? record->get("song") : rt::Value();
    // A chart without a name is looked up under an empty folder name instead of raising.
    const std::string song = name.isNull() ? std::string() : name.toString();
    // Where the play state reads it from, as it reads it (a sound the game reads goes on being
    // read as it plays, not decoded whole here).
    const std::string key = Paths::formatToSongPath(song) + "/Inst";
    const std::string file = Language::getFileTranslation(key) + "." + Paths::SOUND_EXT;
    const std::string shown = "songs/" + key + "." + Paths::SOUND_EXT;
    // Existence is tested before decoding so that the two failures get different messages. Both
    // show the untranslated path, though the file looked for here may be a translated one.
    if (!GameFiles::exists(Paths::getPath(file, "SOUND", std::string("songs"), true)))
        return "The song's audio was not found: " + shown + "\nThe chart's Song Name (\"" + song +
               "\") names its audio folder.";
    if (!Paths::returnSound(key, std::string("songs"), true, false))
        return "The song's audio is no sound the game can play: " + shown +
               "\nThe file is there but could not be decoded.";
    return std::nullopt;
}

rt::Value Song::loadFromJson(const std::string& file, const std::optional<std::string>& folder) {
    const std::string songFolder = folder.value_or(file);
    // Both failures, a null chart and an error raised in parsing, leave here before the
    // assignments below, so the previous song stays loaded. The exception is _lastPath, which
    // getChart has already changed.
    rt::Value chart = getChart(file, songFolder);
    // The menus and scripts go on to play what this returns: no chart is an error here.
    if (chart.isNull()) throw rt::Error(rt::Value(Paths::missingAssetError("TEXT", _lastPath.value_or(""))));
    PlayState::SONG = chart;
    // Must be set before loadDirectory runs, which falls back on this name to choose a stage when
    // the chart gives none.
    loadedSongName = songFolder;
    loadedChartFile = _lastPath;
    chartPath = _lastPath;
    // Changes chartPath alone; loadedChartFile keeps its "/". The optional holds a value here
    // because getChart has set _lastPath.
    std::replace(chartPath->begin(), chartPath->end(), '/', '\\');
    StageData::loadDirectory(PlayState::SONG);
    return PlayState::SONG;
}

rt::Value Song::parseJSON(const std::string& text, const std::optional<std::string>& name,
                          const std::optional<std::string>& target) {
    rt::Value chart = rt::Json::parse(text);
    // The oldest form kept the whole chart under "song", which now holds the song's name.
    if (const rt::Record* outer = chart.asRecord(); outer && outer->get("song").asRecord()) chart = outer->get("song");
    // Taken after the unwrapping above, so that it refers to the inner chart and not to the outer
    // object.
    rt::Record* record = chart.asRecord();
    if (!record) throw rt::Error(rt::Value("A chart must be a JSON object: " + name.value_or("null")));
    // A chart without sections plays as an empty song rather than failing in its readers.
    if (!record->get("notes").asArray()) record->set("notes", rt::make<rt::Array>());

    const std::string format = target.value_or(kCurrentFormat);
    // Leaves before the format is looked at, so a chart without a "format" key does not get
    // "unknown" written into it.
    if (format.empty()) return chart;
    rt::Value given = record->get("format");
    if (given.isNull()) {
        given = "unknown";
        record->set("format", given);
    }
    const std::string fmt = given.toString();
    // The prefix test also accepts "vorpa_v1_convert", the mark set below. This matters for a
    // converted chart that is saved and read again: a second pass would swap sides in sections
    // that are not must-hit, turning lane 1 into 5 and then back into 1.
    if (format == kCurrentFormat && !fmt.starts_with(kCurrentFormat)) {
        GameLog::trace("converting chart " + name.value_or("null") + " with format " + fmt + " to vorpa_v1 format...");
        record->set("format", "vorpa_v1_convert");
        convert(chart);
    }
    return chart;
}

void Song::convert(const rt::Value& chart) {
    rt::Record* record = chart.asRecord();
    if (!record) return;
    // With neither key present, gfVersion is set to null.
    if (record->get("gfVersion").isNull()) {
        record->set("gfVersion", record->get("player3"));
        record->remove("player3");
    }
    const rt::Array* sections = record->get("notes").asArray();
    // Events must leave the notes before lanes are converted. An event at lane -1 in a section
    // that is not must-hit would otherwise come out as -1 + 4 = 3, a lane of the player. A chart
    // that already has an events value is not searched.
    if (record->get("events").isNull()) {
        if (sections) moveEventsOutOfNotes(*record, *sections);
        else record->set("events", rt::make<rt::Array>());
    }
    if (!sections) return;
    const NoteTypeNames types;
    for (const rt::Value& section : sections->items)
        if (rt::Record* fields = section.asRecord()) convertSection(*fields, types);
}

RT_REFLECT(Song, "backend.Song", rt::Object) {
    using Opt = rt::Value;
    // Song cannot be constructed, so creating it by name returns a plain chart record.
    r.construct([](rt::Args) { return newChart(); });
    r.staticField("_lastPath", &Song::_lastPath);
    r.staticField("chartPath", &Song::chartPath);
    r.staticField("loadedSongName", &Song::loadedSongName);
    r.staticMethod("getChart", &Song::getChart, {Opt()});
    r.staticMethod("loadFromJson", &Song::loadFromJson, {Opt()});
    r.staticMethod("parseJSON", &Song::parseJSON, {Opt(), Opt()});
    r.staticMethod("convert", &Song::convert);
}
