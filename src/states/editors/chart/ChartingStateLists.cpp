// The chart editor's name lists that mods extend with files: characters, stages, note types and
// events, and the two drop-downs of note types and events.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/TextUtil.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "objects/Note.h"
#include "runtime/Array.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// Only string entries can match, so a null or a number in the list never equals a name, and the
// comparison is exact, including case.
bool contains(const rt::Array& list, const std::string& name) {
    return std::any_of(list.items.begin(), list.items.end(),
                       [&](const rt::Value& v) { return v.isString() && v.toString() == name; });
}

// Sets a drop-down's labels, keeping the chosen label where it still exists.
void relist(VorpaUIDropDownMenu& dropDown, const rt::Ref<rt::Array>& labels) {
    // Taken as a copy before the list is replaced, so the label is still at hand afterwards
    // whatever set_list does to the selection.
    const std::optional<std::string> chosen = dropDown.selectedLabel;
    dropDown.set_list(labels);
    dropDown.set_selectedLabel(chosen);
}

// "n. name" for every entry after the first, which keeps its own label.
rt::Ref<rt::Array> numbered(const std::vector<std::string>& names, bool firstEmpty) {
    // The number in a label is the entry's index: "", "Hurt", "Alt" become "", "1. Hurt", "2.
    // Alt". Callers keep the labels in step with their source list, because the mouse code uses
    // the drop-down's selectedIndex directly as an index into eventsList and noteTypes.
    auto labels = rt::make<rt::Array>();
    for (size_t i = 0; i < names.size(); ++i)
        labels->push(i == 0 ? (firstEmpty ? std::string() : names[0]) : std::to_string(i) + ". " + names[i]);
    return labels;
}

}  // namespace

// Collects names in two passes, first the lines of the merged text list, then the files in the
// directories found for the path. A name keeps the place of its first appearance, so the text list
// decides the order and files only add what it lacks.
rt::Ref<rt::Array> ChartingState::loadFileList(const std::string& path, const std::optional<std::string>& optionalList,
                                               const rt::Ref<rt::Array>& fileTypes) {
    std::vector<std::string> extensions;
    // Without file types only .json counts. A null type becomes an empty extension, which every
    // file name ends with, so such files are listed under their whole name.
    if (fileTypes)
        for (const rt::Value& type : fileTypes->items) extensions.push_back(type.isNull() ? "" : type.toString());
    else
        extensions.emplace_back(".json");

    auto result = rt::make<rt::Array>();
    if (optionalList)
        for (const std::string& line : Mods::mergeAllTextsNamed(*optionalList)) {
            const std::string name = TextUtil::trim(line);
            if (!name.empty() && !contains(*result, name)) result->push(name);
        }
    for (const std::string& folder : Mods::directoriesWithFile("assets/shared/", path)) {
        for (const std::string& entry : GameFiles::listDirectory(folder)) {
            const std::string file = TextUtil::trim(entry);
            const std::string full = folder + "/" + file;
            if (GameFiles::isDirectory(full) || file.starts_with("readme.")) continue;
            for (const std::string& ext : extensions) {
                // The size test leaves out a file that is nothing but its extension: ".txt"
                // against ".txt" is 4 >= 4, and would otherwise give an empty name.
                if (ext.size() >= file.size() || !full.ends_with(ext)) continue;
                const std::string name = file.substr(0, file.size() - ext.size());
                // Files that differ only in extension share one entry: Hurt.txt and Hurt.lua both
                // give "Hurt", which is pushed once.
                if (!contains(*result, name)) {
                    result->push(name);
                    break;
                }
            }
        }
    }
    return result;
}

// Rebuilds each list together with its drop-down, and only if that drop-down exists; otherwise the
// list keeps its earlier contents.
void ChartingState::reloadNotesDropdowns() {
    if (eventDropDown) {
        eventsList = rt::make<rt::Array>();
        const rt::Ref<rt::Array> names =
            loadFileList("custom_events/", std::nullopt, rt::make<rt::Array>(std::initializer_list<rt::Value>{".txt"}));
        for (const rt::Value& name : names->items) {
            // loadFileList returns bare names without their folder, so the path has to be resolved
            // again to read the text. An unreadable file gives an empty description but keeps its
            // entry.
            const std::string file = Paths::getPath("custom_events/" + name.toString() + ".txt", "TEXT", std::nullopt, true);
            const std::optional<std::string> description = GameFiles::readText(file);
            eventsList->push(rt::make<rt::Array>(std::initializer_list<rt::Value>{
                name, rt::Value(description.value_or(""))}));
        }
        // Inserting the k-th default at index k puts the defaults in front in their own order: A
        // and B before X and Y goes through A, X, Y to A, B, X, Y.
        if (defaultEvents)
            for (size_t k = 0; k < defaultEvents->items.size(); ++k)
                eventsList->items.insert(eventsList->items.begin() + static_cast<std::ptrdiff_t>(k), defaultEvents->items[k]);
        std::vector<std::string> labels;
        // An entry without a string name gets an empty label instead of being left out, since a
        // skipped label would shift all later ones against eventsList.
        for (const rt::Value& pair : eventsList->items) {
            const rt::Array* entry = pair.asArray();
            labels.push_back(entry && entry->get(0).isString() ? entry->get(0).toString() : std::string());
        }
        relist(*eventDropDown, numbered(labels, true));
    }

    if (noteTypeDropDown) {
        auto types = rt::make<rt::Array>(std::initializer_list<rt::Value>{".txt", ".lua", ".hx"});
        noteTypes = loadFileList("custom_notetypes/", std::nullopt, types);
        if (Note::defaultNoteTypes)
            for (size_t k = 0; k < Note::defaultNoteTypes->items.size(); ++k) {
                const rt::Value& type = Note::defaultNoteTypes->items[k];
                // A default that was also found as a file stays where the file scan put it and is
                // not listed twice.
                if (contains(*noteTypes, type.toString())) continue;
                // Repeated defaults are skipped, so k can run past the end: A, A, B over an empty
                // list reaches k = 2 with one entry, and B goes in at 1. An iterator beyond the
                // end would be undefined.
                const size_t at = std::min(k, noteTypes->items.size());
                noteTypes->items.insert(noteTypes->items.begin() + static_cast<std::ptrdiff_t>(at), type);
            }
        if (Song::chartPath && !Song::chartPath->empty()) {
            std::string folder = *Song::chartPath;
            std::replace(folder.begin(), folder.end(), '\\', '/');
            // Keeps everything up to and including the last slash: "charts/song/hard.json" gives
            // "charts/song/". A path without a slash gives an empty folder, so the name below is
            // then relative to the working directory.
            folder = folder.substr(0, folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/') + 1);
            // The chart's own folder may lie anywhere the user saved it.
            std::ifstream in(folder + "notetypes.txt", std::ios::binary);
            if (in) {
                std::stringstream text;
                text << in.rdbuf();
                std::stringstream lines(TextUtil::trim(text.str()));
                for (std::string line; std::getline(lines, line);) {
                    const std::string type = TextUtil::trim(line);
                    // Types named beside the chart go after all others, so they do not move the
                    // indexes of the entries already there.
                    if (!contains(*noteTypes, type)) noteTypes->push(type);
                }
            }
        }
        std::vector<std::string> names;
        for (const rt::Value& type : noteTypes->items) names.push_back(type.toString());
        relist(*noteTypeDropDown, numbered(names, false));
    }
}
