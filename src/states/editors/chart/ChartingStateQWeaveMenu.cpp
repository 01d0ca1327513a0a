// The chart editor's Q-Weave items of the File menu: export of the open chart, conversion of
// chart files on disk to a Q-Weave pair, and of a Q-Weave pair to chart files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "backend/Difficulty.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/TextUtil.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUIInputText.h"
#include "orb/OrbG.h"
#include "orb/text/OrbText.h"
#include "runtime/BoundedSort.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/content/BasePrompt.h"
#include "states/editors/chart/QWeave.h"
#include "states/editors/content/VorpaJsonPrinter.h"

namespace fs = std::filesystem;

namespace {

// Moves charts between the engine's own JSON files and a Q-Weave chart and metadata pair. Each
// menu item runs as a chain of callbacks: a file dialog, checks on what was loaded, for the two
// exports a metadata prompt, then overwrite questions that write one file at a time. The steps
// hand data on through lambda captures, while the path and text of a chosen file are read from the
// shared fileDialog when its callback starts. overwriteSavedSomething is also shared: it is
// cleared before the first write of a chain and read at its end to decide on the success message.
const std::vector<std::string> kChartLines{"events", "notes", "scrollSpeed"};
const std::vector<std::string> kMetadataLines{"characters", "difficulties", "timeChanges"};

// Wraps a plain function as a script value that ignores its arguments and returns null, the form
// in which dialogs, buttons and overwrite questions take their callbacks.
rt::Value action(const char* name, std::function<void()> body) {
    return rt::Value(rt::makeFunction(name, 0, [body = std::move(body)](std::span<const rt::Value>) {
        body();
        return rt::Value();
    }));
}

// The code below looks for the last '/' to split folder from file, so backslashes in a chosen path
// must be turned first.
std::string withSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Null becomes an empty string, so a missing member leaves a text field or name empty.
std::string textOf(const rt::Value& v) { return v.isNull() ? std::string() : v.toString(); }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened throws, which ends
// the caller's whole step, so callers run inside fileMenuTrap.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rt::Error(rt::Value("Could not read \"" + path + "\""));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads a member of a string map or a record alike. Anything else, null included, gives null,
// which is why lookups can be nested without a check at each level.
rt::Value valueAt(const rt::Value& v, const std::string& name) {
    if (const rt::StringMap* map = v.asStringMap()) return map->get(name);
    return v.asRecord() ? v.asRecord()->get(name) : rt::Value();
}

// The counterpart of valueAt for writing. A value that is neither map nor record is left alone
// without an error.
void setMember(const rt::Value& v, const std::string& name, const rt::Value& value) {
    if (rt::StringMap* map = v.asStringMap()) map->set(name, value);
    else if (rt::Record* record = v.asRecord()) record->set(name, value);
}

// A member that exists but holds null counts as absent.
bool present(const rt::Value& v, const char* name) { return !valueAt(v, name).isNull(); }

// The difficulty names typed into the prompt: split at commas, trimmed, in file-name form.
rt::Ref<rt::Array> difficultyNames(const std::string& text) {
    auto names = rt::make<rt::Array>();
    std::stringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');) {
        const std::string name = Paths::formatToSongPath(TextUtil::trim(part));
        // A piece that comes out empty, such as the one between the commas of "easy,,hard", is
        // dropped. Repeated names are kept.
        if (!name.empty()) names->push(name);
    }
    return names;
}

// Puts the caption on the prompt but not the input: the caller sets the input's handler and must
// then add it itself.
rt::Ref<VorpaUIInputText> field(BasePrompt* prompt, double x, double y, int32_t width, const std::string& text,
                                const char* label) {
    auto caption = rt::make<OrbText>(x, y - 15, 100, label);
    caption->set_cameras(prompt->get_cameras());
    auto input = rt::make<VorpaUIInputText>(x, y, width, text, 8);
    input->set_cameras(prompt->get_cameras());
    prompt->add(caption.get());
    return input;
}

// What is left to write of one conversion from Q-Weave.
struct ConvertedSongs {
    rt::Value songs;
    // A queue: saveConverted takes names off the front, so what remains is what is still to be
    // written.
    std::vector<std::string> names;
    // "out" ends in a slash so that file names can be appended to it, "chosen" is the folder as
    // shown in the message, and "normal" is the difficulty whose file has no suffix.
    std::string out, normal, chosen;
};

