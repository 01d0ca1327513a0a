// The chart editor's File menu: new chart, chart, events and autosave files, saving, the old
// format's update, the play tests and the way out. The Q-Weave items are in
// ChartingStateQWeaveMenu.cpp.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/TextUtil.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "backend/ui/VorpaUITab.h"
#include "orb/OrbG.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/content/BasePrompt.h"
#include "states/editors/content/EditorFolders.h"
#include "states/editors/content/FileDialogListeners.h"
#include "states/editors/content/UnsavedEdits.h"
#include "states/editors/content/VorpaJsonPrinter.h"

namespace fs = std::filesystem;

namespace {

// Wraps a plain C++ body as a zero-argument runtime function value, the form that buttons and the
// file dialog take. The body's result is always null, and arguments passed by the caller are
// ignored. Nothing is caught here, so a body that may throw needs `fileMenuTrap` inside it.
rt::Value action(const char* name, std::function<void()> body) {
    return rt::Value(rt::makeFunction(name, 0, [body = std::move(body)](std::span<const rt::Value>) {
        body();
        return rt::Value();
    }));
}

// Turns backslashes into forward slashes so that one file has one spelling. `chosenChartFiles` is
// filled and searched with this form: "a\b.json" and "a/b.json" both become "a/b.json".
std::string withSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Reads in binary mode, so line ends come through unchanged. A file that cannot be opened throws,
// which the callers' `fileMenuTrap` turns into a message. An empty file gives an empty string.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rt::Error(rt::Value("Could not read \"" + path + "\""));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Null becomes empty text, so a missing field or path can be tested with `empty()` instead of
// being printed as a word.
std::string textOf(const rt::Value& v) { return v.isNull() ? std::string() : v.toString(); }

// A button of the page's column: full width, label on the left.
void addItem(VorpaUITab& tab, double x, int32_t width, double y, const char* label, rt::Value onClick) {
    auto button = rt::make<VorpaUIButton>(x, y, label, std::move(onClick), width);
    button->text->set_alignment("left");
    tab.menu->add(button.get());
}

// Builds a button centred across the screen on the prompt's cameras. It is only returned, not
// added: the caller may shift it first and must then call `prompt->add`. On a screen 1280 wide, a
// button 80 wide gets x = (1280 - 80) / 2 = 600.
rt::Ref<VorpaUIButton> promptButton(BasePrompt* prompt, double y, const std::string& label, rt::Value onClick,
                                    double width = 80) {
    auto button = rt::make<VorpaUIButton>(0, y, label, std::move(onClick), width);
    button->set_x((OrbG::width - button->get_width()) / 2);
    button->set_cameras(prompt->get_cameras());
    return button;
}

}  // namespace

// Gate for the menu items that use the file dialog. It returns false, and changes nothing, while
// an earlier dialog is still pending. Otherwise it folds the menu box away, so it is also called
// for that effect alone.
bool ChartingState::fileMenuReady(bool hideBackground) {
    if (!fileDialog->completed) return false;
    if (upperBox) {
        upperBox->set_isMinimized(true);
        if (hideBackground && upperBox->bg) upperBox->bg->set_visible(false);
    }
    return true;
}

// Runs the body at once and shows what it throws as an error line, with the prefix in front and a
// copy on the console. It covers only what happens before it returns: a callback kept by a dialog
// or prompt and run later needs its own trap, which is why the traps below are nested.
void ChartingState::fileMenuTrap(const std::function<void()>& body, const std::string& prefix) {
    try {
        body();
    } catch (const rt::Error& e) {
        std::string stack;
        // Each stack frame goes on its own line, for example "at load (Song.hx:12)". Only the
        // console gets the stack; the editor's output line shows just the message.
        for (const rt::StackFrame& frame : e.stack()) stack += "\n\tat " + frame.function + " (" + frame.file + ":" + std::to_string(frame.line) + ")";
        std::cout << "ChartingState: " << e.what() << stack << std::endl;
        showOutput(prefix + e.what(), true);
    } catch (const std::exception& e) {
        std::cout << "ChartingState: " << e.what() << std::endl;
        showOutput(prefix + e.what(), true);
    }
}

// A missing checkbox counts as unchecked, so the question is asked. When the box is checked,
// `hasUnsavedEdits` is not evaluated at all, which also skips its rewriting of the chart from the
// grid.
bool ChartingState::asksBeforeDropping() {
    return (!ignoreProgressCheckBox || !ignoreProgressCheckBox->checked) && hasUnsavedEdits();
}

