// The week editor's files: a week read through the open dialog into `loadedWeek`, the record
// written as tab-indented JSON through the save dialog. Both sides of the editor share them.
#include "backend/GameLog.h"
#include "orb/OrbG.h"
#include "platform/events/EventListener.h"
#include "platform/events/IOErrorEvent.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "states/editors/week/WeekEditorFreeplayState.h"
#include "states/editors/week/WeekEditorState.h"
#include "states/editors/content/EditorFolders.h"
#include "states/editors/content/FileDialogListeners.h"
#include "states/editors/content/UnsavedEdits.h"

namespace {

// These three names must match between attach and endDialog: a listener put on under one name is
// only found again under that same name.
const std::string SELECT = "select";
const std::string CANCEL = "cancel";
const std::string IO_ERROR = "ioError";

// The keys of a new week, in the order its file lists them.
constexpr const char* KEY_ORDER[] = {"songs",          "hiddenUntilUnlocked", "hideFreeplay", "weekBackground",
                                     "difficulties",   "weekCharacters",      "storyName",    "weekName",
                                     "hideStoryMode",  "weekBefore",          "startUnlocked"};

using Handler = void (*)(const rt::Value&);

// Wraps a handler in a listener that drops the event and passes a null value. The handlers
// therefore learn nothing from their argument and take the dialog from `_file`, through endDialog.
rt::Ref<platform::EventListener> listenerOf(Handler handler) {
    return platform::EventListener::make([handler](platform::Event&) { handler(rt::Value()); });
}

// One listener per handler for the whole program, so that detaching finds what was attached.
struct Listeners {
    rt::Ref<platform::EventListener> loadComplete = listenerOf(&WeekEditorState::onLoadComplete);
    rt::Ref<platform::EventListener> loadCancel = listenerOf(&WeekEditorState::onLoadCancel);
    rt::Ref<platform::EventListener> loadError = listenerOf(&WeekEditorState::onLoadError);
    rt::Ref<platform::EventListener> saveComplete = listenerOf(&WeekEditorState::onSaveComplete);
    rt::Ref<platform::EventListener> saveCancel = listenerOf(&WeekEditorState::onSaveCancel);
    rt::Ref<platform::EventListener> saveError = listenerOf(&WeekEditorState::onSaveError);
};

// Built on the first call and never deleted, so the same listener objects serve each attach and
// each later removal.
Listeners& listeners() {
    static Listeners* const all = new Listeners();
    return *all;
}

// Puts on the three listeners of one kind of dialog, load or save. Callers do this before opening
// the dialog, so that its answer finds a listener waiting.
void attach(platform::FileReference& file, bool loading) {
    Listeners& l = listeners();
    file.addEventListener(SELECT, loading ? l.loadComplete : l.saveComplete);
    file.addEventListener(CANCEL, loading ? l.loadCancel : l.saveCancel);
    file.addEventListener(IO_ERROR, loading ? l.loadError : l.saveError);
}

// Takes the dialog's listeners off and forgets it; the reference of the dialog that ended.
rt::Ref<platform::FileReference> endDialog() {
    // `_file` is emptied first, while the local reference keeps the dialog alive. This matters
    // because the on... handlers run from one of the dialog's own events, and some still need its
    // path or name afterwards.
    rt::Ref<platform::FileReference> file = std::move(WeekEditorState::_file);
    WeekEditorState::_file = nullptr;
    if (!file) return file;
    Listeners& l = listeners();
    // Nothing here records whether the dialog was opened to load or to save, so both sets are
    // taken off.
    for (const bool loading : {true, false}) {
        file->removeEventListener(SELECT, loading ? l.loadComplete : l.saveComplete);
        file->removeEventListener(CANCEL, loading ? l.loadCancel : l.saveCancel);
        file->removeEventListener(IO_ERROR, loading ? l.loadError : l.saveError);
    }
    return file;
}

// A key that is there but holds null counts as missing, unlike the `has` test in weekText.
bool present(const rt::Record& record, const char* key) { return !record.get(rt::Name(key)).isNull(); }

// Shows a message on the status line of whichever side of the editor is open.
void showMessage(const std::string& message, bool isError) {
    // With no state open, or one that is neither side of the editor, both casts give null and the
    // message is not shown.
    OrbState* state = OrbG::get_state().get();
    if (auto* story = dynamic_cast<WeekEditorState*>(state)) story->statusLine.show(message, isError);
    if (auto* freeplay = dynamic_cast<WeekEditorFreeplayState*>(state)) freeplay->statusLine.show(message, isError);
}
void showError(const std::string& message) { showMessage(message, true); }

}  // namespace

void WeekEditorState::loadWeek() {
    // One dialog at a time: a new one replaces the one in progress, whose answer is dropped.
    endDialog();
    _file = rt::make<platform::FileReference>();
    attach(*_file, true);
    _file->browse(FileDialogListeners::filters("JSON", "json"));
}