// Writes the next difficulty's chart, or at the end the events file, then the message; each
// overwrite question goes on with the next step whatever its answer.
void saveConverted(const rt::Ref<ChartingState>& self, const std::shared_ptr<ConvertedSongs>& chain) {
    // The callback holds both the editor and the chain, so they live on while a question waits for
    // its answer.
    auto next = action("vorpaSaveStep", [self, chain] { saveConverted(self, chain); });
    while (!chain->names.empty()) {
        const std::string name = chain->names.front();
        // The name is removed before the question is asked, so the next call goes on with the
        // following one.
        chain->names.erase(chain->names.begin());
        const rt::Value song = valueAt(valueAt(chain->songs, "difficulties"), name);
        // A listed difficulty without a converted chart is skipped without a question, and the
        // loop moves on to the next name.
        if (song.isNull()) continue;
        // With "normal" as the default difficulty, the song "my-song" gives "my-song.json" for
        // "normal" and "my-song-hard.json" for "hard".
        const std::string file =
            Paths::formatToSongPath(textOf(valueAt(song, "song"))) + (name == chain->normal ? "" : "-" + name) + ".json";
        self->overwriteCheck(chain->out + file, file,
                             VorpaJsonPrinter::print(song, std::vector<std::string>{"sectionNotes", "events"}), next, true);
        // One question at a time: the rest of the queue waits for "next" to call this function
        // again.
        return;
    }
    const std::string chosen = chain->chosen;
    auto finish = action("vorpaSaved", [self, chosen] {
        if (self->overwriteSavedSomething) self->showOutput("Files saved successfully to: " + chosen + "!");
    });
    // The song's events file is written only when the song has events.
    const rt::Value events = valueAt(chain->songs, "events");
    const rt::Array* entries = valueAt(events, "events").asArray();
    // Without events there is no last question that would call "finish", so it is called directly.
    if (!entries || entries->items.empty()) rt::callValue(finish);
    else
        self->overwriteCheck(chain->out + "events.json", "events.json",
                             VorpaJsonPrinter::print(events, std::vector<std::string>{"events"}), finish, true);
}

}  // namespace

// The fields write into the given metadata while the user types, so onSave finds the edits in that
// same object and needs no values from the prompt. The Save button does not close the prompt;
// onSave has to do that.
void ChartingState::openMetadataPrompt(const rt::Value& metadata, bool withDifficulties,
                                       const std::function<void(BasePrompt*)>& onSave) {
    // The controls are built in this callback because they need the prompt itself, which arrives
    // as its argument.
    auto onCreate = rt::makeFunction("metadataPrompt", 1, [metadata, withDifficulties, onSave](std::span<const rt::Value> args) {
        BasePrompt* prompt = args.empty() ? nullptr : args[0].as<BasePrompt>();
        if (!prompt) return rt::Value();
        const double x0 = OrbG::width * 0.5 - (withDifficulties ? 180 : 155);
        auto save = rt::make<VorpaUIButton>(640, 400, "Save", action("saveMetadata", [prompt, onSave] { onSave(prompt); }));
        // The opaque colour does not fit a signed 32-bit integer as a positive number, so the cast
        // keeps its bits as a negative one.
        rt::deref(save->normalStyle).set("bgColor", rt::Value(static_cast<int32_t>(0xFF008000)));
        save->normalStyle->set("textColor", rt::Value(static_cast<int32_t>(0xFFFFFFFF)));
        save->set_cameras(prompt->get_cameras());
        auto cancel = rt::make<VorpaUIButton>(740, 400, "Cancel", action("cancelMetadata", [prompt] { prompt->close(); }));
        cancel->set_cameras(prompt->get_cameras());
        prompt->add(save.get());
        prompt->add(cancel.get());

        // Makes a handler that stores the new text, its second argument, under the key. The key is
        // held as a bare pointer, so it has to outlive the prompt, as the string literals passed
        // below do.
        auto storeInto = [metadata](const char* key) {
            return rt::Value(rt::makeFunction("onChange", 2, [metadata, key](std::span<const rt::Value> a) {
                setMember(metadata, key, a.size() > 1 ? rt::Value(textOf(a[1])) : rt::Value(""));
                return rt::Value();
            }));
        };
        auto artist = field(prompt, x0, 360, 120, textOf(valueAt(metadata, "artist")), "Artist/Composer:");
        auto charter = field(prompt, x0 + (withDifficulties ? 150 : 190), 360, 120, textOf(valueAt(metadata, "charter")), "Charter:");
        rt::Ref<VorpaUIInputText> difficulties;
        if (withDifficulties) {
            const rt::Value playData = valueAt(metadata, "playData");
            // The default list is stored in the metadata and not just shown, so saving without
            // touching the field still exports these three.
            if (valueAt(playData, "difficulties").isNull())
                setMember(playData, "difficulties", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{"easy", "normal", "hard"})));
            std::string joined;
            if (const rt::Array* names = valueAt(playData, "difficulties").asArray())
                for (const rt::Value& name : names->items) joined += (joined.empty() ? "" : ", ") + textOf(name);
            difficulties = field(prompt, x0, 402, 160, joined, "Difficulties:");
            difficulties->set_forceCase(2);
            // Each change parses the whole text again and replaces the list, so the metadata
            // follows the field even while a name is half typed.
            difficulties->onChange = rt::Value(rt::makeFunction("onChange", 2, [playData](std::span<const rt::Value> a) {
                setMember(playData, "difficulties", rt::Value(difficultyNames(a.size() > 1 ? textOf(a[1]) : "")));
                return rt::Value();
            }));
        }
        artist->onChange = storeInto("artist");
        charter->onChange = storeInto("charter");
        prompt->add(artist.get());
        prompt->add(charter.get());
        if (difficulties) prompt->add(difficulties.get());
        return rt::Value();
    });
    openSubState(rt::make<BasePrompt>(420, 160, "Metadata", rt::Value(onCreate)));
}