// The body is handed on as a callback that may run only after an answer, so it must capture by
// value what it needs and trap its own errors.
void ChartingState::confirmProgress(const std::string& message, const std::function<void()>& body) {
    unsavededits::confirmDrop(*this, asksBeforeDropping(), message, std::nullopt, body);
}

// The common path for swapping the open chart. `install` must set `PlayState::SONG`, normally
// through `loadChart`, and may set `Song::chartPath`; everything built from the chart is then
// rebuilt here. On failure the old chart and both paths return and the error goes on to the
// caller's trap, so call this inside `fileMenuTrap`. An empty message shows nothing on success.
void ChartingState::replaceChart(const std::function<void()>& install, const std::string& message) {
    // A chart that fails to load puts the one open before back, as it was.
    const rt::Value previous = PlayState::SONG;
    // Both paths are copied before `install` runs, because it may change them and the catch block
    // needs the old values.
    const std::optional<std::string> previousPath = Song::chartPath;
    const std::optional<std::string> previousFile = Song::loadedChartFile;
    try {
        // The chart coming in is no longer the one the game read, whose file Ctrl+S replaces.
        Song::loadedChartFile.reset();
        install();
        reloadNotesDropdowns();
        prepareReload();
        // Comes last so that the mark is taken from the chart after the rebuild. Taken earlier,
        // changes made by the rebuild itself would count as unsaved edits.
        markSaved();
    } catch (...) {
        loadChart(previous);
        Song::chartPath = previousPath;
        Song::loadedChartFile = previousFile;
        // The editor is rebuilt around the restored chart in a trap of its own, so a second
        // failure here is shown and does not take the place of the first error, which is rethrown
        // below.
        fileMenuTrap([&] {
            reloadNotesDropdowns();
            prepareReload();
        });
        throw;
    }
    if (message.empty()) return;
    // The chart came in without its audio: the line says so along with the opening.
    if (const std::optional<std::string> note = silentAudioNote()) showOutput(message + "\n" + *note, true);
    else showOutput(message);
}

// Fills the File page once its box exists; without the box or the tab it does nothing. Positions
// are relative to the box. Rows within a group are 20 apart and a new group starts after 21.
void ChartingState::addFileTab() {
    VorpaUITab* tab = upperBox ? upperBox->getTab("File") : nullptr;
    if (!tab) return;
    // The tab's x is turned into an offset from the box, the coordinates in which the tab's menu
    // places its items.
    const double x = tab->x - upperBox->x;
    const int32_t width = static_cast<int32_t>(tab->width);
    // `m` is the row of the last "open" item and `v` that of the last "save" item. With the event
    // column they are 62 and 123, so Save sits at 83 and Reload at 144. Without it they are 42 and
    // 83, so Save sits at 63 and Reload at 104, and no gap is left for the two event items.
    const double m = SHOW_EVENT_COLUMN ? 62 : 42;
    const double v = SHOW_EVENT_COLUMN ? m + 61 : m + 41;
    ChartingState* self = this;  // the page lives no longer than the editor

    addItem(*tab, x, width, 1, "  New", action("new", [self] {
        self->confirmProgress("Are you sure you want to start over?", [self] {
            // The trap is set inside the confirmed action because that action may run after the
            // button's own call has ended.
            self->fileMenuTrap([self] {
                self->replaceChart([self] { self->openNewChart(); }, "");
            });
        });
    }));
    addItem(*tab, x, width, 22, "  Open Chart...", action("openChart", [self] { self->openChartFile(); }));
    addItem(*tab, x, width, 42, "  Open Autosave...", action("openAutosave", [self] { self->openAutosave(); }));
    if (SHOW_EVENT_COLUMN)
        addItem(*tab, x, width, 62, "  Open Events...", action("openEvents", [self] { self->openEventsFile(); }));
    addItem(*tab, x, width, m + 21, "  Save", action("save", [self] {
        if (self->fileMenuReady()) self->saveChart();
    }));
    // Passing false skips the quick save, so the dialog opens even for a file that Save would
    // replace directly.
    addItem(*tab, x, width, m + 41, "  Save as...", action("saveAs", [self] {
        if (self->fileMenuReady()) self->saveChart(false);
    }));
    if (SHOW_EVENT_COLUMN)
        addItem(*tab, x, width, m + 61, "  Save Events...", action("saveEvents", [self] { self->saveEventsFile(); }));
    addItem(*tab, x, width, v + 21, "  Reload Chart", action("reload", [self] {
        self->confirmProgress("Warning: Any unsaved progress will be lost", [self] { self->reloadChartFile(); });
    }));
    addItem(*tab, x, width, v + 42, "  Save (Q-Weave)...", action("saveQWeave", [self] { self->saveQWeave(); }));
    addItem(*tab, x, width, v + 62, "  Vorpa to Q-Weave...", action("toQWeave", [self] { self->convertToQWeave(); }));
    addItem(*tab, x, width, v + 82, "  Q-Weave to Vorpa...", action("fromQWeave", [self] { self->convertFromQWeave(); }));
    addItem(*tab, x, width, v + 102, "  Update (Legacy)...", action("updateLegacy", [self] { self->updateLegacyChart(); }));
    addItem(*tab, x, width, v + 123, "  Preview (F12)", action("preview", [self] { self->openEditorPlayState(); }));
    addItem(*tab, x, width, v + 143, "  Playtest (Enter)", action("playtest", [self] { self->goToPlayState(); }));
    // The steps for leaving are given as a callback rather than run here, so charting mode is not
    // switched off just by pressing the button.
    addItem(*tab, x, width, v + 164, "  Exit", action("exit", [self] {
        unsavededits::leave(*self, self->asksBeforeDropping(), [] {
            PlayState::chartingMode = false;
            unsavededits::toHub();
            OrbG::mouse->set_visible(false);
        });
    }));
}

