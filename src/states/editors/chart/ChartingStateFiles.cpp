// The chart editor's chart files: making a record the current chart, starting an empty one,
// rebuilding the editor around it, writing the grid's notes and events back into it, saving it,
// and writing any editor file behind an overwrite question.
#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "backend/Conductor.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "orb/OrbG.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/FileWrites.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/chart/EventMetaNote.h"
#include "states/editors/chart/MetaNote.h"
#include "states/editors/content/EditorFolders.h"
#include "states/editors/content/FileDialogListeners.h"
#include "states/editors/content/Prompt.h"
#include "states/editors/content/VorpaJsonPrinter.h"
#include "vorpalua/FileSystem.h"

namespace {

// Strips spaces, tabs and line ends from both ends: "  a b.json " becomes "a b.json". Text of
// nothing but blanks gives an empty string, handled first because there is no first character to
// cut from.
std::string trim(const std::string& s) {
    const size_t start = s.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    return s.substr(start, s.find_last_not_of(" \t\r\n") - start + 1);
}

std::string withSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string textOf(const rt::Value& v) { return v.isNull() ? std::string() : v.toString(); }

// Wraps a body as a zero-argument runtime function that returns null. Errors pass through it
// uncaught.
rt::Value callback(const char* name, std::function<void()> body) {
    return rt::Value(rt::makeFunction(name, 0, [body = std::move(body)](std::span<const rt::Value>) {
        body();
        return rt::Value();
    }));
}

// Whether `path` lies in `folder`, once both are written out without "." and ".." segments.
bool inside(const std::string& path, const std::string& folder) {
    // An empty folder means that no dialog path is known, so nothing counts as inside it.
    if (folder.empty()) return false;
    // Normalising works on the text alone and does not need the file to exist. "out/../x.json"
    // becomes "x.json", which is no longer under "out".
    const std::filesystem::path file = std::filesystem::path(withSlashes(path)).lexically_normal();
    const std::filesystem::path base = std::filesystem::path(withSlashes(folder)).lexically_normal();
    // Compares whole path segments, not characters, so "outer/a.json" is not inside "out". A
    // folder written "out/" ends in an empty segment, which the test below accepts as the end of
    // the folder. The file must have a segment left over, so the folder itself does not count as
    // inside.
    auto [end, at] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    return (end == base.end() || end->empty()) && at != file.end();
}

// Turns the throwing check that scripts go through into a yes or no. Errors of other types still
// pass to the caller.
bool scriptsMayWrite(const std::string& path) {
    try {
        FileSystem::checkWritable(path);
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

}  // namespace

// Files picked in a dialog, in forward-slash form. The set is static, so a choice still counts
// when the editor is opened again during the same run.
std::set<std::string> ChartingState::chosenChartFiles;

// A file may be replaced without asking if the user chose it in a dialog, or if it is the one the
// game loaded and `GameFiles` counts it as contained. With no loaded file the comparison is simply
// false. `Song::loadedChartFile` is compared as stored, so it matches only in forward-slash form.
bool ChartingState::mayQuickSave(const std::string& path) {
    const std::string file = withSlashes(path);
    return chosenChartFiles.count(file) || (file == Song::loadedChartFile && GameFiles::isContained(file));
}

// Throws when the write fails, so whatever follows in the caller, such as marking the chart saved
// or continuing a chain, runs only after a successful write. It asks nothing; the caller settles
// beforehand whether the file may be replaced.
void ChartingState::writeEditorFile(const std::string& path, const std::string& text) {
    // A temporary file beside the target, renamed over it: a failed write leaves the old file.
    if (const std::error_code error = rt::FileWrites::replace(path, text, rt::FileWrites::Whose::Game))
        throw rt::Error(rt::Value("Could not write \"" + path + "\": " + error.message()));
}

// Makes the record current and sets the stage folder and tempo from it. Notes, widgets and music
// are not rebuilt here; `prepareReload` does that. The record is already current if a later step
// throws, which is why `replaceChart` restores the old one.
void ChartingState::loadChart(const rt::Value& song) {
    PlayState::SONG = song;
    StageData::loadDirectory(song);
    Conductor::set_bpm(rt::getField(song, "bpm").toFloat());
}

// Copies the chart's fields into the editor's widgets. A widget that does not exist is skipped,
// and a missing text field is shown as empty so that nothing from the previous chart stays in
// view.
void ChartingState::onChartLoaded() {
    const rt::Value song = PlayState::SONG;
    if (!song.isHeap()) return;
    auto field = [&](const char* name) { return rt::getField(song, name); };
    auto setText = [](const rt::Ref<VorpaUIInputText>& widget, const rt::Value& v) {
        if (widget) widget->set_text(textOf(v));
    };
    auto setLabel = [](const rt::Ref<VorpaUIDropDownMenu>& widget, const rt::Value& v) {
        if (widget) widget->set_selectedLabel(textOf(v));
    };
    setText(songNameInputText, field("song"));
    if (allowVocalsCheckBox) allowVocalsCheckBox->set_checked(field("needsVoices").toBool());
    if (bpmStepper) bpmStepper->set_value(field("bpm").toFloat());
    if (scrollSpeedStepper) scrollSpeedStepper->set_value(field("speed").toFloat());
    if (audioOffsetStepper) {
        // A chart without an offset gets 0. The conductor then takes the value from the stepper
        // and not from the chart, so the two agree even if the stepper adjusted it.
        audioOffsetStepper->set_value(rt::hasField(song, "offset") ? field("offset").toFloat() : 0);
        Conductor::offset = audioOffsetStepper->value;
    } else {
        Conductor::offset = field("offset").toFloat();
    }
    setLabel(playerDropDown, field("player1"));
    setLabel(opponentDropDown, field("player2"));
    setLabel(girlfriendDropDown, field("gfVersion"));
    setLabel(stageDropDown, field("stage"));
    StageData::loadDirectory(song);
    setLabel(gameOverCharDropDown, field("gameOverChar"));
    setText(gameOverSndInputText, field("gameOverSound"));
    setText(gameOverLoopInputText, field("gameOverLoop"));
    setText(gameOverRetryInputText, field("gameOverEnd"));
    if (noRGBCheckBox) noRGBCheckBox->set_checked(field("disableNoteRGB").toBool());
    setText(noteTextureInputText, field("arrowSkin"));
    setText(noteSplashesInputText, field("splashSkin"));
}

// Installs a minimal chart with no sections, notes or events. It expects to run inside
// `replaceChart`, which rebuilds the editor around it.
void ChartingState::openNewChart() {
    auto song = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"song", "Test"},
        {"bpm", 150},
        {"speed", 1},
        {"offset", 0},
        {"needsVoices", true},
        {"stage", "stage"},
        {"player1", "bf"},
        {"player2", "dad"},
        {"gfVersion", "gf"},
        {"format", "vorpa_v1"},
        {"notes", rt::make<rt::Array>()},
        {"events", rt::make<rt::Array>()},
    });
    // Both paths are cleared so that Save cannot replace the previous chart's file; it opens the
    // dialog instead.
    Song::chartPath = std::nullopt;
    Song::loadedChartFile.reset();
    loadChart(rt::Value(song));
}

