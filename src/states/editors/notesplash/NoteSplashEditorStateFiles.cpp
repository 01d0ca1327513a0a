// The note-splash editor's files: the skin saved as a JSON skin file, and a legacy text skin
// converted and offered as one.
#include <exception>

#include "backend/GameLog.h"
#include "backend/TextUtil.h"
#include "objects/Note.h"
#include "objects/NoteSplashConfig.h"
#include "orb/OrbG.h"
#include "orb/math/OrbMath.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Numbers.h"
#include "states/editors/notesplash/NoteSplashEditorState.h"
#include "states/editors/content/EditorFolders.h"

namespace {

// These lists fix the member order of the saved text. hasUnsavedEdits compares such texts, so the
// order also keeps a listed member's position in its record from counting as an edit. A new skin
// member belongs here if its place in the file matters.
const char* const SKIN_KEYS[] = {"animations", "allowRGB", "allowPixel", "rgb", "scale"};
const char* const ANIMATION_KEYS[] = {"prefix", "offsets", "indices", "fps", "name", "noteData"};
const char* const COLOUR_KEYS[] = {"b", "g", "r"};

// A copy of the record with the listed keys first, in that order, then the others as they are.
template <size_t N>
rt::Ref<rt::Record> ordered(const rt::Record& record, const char* const (&keys)[N]) {
    std::vector<std::pair<rt::Name, rt::Value>> fields;
    for (const char* key : keys)
        if (record.has(rt::Name(key))) fields.emplace_back(rt::Name(key), record.get(rt::Name(key)));
    for (const auto& [key, value] : record.fields()) {
        // Members outside the list are kept and follow the listed ones, so fields of a
        // hand-written skin that the editor does not know survive a save.
        bool listed = false;
        for (const char* known : keys) listed = listed || key == rt::Name(known);
        if (!listed) fields.emplace_back(key, value);
    }
    return rt::make<rt::Record>(std::move(fields));
}

// A number of a text skin's line: the float read from its start, 0 when there is none.
double numberOf(const std::vector<std::string>& parts, size_t i) {
    // A missing part counts as 0, so an offset line "12" reads as (12, 0).
    if (i >= parts.size()) return 0;
    try {
        size_t used = 0;
        // `stod` accepts trailing text, so "3.5px" gives 3.5. It throws when no number starts the
        // text or the number is out of range, and the catch turns both into 0; the finite check
        // does the same for "inf" and "nan".
        const double value = std::stod(parts[i], &used);
        return used > 0 && std::isfinite(value) ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Returns at least one part, even for empty text. Neighbouring separators give an empty part
// between them: "a,,b" splits into "a", "" and "b".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

// Builds the file text from reordered copies, so the config being edited keeps its own order and
// can be passed here at any time. A config that is not a record is written as it is.
std::string NoteSplashEditorState::skinText(const rt::Value& config) {
    const rt::Record* skin = config.asRecord();
    if (!skin) return rt::Json::stringify(config, "\t");
    rt::Ref<rt::Record> out = ordered(*skin, SKIN_KEYS);
    if (const rt::Record* animations = out->get("animations").asRecord()) {
        auto copy = rt::make<rt::Record>();
        // The animations themselves keep their order; only the members inside each one are
        // rearranged. An entry that is not a record passes through unchanged.
        for (const auto& [name, value] : animations->fields())
            copy->set(name, value.asRecord() ? rt::Value(ordered(*value.asRecord(), ANIMATION_KEYS)) : value);
        out->set("animations", rt::Value(copy));
    }
    if (const rt::Array* rgb = out->get("rgb").asArray()) {
        auto copy = rt::make<rt::Array>();
        // The position in this list is kept, including entries that are not records, such as null.
        for (const rt::Value& entry : rgb->items)
            copy->push(entry.asRecord() ? rt::Value(ordered(*entry.asRecord(), COLOUR_KEYS)) : entry);
        out->set("rgb", rt::Value(copy));
    }
    return rt::Json::stringify(rt::Value(out), "\t");
}

// The first line is the animation prefix, the second the two frame rates, and each later line an
// offset pair. Text that is blank, has one line or starts with a blank line gives the default
// config rather than an error.
rt::Value NoteSplashEditorState::parseTxt(const std::optional<std::string>& content) {
    rt::Value record = NoteSplashConfig::createConfig();
    if (!content || TextUtil::trim(*content).empty()) return record;
    const std::vector<std::string> lines = split(*content, '\n');
    if (lines.size() < 2 || TextUtil::trim(lines[0]).empty()) return record;

    // Only the end is trimmed, which also drops the carriage return left by splitting Windows line
    // ends at '\n'. Leading blanks stay part of the prefix.
    std::string base = lines[0];
    while (!base.empty() && std::isspace(static_cast<unsigned char>(base.back()))) base.pop_back();

    int32_t fpsLow = 22, fpsHigh = 26;
    if (const std::string fpsLine = TextUtil::trim(lines[1]); !fpsLine.empty()) {
        const std::vector<std::string> parts = split(fpsLine, ' ');
        // Each rate falls back on its own: "24" gives 24 and 26.
        fpsLow = parts.size() > 0 ? rt::parseInt(parts[0]).value_or(22) : 22;
        fpsHigh = parts.size() > 1 ? rt::parseInt(parts[1]).value_or(26) : 26;
    }

    // With no offset lines at all, this one pair serves every animation.
    std::vector<std::pair<double, double>> pairs{{0, 0}};
    if (lines.size() >= 3) {
        pairs.clear();
        for (size_t i = 2; i < lines.size(); ++i) {
            const std::string line = TextUtil::trim(lines[i]);
            // Blank lines are skipped without using up a pair, so the next offsets move up to the
            // next animation.
            if (line.empty()) continue;
            const std::vector<std::string> parts = split(line, ' ');
            pairs.emplace_back(numberOf(parts, 0), numberOf(parts, 1));
        }
    }
    // Offset lines that all are empty leave no pair to give the animations.
    if (pairs.empty()) throw rt::Error(rt::Value("Mod by 0 Error."));

    const rt::Array& lanes = rt::deref(Note::colArray);
    int32_t i = 0;
    // Each round makes one animation per lane, reusing pairs from the start when they run out.
    // With four lanes and six pairs, the first set takes pairs 0 to 3 and the second takes 4, 5, 0
    // and 1, ending at i = 8. Names in the second set end in "2", and `i` is also the note data.
    for (int32_t set = 1;; ++set) {
        for (const rt::Value& lane : lanes.items) {
            const std::string direction = lane.toString();
            const std::string name = set == 1 ? direction : direction + std::to_string(set);
            const auto& pair = pairs[static_cast<size_t>(OrbMath::wrap(i, 0, static_cast<int32_t>(pairs.size()) - 1))];
            record = NoteSplashConfig::addAnimationToConfig(
                record, 1, name, base + " " + direction + " " + std::to_string(set),
                rt::make<rt::Array>(std::initializer_list<rt::Value>{fpsLow, fpsHigh}),
                rt::make<rt::Array>(std::initializer_list<rt::Value>{pair.first, pair.second}), rt::make<rt::Array>(), i);
            ++i;
        }
        // Tested after a whole set, so no set is left partial. The lane test ends the loop when
        // there are no lanes, where `i` would never grow.
        if (static_cast<size_t>(i) >= pairs.size() || lanes.length() == 0) break;
    }
    return record;
}

void NoteSplashEditorState::loadTxt() {
    // The listeners are set up before the dialog opens, so its answer finds them in place; the
    // other dialogs here keep the same order.
    _listeners.begin(_file, _link, &NoteSplashEditorState::onLoadComplete, &NoteSplashEditorState::onLoadCancel, &NoteSplashEditorState::onLoadError);
    _file->browse(FileDialogListeners::filters("Select a note splash TXT", "*.txt"));
}

// Converts the chosen file and goes straight on to a save dialog; the skin open in the editor is
// not replaced.
void NoteSplashEditorState::onLoadComplete(const rt::Value&) {
    const rt::Ref<platform::FileReference> file = _listeners.end(_file);
    try {
        std::optional<std::string> content;
        std::string outName = "config.json";
        if (file && !file->get_path().empty()) {
            const std::string& path = file->get_path();
            content = FileDialogListeners::readChosenFile(path);
            if (!content) throw rt::Error(rt::Value("Could not read " + path));
            // The last four characters are taken as the extension: "old.txt" becomes "old.json".
            outName = (path.size() > 4 ? path.substr(0, path.size() - 4) : std::string()) + ".json";
        }
        const rt::Value record = parseTxt(content);
        // The converted skin ends in the same onSaveComplete as the editor's own save. Dropping
        // the pending save here keeps that callback from marking the open skin as saved.
        unsavedMark_.saveDropped();
        _listeners.begin(_file, _link, &NoteSplashEditorState::onSaveComplete, &NoteSplashEditorState::onSaveCancel, &NoteSplashEditorState::onSaveError);
        _file->save(rt::Value(skinText(record)), outName);
    } catch (const rt::Error& error) {
        GameLog::trace(std::string("Could not convert the text skin: ") + error.what());
        showError(std::string("Could not convert the text skin: ") + error.what());
    }
}

void NoteSplashEditorState::onLoadCancel(const rt::Value&) {
    _listeners.end(_file);
    FileDialogListeners::loadCancelled();
}

void NoteSplashEditorState::onLoadError(const rt::Value&) {
    _listeners.end(_file);
    FileDialogListeners::loadFailed([this](const std::string& message) { showError(message); });
}

void NoteSplashEditorState::saveSplash() {
    imageSkin = imageInputText->text;
    const std::string data = skinText(config);
    if (data.empty()) return;
    // The mark is given the exact text handed to the dialog. onSaveComplete confirms it, while a
    // cancel or an error drops it, so edits made while the dialog is open are not taken for saved
    // ones.
    unsavedMark_.saving(data);
    _listeners.begin(_file, _link, &NoteSplashEditorState::onSaveComplete, &NoteSplashEditorState::onSaveCancel, &NoteSplashEditorState::onSaveError);
    _file->save(rt::Value(data), editorfolders::savePath("images/", *imageSkin + ".json"));
}

// Between opening a skin and the next frame the mark still belongs to the previous skin, so no
// edits are reported until it has been retaken.
bool NoteSplashEditorState::hasUnsavedEdits() const { return !markOnNextFrame_ && unsavedMark_.differs(skinText(config)); }

void NoteSplashEditorState::onSaveComplete(const rt::Value&) {
    const rt::Ref<platform::FileReference> file = _listeners.end(_file);
    // Only the skin's own save counts; a converted text skin is another file.
    unsavedMark_.saveDone();
    FileDialogListeners::saved(file.get(), [this](const std::string& message) { showMessage(message, false); });
}

void NoteSplashEditorState::onSaveCancel(const rt::Value&) {
    _listeners.end(_file);
    unsavedMark_.saveDropped();
}

void NoteSplashEditorState::onSaveError(const rt::Value&) {
    _listeners.end(_file);
    unsavedMark_.saveDropped();
    FileDialogListeners::saveFailed([this](const std::string& message) { showError(message); });
}