// Opens a chart in stages: dialog, parse and check, question about unsaved edits, then
// `replaceChart`. The open chart is not touched until the last stage, so a wrong file or a refusal
// leaves it as it is.
void ChartingState::openChartFile() {
    if (!fileMenuReady()) return;
    // The callback kept by the dialog holds a reference to the editor, unlike the raw pointer used
    // by the page's buttons, since the dialog may outlast this call.
    rt::Ref<ChartingState> self(this);
    fileMenuTrap([&] {
        fileDialog->open(std::nullopt, std::nullopt, nullptr, action("chartChosen", [self] {
            self->fileMenuTrap([self] {
                const std::string chosen = textOf(self->fileDialog->path);
                const std::string path = withSlashes(chosen);
                const size_t slash = path.find_last_of('/');
                const rt::Value song = Song::parseJSON(textOf(self->fileDialog->data),
                                                       slash == std::string::npos ? path : path.substr(slash));
                if (song.isNull() || !rt::hasField(song, "song")) {
                    self->showOutput("Error: File loaded is not a Vorpa Engine/ZRK 0.2.x.x chart.", true);
                    return;
                }
                // The parsed song and the path are captured by value, because the dialog's own
                // fields may have changed by the time the question is answered.
                self->confirmProgress("Warning: Any unsaved progress\nwill be lost.", [self, song, chosen] {
                    self->fileMenuTrap([&] {
                        self->replaceChart([&] {
                            self->loadChart(song);
                            // `Song::chartPath` keeps the path as the dialog gave it, while the
                            // set of chosen files gets the slashed form that `mayQuickSave` looks
                            // up. Being in that set is what lets the next Save write without a
                            // dialog.
                            Song::chartPath = chosen;
                            chosenChartFiles.insert(withSlashes(chosen));
                        }, "Opened chart \"" + chosen + "\" successfully!");
                    });
                });
            });
        }));
    });
}

// Reads a file's events and passes them to `offerEvents`. A whole chart is accepted as well as an
// events file, as long as it has an "events" list; the rest of it is ignored.
void ChartingState::openEventsFile() {
    if (!fileMenuReady()) return;
    rt::Ref<ChartingState> self(this);
    fileMenuTrap([&] {
        fileDialog->open(std::nullopt, std::nullopt, nullptr, action("eventsChosen", [self] {
            self->fileMenuTrap([self] {
                const std::string path = withSlashes(textOf(self->fileDialog->path));
                const size_t slash = path.find_last_of('/');
                const rt::Value file = Song::parseJSON(textOf(self->fileDialog->data),
                                                       slash == std::string::npos ? path : path.substr(slash));
                const rt::Value list = file.isNull() ? rt::Value() : rt::getField(file, "events");
                // A file with a "scrollSpeed" field is refused even when it also has events.
                if (file.isNull() || rt::hasField(file, "scrollSpeed") || list.isNull()) {
                    self->showOutput("Error: File loaded is not a Vorpa Engine chart/events file.", true);
                    return;
                }
                const rt::Array* entries = list.asArray();
                // The throw ends in the surrounding trap, so a field of the wrong type is reported
                // like any other error.
                if (!entries) throw rt::Error(rt::Value("The file's events are not a list."));
                if (entries->items.empty()) {
                    self->showOutput("Events file loaded is empty.", true);
                    return;
                }
                // The reference keeps the list alive after the parsed file goes out of scope. The
                // cast is needed because the list was reached through a const value.
                self->offerEvents(rt::Ref<rt::Array>(const_cast<rt::Array*>(entries)));
            });
        }));
    });
}