void ChartingState::saveQWeave() {
    if (!fileMenuReady()) return;
    // The callbacks below copy this reference, which keeps the editor alive until the dialog and
    // the questions are done.
    rt::Ref<ChartingState> self(this);
    fileMenuTrap([&] {
        fileDialog->openDirectory("Save Q-Weave Chart/Metadata JSONs", action("qweaveFolder", [self] {
            // The dialog's callback can run after the outer trap has returned, so it needs a trap
            // of its own.
            self->fileMenuTrap([self] {
                const std::string folder = withSlashes(textOf(self->fileDialog->path));
                std::string base = Paths::formatToSongPath(textOf(rt::getField(PlayState::SONG, "song")));
                // A song name may hold a folder part, which cannot be part of a file name:
                // "pack/song" is saved under "song".
                if (base.find('/') != std::string::npos) base = base.substr(base.find_last_of('/') + 1);
                // Brings the song data up to date with the editor before it is exported; without
                // it, the export could miss recent edits.
                self->updateChartData();
                const rt::Value exported = QWeave::exportChart(PlayState::SONG);
                const rt::Value chart = valueAt(exported, "chart");
                const rt::Value metadata = valueAt(exported, "metadata");
                // The pair names its difficulties, so that it can be read back.
                auto names = rt::make<rt::Array>();
                // The keys of the scroll speed map are the difficulty ids of the exported chart.
                if (const rt::StringMap* speeds = valueAt(chart, "scrollSpeed").asStringMap())
                    for (const auto& [id, speed] : speeds->entries()) names->push(id);
                setMember(valueAt(metadata, "playData"), "difficulties", rt::Value(names));
                self->openMetadataPrompt(metadata, false, [self, folder, base, chart, metadata](BasePrompt* prompt) {
                    // Cleared here so that a save from an earlier chain cannot trigger this
                    // chain's message.
                    self->overwriteSavedSomething = false;
                    const std::string metadataFile = folder + "/" + base + "-metadata.json";
                    // The steps are built from last to first because each is handed to the one
                    // before it: the chart is asked about first, then the metadata, then the
                    // message is shown.
                    auto finish = action("qweaveSaved", [self, folder] {
                        if (self->overwriteSavedSomething) self->showOutput("Files saved successfully to: " + folder + "!");
                    });
                    auto next = action("qweaveMetadata", [self, metadataFile, base, metadata, finish] {
                        self->overwriteCheck(metadataFile, base + "-metadata.json", VorpaJsonPrinter::print(metadata, kMetadataLines), finish);
                    });
                    self->overwriteCheck(folder + "/" + base + "-chart.json", base + "-chart.json",
                                         VorpaJsonPrinter::print(chart, kChartLines), next);
                    prompt->close();
                });
            });
        }));
    });
}