// Rebuilds the editor for the chart in `PlayState::SONG`, which must be set beforehand. Errors are
// not caught here.
void ChartingState::prepareReload() {
    updateJsonData();
    loadMusic();
    reloadNotes();
    onChartLoaded();
    updateHeads(true);
    autoSaveTime = 0;
    // The song position, the music and the section index all return to 0 before `loadSection`, so
    // the section is loaded with the editor at the start of the song.
    Conductor::songPosition = 0;
    if (OrbG::sound && OrbG::sound->music) OrbG::sound->music->set_time(0);
    curSec = 0;
    loadSection();
    forceDataUpdate = true;
}

// Writes the grid back into the chart record: every section's note list is replaced by a new one
// and filled from the sprites, then the events list is rebuilt. Anything that reads or prints the
// chart should call this first.
void ChartingState::updateChartData() {
    const rt::Value song = PlayState::SONG;
    if (!song.isHeap()) return;
    rt::Array* sections = rt::getField(song, "notes").asArray();
    if (sections)
        for (const rt::Value& section : sections->items)
            if (section.isHeap()) rt::setField(section, "sectionNotes", rt::Value(rt::make<rt::Array>()));

    // The section index below only moves forward, so the notes must be in time order; a late note
    // placed first would drag earlier ones into its section.
    chartsprites::sortByTime(*notes);
    size_t section = 0;
    const size_t count = sections ? sections->items.size() : 0;
    auto startOf = [&](size_t index) {
        return cachedSectionTimes ? cachedSectionTimes->get(static_cast<int32_t>(index)).toFloat() : 0.0;
    };
    for (const rt::Value& item : notes->items) {
        const MetaNote* note = item.as<MetaNote>();
        if (!note || count == 0) continue;
        while (section + 1 < count && note->strumTime >= startOf(section + 1)) ++section;
        // With sections starting at 0, 2000 and 4000, a note at 1999 goes into the first and one
        // at 2000 into the second. A note at 9000 stays in the last, since the index stops there.
        // The note's own data array is stored, not a copy.
        const rt::Value list = rt::getField(sections->items[section], "sectionNotes");
        if (rt::Array* target = list.asArray()) target->push(rt::Value(note->songData));
    }

    // Events at or after the chart's end have no marker; they stay in the chart after the rest.
    chartsprites::sortByTime(*events);
    auto written = rt::make<rt::Array>();
    // Holds the data arrays that have a marker, compared by identity. An old entry with equal
    // contents but another array is therefore not taken for the same event.
    std::unordered_set<const rt::Object*> shown;
    for (const rt::Value& item : events->items)
        if (const EventMetaNote* marker = item.as<EventMetaNote>()) {
            written->push(rt::Value(marker->songData));
            shown.insert(marker->songData.get());
        }
    // The last cached time is the chart's end. Without cached times the end is infinite, so no
    // entry without a marker is carried over.
    const double end = cachedSectionTimes && cachedSectionTimes->length() > 0
                           ? cachedSectionTimes->items.back().toFloat()
                           : std::numeric_limits<double>::infinity();
    if (const rt::Array* old = rt::getField(song, "events").asArray())
        for (const rt::Value& entry : old->items) {
            const rt::Array* pair = entry.asArray();
            // An entry without a marker is kept only from the end on. With the end at 60000, one
            // at 60000 stays, while one at 30000 is left out because its marker was deleted.
            if (pair && !shown.count(pair) && pair->get(0).toFloat() >= end) written->push(entry);
        }
    rt::setField(song, "events", rt::Value(written));
}