// Asks whether the loaded events replace the chart's or join them. Nothing is changed until a
// button is pressed; Cancel only closes the prompt.
void ChartingState::offerEvents(const rt::Ref<rt::Array>& loaded) {
    rt::Ref<ChartingState> self(this);
    // The file's events as markers of the chart; the markers made.
    auto addAll = [self, loaded] {
        // All markers are made before the first one is added, so an entry that makes `createEvent`
        // throw leaves the chart's events without a half-added batch. Entries that are not arrays
        // are skipped.
        auto made = rt::make<rt::Array>();
        for (const rt::Value& entry : loaded->items)
            if (rt::Array* pair = entry.asArray()) made->push(rt::Value(self->createEvent(rt::Ref<rt::Array>(pair))));
        for (const rt::Value& marker : made->items) self->events->push(marker);
        self->softReloadNotes();
        return made;
    };
    auto onCreate = rt::makeFunction("eventsPrompt", 1, [self, addAll](std::span<const rt::Value> args) {
        BasePrompt* prompt = args.empty() ? nullptr : args[0].as<BasePrompt>();
        if (!prompt) return rt::Value();
        // Both are undo steps: the markers replaced stay in the history to come back.
        auto replace = promptButton(prompt, 390, "Replace All", action("replaceEvents", [self, prompt, addAll] {
            // A copy of the list, not the editor's list itself. It serves both as the list to
            // remove and as the undo step's record, so it must not shrink as markers leave the
            // editor. It is also taken before `addAll`, so the new markers are not in it.
            const auto replaced = rt::make<rt::Array>(self->events->items);
            self->actionRemoveNotes(nullptr, replaced);
            const rt::Ref<rt::Array> made = addAll();
            // The swap is stored as one step of the "Move Note" kind, with the old markers as the
            // originals and the new ones as the moved. One undo therefore covers both the removal
            // and the addition.
            auto data = rt::make<rt::Record>();
            data->set("originalEvents", rt::Value(replaced));
            data->set("movedEvents", rt::Value(made));
            self->addUndoAction("Move Note", rt::Value(data), "Replace Events");
            prompt->close();
            self->showOutput("Events loaded successfully!");
        }));
        rt::deref(replace->normalStyle).set("bgColor", rt::Value(static_cast<int32_t>(0xFFFF0000)));
        replace->normalStyle->set("textColor", rt::Value(static_cast<int32_t>(0xFFFFFFFF)));
        // The three buttons start at the same centred x and are spread by 125. On a screen 1280
        // wide with buttons 80 wide they stand at 475, 600 and 725.
        replace->set_x(replace->x - 125);
        prompt->add(replace.get());
        prompt->add(promptButton(prompt, 390, "Add", action("addEvents", [self, prompt, addAll] {
            auto data = rt::make<rt::Record>();
            // `addAll` runs here, while the undo data is being built, because the step needs the
            // markers it returns.
            data->set("events", rt::Value(addAll()));
            self->addUndoAction("Add Note", rt::Value(data), "Add Events");
            prompt->close();
            self->showOutput("Events added successfully!");
        })).get());
        auto cancel = promptButton(prompt, 390, "Cancel", action("cancelEvents", [prompt] { prompt->close(); }));
        cancel->set_x(cancel->x + 125);
        prompt->add(cancel.get());
        return rt::Value();
    });
    openSubState(rt::make<BasePrompt>(420, 160, "Events Found! Choose an action.", rt::Value(onCreate)));
}