// Detaches the dialog, checks the chosen file in steps, and hands a week that passes to
// offerLoaded. `loadedWeek` is cleared before the first check, so a load that fails part way
// leaves no earlier week to be taken over.
void WeekEditorState::onLoadComplete(const rt::Value&) {
    const rt::Ref<platform::FileReference> file = endDialog();
    loadedWeek = nullptr;
    if (!file || file->get_path().empty()) return;
    // Unreadable or no JSON: said so, and the open week stays as it is.
    const std::optional<rt::Value> json = FileDialogListeners::readChosenJson(
        file->get_path(), "week", showError);
    if (!json) return;
    const rt::Value parsed = *json;
    // `week` is a plain pointer into `parsed`, which has to stay in scope until the counted
    // reference is made for offerLoaded.
    rt::Record* week = parsed.asRecord();
    // Only these two keys are demanded. Others may be absent, and the preview copes with that by
    // showing "null" or an unticked box.
    if (!week || !present(*week, "weekCharacters") || !present(*week, "weekName"))
        return showError("Not a week file: it needs \"weekCharacters\" and \"weekName\"");

    const std::string name = file->get_name();
    // Cuts the five characters of ".json": "week1.json" has 10 and leaves "week1". A name of five
    // characters or fewer gives an empty file name.
    offerLoaded(rt::Ref<rt::Record>(week), name.size() > 5 ? name.substr(0, name.size() - 5) : std::string());
}

// Wraps the takeover in a function, so that it can wait for the user's answer when the open side
// has unsaved edits. Until `take` runs, the week, its file name and the saved mark stay as they
// were.
void WeekEditorState::offerLoaded(const rt::Ref<rt::Record>& week, const std::string& fileName) {
    // Captures copies, because `take` may be called after this method has returned and its
    // reference parameters are gone.
    auto take = [week, fileName] {
        loadedWeek = week;
        weekFileName = fileName;
        // The file name is part of what counts as saved, so it has to be set before the week is
        // marked.
        markSaved(week);
        GameLog::trace("Successfully loaded file: " + weekFileName);
    };
    OrbState* side = OrbG::get_state().get();
    // Without an open state there is nobody to ask, so the week is taken at once.
    if (!side) return take();
    unsavededits::confirmDrop(*side, hasUnsavedEdits(), unsavededits::question("load " + fileName + ".json"), "Load", take);
}

void WeekEditorState::onLoadCancel(const rt::Value&) {
    endDialog();
    FileDialogListeners::loadCancelled();
}

void WeekEditorState::onLoadError(const rt::Value&) {
    endDialog();
    FileDialogListeners::loadFailed(showError);
}

// Writes the known keys in the order of KEY_ORDER and then the rest. A record holding weekName, a
// custom key and songs, in that order, comes out as songs, weekName, custom key. The sorting is
// done in a new record, so the order of the edited one is untouched.
std::string WeekEditorState::weekText(const rt::Ref<rt::Record>& weekFile) {
    const rt::Record& week = rt::deref(weekFile);
    std::vector<std::pair<rt::Name, rt::Value>> ordered;
    // A known key the record lacks is skipped, not filled with a default, while one that holds
    // null is still written.
    for (const char* key : KEY_ORDER)
        if (week.has(rt::Name(key))) ordered.emplace_back(rt::Name(key), week.get(rt::Name(key)));
    // Carries over keys the editor has no field for, so that loading and saving a week does not
    // lose them.
    for (const auto& [key, value] : week.fields()) {
        bool listed = false;
        for (const char* known : KEY_ORDER) listed = listed || key == rt::Name(known);
        if (!listed) ordered.emplace_back(key, value);
    }
    return rt::Json::stringify(rt::Value(rt::make<rt::Record>(std::move(ordered))), "\t");
}

void WeekEditorState::saveWeek(const rt::Ref<rt::Record>& weekFile) {
    const std::string text = weekText(weekFile);
    if (text.empty()) return;
    markedWeek_ = weekFile;
    // Notes the state being saved before the dialog opens, since edits may go on until it answers.
    // onSaveComplete follows up with saveDone, cancel and error with saveDropped.
    unsavedMark_.saving(heldText(weekFile));
    endDialog();
    _file = rt::make<platform::FileReference>();
    attach(*_file, false);
    _file->save(rt::Value(text), editorfolders::savePath("weeks/", weekFileName + ".json"));
}

void WeekEditorState::onSaveComplete(const rt::Value&) {
    // The dialog is detached but kept in hand, because the success message is made from it.
    const rt::Ref<platform::FileReference> file = endDialog();
    FileDialogListeners::saved(file.get(), [](const std::string& message) { showMessage(message, false); });
    unsavedMark_.saveDone();
}

// No file was written, so the mark is told the save was dropped, not done.
void WeekEditorState::onSaveCancel(const rt::Value&) {
    endDialog();
    unsavedMark_.saveDropped();
    GameLog::trace("Cancelled file saving.");
}

void WeekEditorState::onSaveError(const rt::Value&) {
    endDialog();
    unsavedMark_.saveDropped();
    FileDialogListeners::saveFailed(showError);
}