UnsavedMark ChartingState::unsavedMark_;
rt::Ref<rt::Object> ChartingState::markedChart_;

// The text that is both saved and compared for unsaved edits, so the two cannot differ in format.
// Calling it rewrites the chart record from the grid.
std::string ChartingState::chartText() {
    updateChartData();
    return VorpaJsonPrinter::print(PlayState::SONG, std::vector<std::string>{"sectionNotes", "events"});
}

bool ChartingState::hasUnsavedEdits() {
    // An editor not yet made holds nothing, and has no sprites to write back into the chart.
    if (!holdsChart_) return false;
    // Checks first whether the current record is the very one that was marked. Another record, or
    // none, counts as unsaved without printing the chart; only the same record is compared by its
    // text.
    if (!PlayState::SONG.isHeap() || PlayState::SONG.rawObject() != markedChart_.get()) return true;
    return unsavedMark_.differs(chartText());
}

// Remembers the current record and its text as the saved state. A caller that has just written the
// chart passes that text, which saves printing it again and marks exactly what is in the file.
void ChartingState::markSaved(const std::optional<std::string>& text) {
    markedChart_ = PlayState::SONG.isHeap() ? rt::Ref<rt::Object>(PlayState::SONG.rawObject()) : nullptr;
    unsavedMark_.take(text ? *text : chartText());
}