void ChartingState::convertToQWeave() {
    if (!fileMenuReady()) return;
    rt::Ref<ChartingState> self(this);
    fileMenuTrap([&] {
        fileDialog->open("song.json", "Open a Vorpa Engine Chart JSON", nullptr, action("vorpaChosen", [self] {
            self->fileMenuTrap([self] {
                const std::string path = withSlashes(textOf(self->fileDialog->path));
                const size_t slash = path.find_last_of('/');
                const rt::Value chart = Song::parseJSON(textOf(self->fileDialog->data),
                                                        slash == std::string::npos ? path : path.substr(slash));
                // Checked before the export, since JSON that parses need not be a chart.
                if (chart.isNull() || !rt::hasField(chart, "song")) {
                    self->showOutput("Error: File loaded is not a Vorpa Engine 0.x.x/ZRK 0.2.x.x chart.", true);
                    return;
                }
                const rt::Value exported = QWeave::exportChart(chart);
                const rt::Value qchart = valueAt(exported, "chart");
                const rt::Value metadata = valueAt(exported, "metadata");
                if (qchart.isNull() || metadata.isNull()) {
                    self->showOutput("Error: Chart loaded is invalid.", true);
                    return;
                }
                // The song's name comes from the metadata and not from the chosen file's name. It
                // is used both to find the other difficulties' files and to name the exported
                // pair.
                const std::string song = Paths::formatToSongPath(textOf(valueAt(metadata, "songName")));
                // The trailing slash is kept so that file names can be appended. A path without a
                // slash gives an empty folder, and the files are then looked up relative to the
                // working directory.
                const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
                self->openMetadataPrompt(metadata, true, [self, song, folder, qchart, metadata](BasePrompt* prompt) {
                    self->fileMenuTrap([&] { self->gatherDifficulties(song, folder, qchart, metadata); });
                    prompt->close();
                });
            });
        }));
    });
}

// Adds to qchart, in place, the speed and notes of each listed difficulty found beside the chosen
// chart, then the song's separate events, and finally asks for the output folder.
void ChartingState::gatherDifficulties(const std::string& song, const std::string& folder, const rt::Value& qchart,
                                       const rt::Value& metadata) {
    // Read only now, after the prompt, so it is the list as the user left it. An empty one ends
    // the export before any file is read.
    const rt::Array* names = valueAt(valueAt(metadata, "playData"), "difficulties").asArray();
    if (!names || names->items.empty()) {
        showOutput("Error: You need atleast one difficulty to export.", true);
        return;
    }
    const std::string normal = Paths::formatToSongPath(Difficulty::defaultDifficulty);
    for (const rt::Value& entry : names->items) {
        const std::string name = textOf(entry);
        const std::string suffix = name == normal ? "" : "-" + name;
        const std::string file = folder + song + suffix + ".json";
        // A missing difficulty file is only logged, so the others are still exported.
        if (!fs::is_regular_file(file)) {
            std::cout << "File not found: " << file << std::endl;
            continue;
        }
        const rt::Value chart = Song::parseJSON(readWhole(file), song + suffix);
        if (chart.isNull()) continue;
        const rt::Value own = valueAt(QWeave::exportChart(chart), "chart");
        // The export of this file is searched under the difficulty's own name. If speed or notes
        // are missing there, qchart keeps what it had for that name.
        const rt::Value speed = valueAt(valueAt(own, "scrollSpeed"), name);
        const rt::Value notes = valueAt(valueAt(own, "notes"), name);
        if (speed.isNull() || notes.isNull()) continue;
        // For the difficulty of the chosen chart this overwrites the values already there with
        // those just read from its file.
        setMember(valueAt(qchart, "scrollSpeed"), name, speed);
        setMember(valueAt(qchart, "notes"), name, notes);
    }
    const std::string eventsFile = folder + "events.json";
    if (fs::is_regular_file(eventsFile)) {
        const rt::Value parsed = Song::parseJSON(readWhole(eventsFile), "events");
        rt::Array* events = valueAt(qchart, "events").asArray();
        if (!parsed.isNull() && events) {
            if (const rt::Array* more = valueAt(valueAt(QWeave::exportChart(parsed), "chart"), "events").asArray())
                for (const rt::Value& event : more->items)
                    if (!event.isNull()) events->push(event);
            // The events file's entries were appended after the chart's own, so the list is put
            // back in time order. The comparison with zero turns the three-way result into the
            // "comes before" test that the sort takes.
            rt::boundedSort(events->items, [](const rt::Value& a, const rt::Value& b) { return QWeave::sortByTime(a, b) < 0; });
        }
    }
    rt::Ref<ChartingState> self(this);
    fileDialog->openDirectory("Save Q-Weave Chart/Metadata JSONs", action("qweaveOut", [self, song, qchart, metadata] {
        self->overwriteSavedSomething = false;
        std::string out = withSlashes(textOf(self->fileDialog->path));
        // The names below are joined with their own "/", so a slash at the end of the chosen
        // folder is removed first.
        if (out.ends_with('/')) out.pop_back();
        auto finish = action("qweaveSaved", [self, out] {
            if (self->overwriteSavedSomething) self->showOutput("Files saved successfully to: " + out + "!");
        });
        auto next = action("qweaveMetadata", [self, out, song, metadata, finish] {
            self->overwriteCheck(out + "/" + song + "-metadata.json", song + "-metadata.json",
                                 VorpaJsonPrinter::print(metadata, kMetadataLines), finish);
        });
        self->overwriteCheck(out + "/" + song + "-chart.json", song + "-chart.json", VorpaJsonPrinter::print(qchart, kChartLines),
                             next);
    }));
}