// Saves the events alone. The chart's saved mark is left as it is, so the chart still counts as
// unsaved if it did before.
void ChartingState::saveEventsFile() {
    if (!fileMenuReady(false)) return;
    // The grid's markers must be written back first; until then the chart record may hold an older
    // events list. The text is printed before the dialog opens, so edits made afterwards are not
    // in the file.
    updateChartData();
    auto file = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"events", rt::getField(PlayState::SONG, "events")}, {"format", "vorpa_v1"}});
    const std::string text = VorpaJsonPrinter::print(rt::Value(file), std::vector<std::string>{"events"});
    rt::Ref<ChartingState> self(this);
    fileMenuTrap([&] {
        const std::string song = Paths::formatToSongPath(textOf(rt::getField(PlayState::SONG, "song")));
        fileDialog->save(editorfolders::savePath("data/" + song + "/", "events.json"), text, action("eventsSaved", [self] {
            FileDialogListeners::saved(withSlashes(textOf(self->fileDialog->path)),
                                       [self](const std::string& message) { self->showOutput(message); });
        }), rt::Value(), action("eventsNotSaved", [self] { self->showOutput("Error on saving events!", true); }));
    });
}

// Reads the current chart's file from disk again. It needs a path to an existing file, so a new
// chart that was never saved gets the error line.
void ChartingState::reloadChartFile() {
    if (!Song::chartPath || !fs::is_regular_file(withSlashes(*Song::chartPath))) {
        showOutput("You must save/load a Chart first to Reload it!", true);
        return;
    }
    fileMenuTrap([&] {
        // Reading and parsing come before `replaceChart`, so a file that cannot be read leaves the
        // open chart and its paths untouched.
        const rt::Value song = Song::parseJSON(readWhole(withSlashes(*Song::chartPath)));
        replaceChart([&] { loadChart(song); }, "Chart reloaded successfully!");
    });
}

// Lists the backups and lets the user pick one; `loadAutosave` does the loading. A missing folder
// and a folder without backups each get their own message, so the prompt never opens with an empty
// list.
void ChartingState::openAutosave() {
    if (!fileMenuReady()) return;
    if (!fs::is_directory("backups")) {
        showOutput("The \"backups\" folder does not exist.", true);
        return;
    }
    // Backups of older versions, named with two dots before "bkp", end so too.
    const std::string& ending = BACKUP_EXT;
    std::vector<std::string> names;
    std::error_code ec;
    // The error code keeps the scan from throwing. A folder that cannot be opened gives no names,
    // and an error midway ends the scan with the names found so far still on offer.
    for (fs::directory_iterator it("backups", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(ending)) names.push_back(name);
    }
    if (names.empty()) {
        showOutput("No autosave files found.", true);
        return;
    }
    // Newest first for the backups of one chart; letter case does not count.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return TextUtil::toUpper(a) > TextUtil::toUpper(b); });
    auto labels = rt::make<rt::Array>();
    for (const std::string& name : names) labels->push(name);
    // Made before the prompt because the prompt's height depends on the group's. The size argument
    // is capped at 5: with 12 backups it is 5, with 3 it is 3.
    auto group = rt::make<VorpaUIRadioGroup>(0, 0, labels, 25, std::min<int32_t>(5, static_cast<int32_t>(names.size())),
                                             false, 240);
    // Selects the first entry, which exists because an empty list returned above.
    group->set_checked(0);

    rt::Ref<ChartingState> self(this);
    // Runs with the prompt as its argument and places the widgets from the prompt's background,
    // which is why they are laid out here and not before it opens. The names are captured in
    // sorted order so that the picked index fits the labels.
    auto onCreate = rt::makeFunction("autosavePrompt", 1, [self, group, names](std::span<const rt::Value> args) {
        BasePrompt* prompt = args.empty() ? nullptr : args[0].as<BasePrompt>();
        if (!prompt || !prompt->bg) return rt::Value();
        // Called only to fold the menu box away; the result is not needed here.
        self->fileMenuReady();
        auto close = rt::make<VorpaUIButton>(prompt->bg->x + prompt->bg->get_width() - 40, prompt->bg->y, "X",
                                             action("closeAutosaves", [prompt] { prompt->close(); }), 40);
        close->set_cameras(prompt->get_cameras());
        prompt->add(close.get());
        group->set_x((OrbG::width - group->get_width()) / 2);
        group->set_y(prompt->bg->y + 80);
        group->set_cameras(prompt->get_cameras());
        prompt->add(group.get());
        prompt->add(promptButton(prompt, group->y + group->get_height() + 20, "Load",
                                 action("loadAutosave", [self, prompt, group, names] {
                                     // The index is read before the prompt closes, and the prompt
                                     // closes before the load, which may open a question of its
                                     // own. An index outside the list loads nothing.
                                     const int32_t index = group->pickedLabel();
                                     prompt->close();
                                     if (index < 0 || index >= static_cast<int32_t>(names.size())) return;
                                     self->loadAutosave(names[static_cast<size_t>(index)]);
                                 }))
                        .get());
        return rt::Value();
    });
    openSubState(rt::make<BasePrompt>(420, group->get_height() + 160, "Choose an Autosave", rt::Value(onCreate)));
}