// Saves directly where allowed, otherwise through the dialog. Failures are shown and leave the
// saved mark alone, so the edits still count as unsaved.
void ChartingState::saveChart(bool canQuickSave) {
    const std::string text = chartText();
    // The quick save replaces the chart's file without asking, so only where `mayQuickSave` allows.
    if (canQuickSave && Song::chartPath && mayQuickSave(*Song::chartPath)) {
        // A chart loaded by the game keeps its path with backslashes; the file is the same.
        const std::string path = withSlashes(*Song::chartPath);
        try {
            // The write comes before the mark: if it throws, `markSaved` is skipped. The failure
            // also does not fall through to the dialog.
            writeEditorFile(path, text);
            markSaved(text);
            FileDialogListeners::saved(path, [this](const std::string& message) { showOutput(message); });
        } catch (const rt::Error& e) {
            showOutput(std::string("Error: ") + e.what(), true);
        }
        return;
    }
    // In its song's folder of the open mod, under the name of the chart's file.
    const std::string song = Paths::formatToSongPath(textOf(rt::getField(PlayState::SONG, "song")));
    std::string file = song + ".json";
    if (Song::chartPath) {
        const std::string path = withSlashes(*Song::chartPath);
        // Keeps the current file name as the suggestion: "data/test/test-hard.json" gives
        // "test-hard.json". Without a path the song's name is used.
        file = trim(path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1));
    }
    const std::string name = editorfolders::savePath("data/" + song + "/", file);
    rt::Ref<ChartingState> self(this);
    // A pending dialog refuses the save with its message.
    try {
        fileDialog->save(name, text, callback("onSaveComplete", [self, text] {
            const std::string chosen = withSlashes(textOf(self->fileDialog->path));
            // Marks the text printed before the dialog opened, which is what was written. Edits
            // made since then still count as unsaved.
            self->markSaved(text);
            // The path changes only once the save is complete. With the file also in the chosen
            // set, the next Save writes to it without a dialog.
            Song::chartPath = chosen;
            chosenChartFiles.insert(chosen);
            self->reloadNotesDropdowns();
            FileDialogListeners::saved(chosen, [self](const std::string& message) { self->showOutput(message); });
        }), rt::Value(), callback("onSaveError", [self] { self->showOutput("Error on saving chart!", true); }));
    } catch (const rt::Error& e) {
        showOutput(std::string("Error: ") + e.what(), true);
    }
}

// Writes one file of a chain and then calls `postSave`, which leads to the next. A refused path or
// a failed write stops the chain. When the user keeps an existing file, the chain goes on only if
// `continueOnCancel` is set.
void ChartingState::overwriteCheck(const std::string& savePath, const std::string& overwriteName,
                                   const std::string& saveData, const rt::Value& postSave, bool continueOnCancel) {
    // Files go where the user's last dialog chose (the folder of an export or conversion), or
    // where scripts may write; a name from a file read that leads elsewhere is refused.
    const std::string chosen = fileDialog->_fileRef ? fileDialog->_fileRef->get_path() : std::string();
    if (!inside(savePath, chosen) && !scriptsMayWrite(savePath)) {
        showOutput("Error: Writing outside the chosen folder refused: " + savePath, true);
        return;
    }
    rt::Ref<ChartingState> self(this);
    // A file that cannot be written ends the chain with its error.
    auto write = [self, savePath, saveData, postSave] {
        try {
            writeEditorFile(savePath, saveData);
        } catch (const rt::Error& e) {
            self->showOutput(std::string("Error: ") + e.what(), true);
            return;
        }
        self->overwriteSavedSomething = true;
        if (!postSave.isNull()) rt::callValue(postSave);
    };
    if (!std::filesystem::exists(savePath)) {
        write();
        return;
    }
    // The prompt runs its closing action after every way out, the accepting one included.
    auto accepted = std::make_shared<bool>(false);
    openSubState(rt::make<Prompt>("Overwrite: \"" + overwriteName + "\"?", callback("onOverwrite", [accepted, write] {
        *accepted = true;
        write();
    }), callback("onKeep", [accepted, postSave, continueOnCancel] {
        if (!*accepted && continueOnCancel && !postSave.isNull()) rt::callValue(postSave);
    })));
}
