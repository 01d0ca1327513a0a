/*
 * Shows a file dialog and turns its answer into events on this object. browse() and save() both
 * end in showDialog(), whose handlers pass the answer to the open or the save methods; a save
 * keeps its bytes in data_ until the answer comes, and writes them then. The path the dialog gave
 * is also kept apart in dialogPath_, against which the script-facing versions of the select
 * methods check their argument.
 */
#include "platform/net/FileReference.h"

#include "platform/events/Event.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/ui/FileDialog.h"
#include "platform/utils/ByteArrayData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/FileWrites.h"
#include "runtime/Function.h"

namespace platform {

namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search goes on after the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, or the search would match at every position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The file dialog filter of a proposed file name: its extension, or none.
std::optional<std::string> extensionOf(const std::string& fileName) {
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    // A dot inside a folder name or at the very end gives no extension: "a.b/readme" and "name."
    // yield none, while "save.json" yields "json".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == fileName.size())
        return std::nullopt;
    return fileName.substr(dot + 1);
}

}  // namespace

FileReference::FileReference() = default;

std::string FileReference::get_name() const {
    const size_t slash = path_.find_last_of('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string FileReference::dialogFilter(const rt::Array& filters) {
    static const rt::Name extension("extension");
    std::string text;
    for (size_t i = 0; i < filters.items.size(); ++i) {
        if (i > 0) text += ';';
        // The inner call strips "*." and the outer one frees ";" to separate filters:
        // "*.png;*.ogg" followed by "*.txt" gives "png,ogg;txt".
        text += replaceAll(replaceAll(rt::getField(filters.items[i], extension).toString(), "*.", ""), ";", ",");
    }
    return text;
}

bool FileReference::browse(const rt::Ref<rt::Array>& typeFilter) {
    // An earlier choice and any unsaved data are forgotten before the dialog opens, so the name is
    // empty until a file is selected.
    data_ = rt::Value();
    path_.clear();
    openDialog(FileDialogType::OPEN, typeFilter ? std::optional(dialogFilter(*typeFilter)) : std::nullopt,
               std::nullopt, std::nullopt);
    // Says nothing about the user's choice, which arrives through the events.
    return true;
}

void FileReference::openDialog(FileDialogType type, const std::optional<std::string>& filter,
                               const std::optional<std::string>& defaultPath, const std::optional<std::string>& title) {
    showDialog(type, filter, defaultPath, title, false);
}

void FileReference::showDialog(FileDialogType type, const std::optional<std::string>& filter,
                               const std::optional<std::string>& defaultPath, const std::optional<std::string>& title,
                               bool saving) {
    auto dialog = rt::make<FileDialog>();
    // Captured by the handlers, so that this reference is still there when the dialog answers.
    rt::Ref<FileReference> self(this);
    dialog->onSelect = rt::Value(rt::makeFunction("onSelect", 1, [self, saving](std::span<const rt::Value> a) {
        const std::string path = a.empty() ? std::string() : a[0].toString();
        // Set before the handler runs, so that the same path handed back through the reflected
        // method passes checkDialogAnswer().
        self->dialogPath_ = path;
        saving ? self->saveFileDialog_onSelect(path) : self->openFileDialog_onSelect(path);
        return rt::Value();
    }));
    dialog->onCancel = rt::Value(rt::makeFunction("onCancel", 0, [self, saving](std::span<const rt::Value>) {
        saving ? self->saveFileDialog_onCancel() : self->openFileDialog_onCancel();
        return rt::Value();
    }));
    dialog->onError = rt::Value(rt::makeFunction("onError", 1, [self](std::span<const rt::Value> a) {
        self->dispatchIOError(a.empty() ? std::string() : a[0].toString());
        return rt::Value();
    }));
    dialog->browse(type, filter, defaultPath, title);
}

void FileReference::save(const rt::Value& data, const std::string& defaultFileName) {
    // For null no dialog is shown and no event follows.
    if (data.isNull()) return;
    if (const auto* bytes = data.as<rt::Bytes>()) {
        // The bytes are copied now, so changes made to the array while the dialog is open do not
        // reach the file.
        data_ = rt::Value(std::string(bytes->data.begin(), bytes->data.end()));
    } else {
        data_ = rt::Value(data.toString());
    }
    // A proposed "save.json" also makes "json" the dialog's filter.
    showDialog(FileDialogType::SAVE, extensionOf(defaultFileName), defaultFileName, std::nullopt, true);
}

void FileReference::openFileDialog_onSelect(const std::string& path) {
    path_ = path;
    dispatchEvent(rt::make<Event>(Event::SELECT));
}

void FileReference::openFileDialog_onCancel() { dispatchEvent(rt::make<Event>(Event::CANCEL)); }

void FileReference::saveFileDialog_onSelect(const std::string& path) {
    path_ = path;
    const std::string bytes = data_.isNull() ? std::string() : data_.toString();
    // Dropped before the write, so the data is no longer pending whether or not the write
    // succeeds.
    data_ = rt::Value();
    // The file the player chose is the game's.
    if (rt::FileWrites::write(path, bytes, rt::FileWrites::Whose::Game)) {
        // A result that tests true means failure here; path_ keeps the chosen path, and "select"
        // is not sent.
        dispatchIOError("Cannot write the file " + path);
        return;
    }
    dispatchEvent(rt::make<Event>(Event::SELECT));
}

void FileReference::saveFileDialog_onCancel() {
    // A cancelled save drops its data but leaves path_ as it was.
    data_ = rt::Value();
    dispatchEvent(rt::make<Event>(Event::CANCEL));
}

void FileReference::checkDialogAnswer(const std::string& path) const {
    // The empty test refuses every path before the first choice, even an empty one that would
    // compare equal.
    if (dialogPath_.empty() || path != dialogPath_)
        throw rt::Error(rt::Value("Only the file dialog chooses the file: " + path));
}

void FileReference::dispatchIOError(const std::string& text) {
    dispatchEvent(rt::make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text));
}

RT_REFLECT(FileReference, "openfl.net.FileReference", EventDispatcher) {
    r.construct([](rt::Args) { return rt::make<FileReference>(); });
    r.property("path", &FileReference::get_path);
    r.property("data", &FileReference::get_data);
    r.property("name", &FileReference::get_name);
    // The listed values stand in for omitted arguments: null for the filters here, an empty file
    // name for save.
    r.method("browse", &FileReference::browse, {rt::Value()});
    r.method("save", &FileReference::save, {""});
    // Scripts pass through the check, whereas the dialog's own handler calls the method directly
    // with the path just recorded.
    r.method("openFileDialog_onSelect", [](FileReference* f, const std::string& path) {
        f->checkDialogAnswer(path);
        f->openFileDialog_onSelect(path);
    });
    r.method("openFileDialog_onCancel", &FileReference::openFileDialog_onCancel);
    r.method("saveFileDialog_onSelect", [](FileReference* f, const std::string& path) {
        // Must come before the save handler, which writes to whatever path it is given.
        f->checkDialogAnswer(path);
        f->saveFileDialog_onSelect(path);
    });
    r.method("saveFileDialog_onCancel", &FileReference::saveFileDialog_onCancel);
}

}  // namespace platform