// Loads a backup by file name. The name comes from a list made earlier, so the file is checked
// again in case it has gone since.
void ChartingState::loadAutosave(const std::string& name) {
    const std::string path = "backups/" + name;
    if (!fs::is_regular_file(path)) {
        showOutput("Error! Autosave file selected could not be found, huh??", true);
        return;
    }
    fileMenuTrap([&] {
        const rt::Value song = Song::parseJSON(readWhole(path), name);
        // The "__original_path" field is what tells a backup from a plain chart. It must be
        // present but may be null, in which case the backup is loaded without a source file.
        if (song.isNull() || !rt::hasField(song, "__original_path")) {
            showOutput("Error: File loaded is not a valid Vorpa Engine autosave.", true);
            return;
        }
        const rt::Value original = rt::getField(song, "__original_path");
        // Removed after its value is read and before the chart is loaded, so that the field does
        // not end up in the chart file at the next save.
        if (rt::Record* record = song.asRecord()) record->remove("__original_path");
        const std::optional<std::string> source = original.isNull() ? std::nullopt : std::optional(original.toString());
        rt::Ref<ChartingState> self(this);
        confirmProgress("Warning: Any unsaved progress\nwill be lost.", [self, song, source, name] {
            self->fileMenuTrap([&] {
                // A source that no longer exists is not kept as the chart's path. The next save
                // then suggests a name made from the song instead.
                const bool exists = source && !source->empty() && fs::is_regular_file(withSlashes(*source));
                self->replaceChart([&] {
                    // The backup names its chart's file, but saving there without asking
                    // needs the user's own choice of it again (`mayQuickSave`), even of a file
                    // chosen before.
                    Song::chartPath = exists ? source : std::nullopt;
                    if (source) chosenChartFiles.erase(withSlashes(*source));
                    self->loadChart(song);
                }, "Opened autosave \"" + name + "\" successfully!");
                // The chart lives only in a backup, which later autosaves may prune, until it is
                // saved to a chart file.
                unsavedMark_.forget();
            }, "Error on loading autosave: ");
        });
    }, "Error on loading autosave: ");
}

// Converts a chosen chart file in place. The chart open in the editor is not replaced, so there is
// no question about unsaved edits.
void ChartingState::updateLegacyChart() {
    if (!fileMenuReady()) return;
    rt::Ref<ChartingState> self(this);
    fileMenuTrap([&] {
        fileDialog->open(std::nullopt, std::nullopt, nullptr, action("legacyChosen", [self] {
            self->fileMenuTrap([self] {
                const std::string chosen = textOf(self->fileDialog->path);
                const std::string path = withSlashes(chosen);
                // The bare name serves the parser and the messages: "C:/charts/my.song.json" gives
                // "my.song". A path without a slash is used from its start, and a name without a
                // dot is kept whole.
                std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
                name = name.substr(0, name.find_last_of('.'));
                const rt::Value chart = Song::parseJSON(textOf(self->fileDialog->data), name, std::string());
                if (chart.isNull() || !rt::hasField(chart, "song")) {
                    self->showOutput("Error: File loaded is not a Vorpa Engine 0.x.x/ZRK 0.2.x.x chart.", true);
                    return;
                }
                std::string format = textOf(rt::getField(chart, "format"));
                // The local copy of the format is kept for the final message, since the chart's
                // own field is overwritten before the conversion.
                if (format.empty()) {
                    format = "unknown";
                    rt::setField(chart, "format", "unknown");
                }
                // The prefix also matches "vorpa_v1_convert", the mark set below, so a file
                // carrying that mark is not converted a second time.
                if (format.starts_with("vorpa_v1")) {
                    self->showOutput("Chart is already up-to-date! Format: \"" + format + "\"", true);
                    return;
                }
                rt::setField(chart, "format", "vorpa_v1_convert");
                Song::convert(chart);
                // Written only after the conversion has succeeded, so an error in `Song::convert`
                // leaves the file as it was. The target is the very file that was chosen, and no
                // overwrite question is asked.
                writeEditorFile(chosen, VorpaJsonPrinter::print(chart, std::vector<std::string>{"sectionNotes", "events"}));
                self->showOutput("Updated \"" + name + "\" from format \"" + format + "\" to \"vorpa_v1\" successfully!");
            });
        }));
    });
}