// Needs two files, asked for one after the other: the metadata dialog opens only once the chart
// has passed its check.
void ChartingState::convertFromQWeave() {
    if (!fileMenuReady()) return;
    rt::Ref<ChartingState> self(this);
    fileMenuTrap([&] {
        fileDialog->open("chart.json", "Open a Q-Weave Chart file", nullptr, action("qweaveChart", [self] {
            self->fileMenuTrap([self] {
                const rt::Value chart = rt::Json::parse(textOf(self->fileDialog->data));
                if (!chart.asRecord() || !present(chart, "version") || !present(chart, "notes") || !present(chart, "scrollSpeed")) {
                    self->showOutput("Error: File loaded is not a valid ZRK Q-Weave chart.", true);
                    return;
                }
                // The parsed chart is captured because this second dialog uses the same
                // fileDialog, whose data importQWeave then reads as the metadata.
                self->fileDialog->open("metadata.json", "Open a Q-Weave Metadata file", nullptr,
                                       action("qweaveMetadata", [self, chart] { self->importQWeave(chart); }));
            });
        }));
    });
}

void ChartingState::importQWeave(const rt::Value& chart) {
    rt::Ref<ChartingState> self(this);
    fileMenuTrap([&] {
        const rt::Value metadata = rt::Json::parse(textOf(fileDialog->data));
        const rt::Value timeChanges = valueAt(metadata, "timeChanges");
        // A "timeChanges" of the wrong kind throws here, while a missing or empty one gets the
        // message below. This also means that, after the null test in the next condition,
        // asArray() can be dereferenced.
        if (!timeChanges.isNull() && !timeChanges.asArray()) throw rt::Error(rt::Value("\"timeChanges\" is not a list"));
        if (!metadata.asRecord() || !present(metadata, "version") || !present(metadata, "playData") ||
            !present(metadata, "songName") || !present(valueAt(metadata, "playData"), "difficulties") ||
            timeChanges.isNull() || timeChanges.asArray()->items.empty()) {
            showOutput("Error: File loaded is not a valid ZRK Q-Weave metadata.", true);
            return;
        }
        const rt::Value songs = QWeave::convertToVorpa(chart, metadata);
        // Stops before the folder is asked for, as there would be no chart to write.
        if (valueAt(songs, "difficulties").isNull()) {
            showOutput("Error: No difficulties found.", true);
            return;
        }
        // The list is taken in the metadata's order, which is the order in which the files are
        // written and asked about.
        auto names = std::make_shared<std::vector<std::string>>();
        if (const rt::Array* list = valueAt(valueAt(metadata, "playData"), "difficulties").asArray())
            for (const rt::Value& name : list->items) names->push_back(textOf(name));
        fileDialog->openDirectory("Save Converted Vorpa JSONs", action("vorpaFolder", [self, songs, names] {
            const std::string chosen = withSlashes(textOf(self->fileDialog->path));
            std::string out = chosen;
            // Only this copy gets the trailing slash; the message shows the folder as it was
            // chosen.
            if (!out.ends_with('/')) out += '/';
            const std::string normal = Paths::formatToSongPath(Difficulty::defaultDifficulty);
            self->overwriteSavedSomething = false;
            // The names are copied into the chain, since saveConverted empties its list as it
            // goes.
            saveConverted(self, std::make_shared<ConvertedSongs>(ConvertedSongs{songs, *names, out, normal, chosen}));
        }));
    });
}
