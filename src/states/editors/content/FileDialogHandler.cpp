/*
 * Runs one file dialog at a time and turns its outcome into a callback. `open`, `openDirectory`
 * and `save` each check that nothing is pending, store the callbacks, register the select listener
 * that fits and show the dialog. The event that answers it leads to one of the `on...` methods,
 * which records the result and ends in `finish`. The cancel and error listeners stay registered
 * until the handler is destroyed, while the select listener is changed for each operation.
 */
#include "states/editors/content/FileDialogHandler.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "backend/GameLog.h"
#include "platform/net/FileFilter.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

// The same event answers loading, choosing a folder and saving, so only the listener registered at
// the time tells them apart.
constexpr const char* kSelect = "select";
constexpr const char* kCancel = "cancel";
constexpr const char* kIOError = "ioError";

// The whole file, or nothing when it cannot be read. The path is the one the user chose.
std::optional<std::string> readWholeFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // Copying an empty file sets the fail bit on `text`, not on `in`, so an empty file gives an
    // empty string rather than nothing.
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

// A listener that calls `method` while the handler lives (`self` is cleared when it goes, and a
// file reference may outlive it); the handler stays alive while the call runs, even when a
// callback drops the editor's last reference to it.
rt::Ref<platform::EventListener> listener(const std::shared_ptr<FileDialogHandler*>& self,
                                          void (FileDialogHandler::*method)(const rt::Value&)) {
    // Captures the shared cell and not the handler itself: a counted reference here would form a
    // cycle, since the handler owns its listeners.
    return platform::EventListener::make([self, method](platform::Event&) {
        FileDialogHandler* handler = *self;
        if (!handler) return;
        rt::Ref<FileDialogHandler> keep(handler);
        (handler->*method)(rt::Value());
    });
}

}  // namespace

// The listeners copy `self_` while they are being built, so it must be declared before them in the
// class; members are initialised in declaration order, whatever the order written here.
FileDialogHandler::FileDialogHandler()
    : _fileRef(rt::make<FileReferenceCustom>()),
      self_(std::make_shared<FileDialogHandler*>(this)),
      loadListener_(listener(self_, &FileDialogHandler::onLoadComplete)),
      directoryListener_(listener(self_, &FileDialogHandler::onLoadDirectoryComplete)),
      saveListener_(listener(self_, &FileDialogHandler::onSaveComplete)),
      cancelListener_(listener(self_, &FileDialogHandler::onCancelFn)),
      errorListener_(listener(self_, &FileDialogHandler::onErrorFn)) {
    _fileRef->addEventListener(kCancel, cancelListener_);
    _fileRef->addEventListener(kIOError, errorListener_);
}

// The cell is cleared first, so a listener that something else still holds finds null and does
// nothing.
FileDialogHandler::~FileDialogHandler() {
    *self_ = nullptr;
    detach();
}

void FileDialogHandler::checkIdle() const {
    rt::deref(_fileRef);
    // Raised before `_startUp` runs, so a refused call leaves the pending operation's callbacks
    // and results untouched.
    if (!completed) throw rt::Error(rt::Value("You must finish previous operation before starting a new one."));
}

void FileDialogHandler::open(const std::optional<std::string>& defaultPath, const std::optional<std::string>& title,
                             const rt::Ref<rt::Array>& filters, const rt::Value& onComplete,
                             const rt::Value& onCancel, const rt::Value& onError) {
    checkIdle();
    _startUp(onComplete, onCancel, onError);
    rt::Ref<rt::Array> offered = filters;
    // Without filters the dialog offers JSON files only.
    if (!offered) offered = rt::make<rt::Array>(std::initializer_list<rt::Value>{
                      rt::Value(rt::make<platform::FileFilter>("JSON", "json"))});
    removeEvents();
    // Registered before the dialog is shown, so that an answer arriving during the call is not
    // missed.
    listen(loadListener_);
    show([&] { rt::deref(_fileRef).browseEx(platform::FileDialogType::OPEN, defaultPath, title, offered); });
}

void FileDialogHandler::openDirectory(const std::optional<std::string>& title, const rt::Value& onComplete,
                                      const rt::Value& onCancel, const rt::Value& onError) {
    checkIdle();
    _startUp(onComplete, onCancel, onError);
    removeEvents();
    listen(directoryListener_);
    show([&] { rt::deref(_fileRef).browseEx(platform::FileDialogType::OPEN_DIRECTORY, std::nullopt, title, nullptr); });
}

void FileDialogHandler::save(const std::string& defaultFileName, const std::string& content,
                             const rt::Value& onComplete, const rt::Value& onCancel, const rt::Value& onError) {
    checkIdle();
    _startUp(onComplete, onCancel, onError);
    removeEvents();
    listen(saveListener_);
    show([&] { rt::deref(_fileRef).save(rt::Value(content), defaultFileName); });
}

// Shows the dialog and, if that raises, makes the handler idle again before passing the exception
// on. Without this, `completed` would stay false and each later operation would be refused. No
// callback runs in that case; the caller gets the exception.
void FileDialogHandler::show(const std::function<void()>& dialog) {
    try {
        dialog();
    } catch (...) {
        // A dialog that could not be shown (a bad filter list from a script) leaves nothing
        // pending.
        removeEvents();
        completed = true;
        throw;
    }
}

// Both removals need `_fileRef`, so they come before it is cleared. The callbacks are dropped
// without being called, even when an operation is pending.
void FileDialogHandler::destroy() {
    removeEvents();
    detach();
    _fileRef = nullptr;
    _currentEvent = rt::Value();
    onComplete = onCancel = onError = rt::Value();
    data = path = rt::Value();
    completed = true;
    OrbBasic::destroy();
}

void FileDialogHandler::_startUp(const rt::Value& complete, const rt::Value& cancel, const rt::Value& error) {
    onComplete = complete;
    onCancel = cancel;
    onError = error;
    completed = false;
    // Cleared so that a cancelled or failed operation does not leave the previous file's content
    // or path to be read.
    data = path = rt::Value();
}

void FileDialogHandler::listen(const rt::Ref<platform::EventListener>& listener) {
    // Remembered because `removeEvents` must unregister this very listener later.
    _currentEvent = rt::Value(listener);
    rt::deref(_fileRef).addEventListener(kSelect, listener);
}

void FileDialogHandler::removeEvents() {
    if (_currentEvent.isNull()) return;
    // A value that is not a function, or a handler whose file reference is gone, leaves nothing to
    // unregister; the field is just cleared.
    if (auto* registered = _currentEvent.as<rt::Function>(); registered && _fileRef)
        _fileRef->removeEventListener(kSelect, rt::Ref<rt::Function>(registered));
    _currentEvent = rt::Value();
}

void FileDialogHandler::detach() {
    // Already done when `destroy` ran before the destructor.
    if (!_fileRef) return;
    _fileRef->removeEventListener(kCancel, cancelListener_);
    _fileRef->removeEventListener(kIOError, errorListener_);
}

// Ends an operation. The listener is removed and `completed` set before the callback runs, so the
// callback may start the next dialog from the same handler.
void FileDialogHandler::finish(const rt::Value& callback) {
    // A copy: the callback may destroy the handler, which clears the fields.
    const rt::Value call = callback;
    removeEvents();
    completed = true;
    if (!call.isNull()) rt::callValue(call);
}

// Sets `path` before reading, so an error callback can still tell which file failed; `data` stays
// null in that case. On success both are set by the time `onComplete` runs.
void FileDialogHandler::onLoadComplete(const rt::Value&) {
    const std::string chosen = rt::deref(_fileRef).get_path();
    path = rt::Value(chosen);
    auto text = readWholeFile(chosen);
    completed = true;
    if (!text) {
        // An unreadable choice is an input error, not a loaded file.
        GameLog::trace("Could not read file: " + chosen);
        finish(onError);
        return;
    }
    data = rt::Value(*text);
    GameLog::trace("Loaded file from: " + chosen);
    finish(onComplete);
}

void FileDialogHandler::onLoadDirectoryComplete(const rt::Value&) {
    path = rt::Value(rt::deref(_fileRef).get_path());
    completed = true;
    GameLog::trace("Loaded directory: " + path.toString());
    finish(onComplete);
}

void FileDialogHandler::onSaveComplete(const rt::Value&) {
    // The path comes from what the file reference recorded for the save; when it recorded none,
    // `path` is null and `onComplete` still runs.
    const std::optional<std::string>& saved = rt::deref(_fileRef)._trackSavedPath;
    path = saved ? rt::Value(*saved) : rt::Value();
    completed = true;
    GameLog::trace("Saved file to: " + path.toString());
    finish(onComplete);
}

// `path` and `data` are still null here, as `_startUp` left them.
void FileDialogHandler::onCancelFn(const rt::Value&) { finish(onCancel); }

void FileDialogHandler::onErrorFn(const rt::Value&) { finish(onError); }

RT_REFLECT(FileDialogHandler, "states.editors.content.FileDialogHandler", OrbBasic) {
    r.construct([](rt::Args) { return rt::make<FileDialogHandler>(); });
    r.field("_fileRef", &FileDialogHandler::_fileRef);
    r.functionField("onComplete", &FileDialogHandler::onComplete);
    r.functionField("onCancel", &FileDialogHandler::onCancel);
    r.functionField("onError", &FileDialogHandler::onError);
    r.functionField("_currentEvent", &FileDialogHandler::_currentEvent);
    r.field("data", &FileDialogHandler::data);
    r.field("path", &FileDialogHandler::path);
    r.field("completed", &FileDialogHandler::completed);
    // Scripts may omit trailing arguments; omitted filters arrive as null and so select the JSON
    // default in `open`.
    r.method("open", &FileDialogHandler::open,
             {rt::Value(), rt::Value(), rt::Value(), rt::Value(), rt::Value(), rt::Value()});
    r.method("openDirectory", &FileDialogHandler::openDirectory, {rt::Value(), rt::Value(), rt::Value(), rt::Value()});
    r.method("save", &FileDialogHandler::save, {"", "", rt::Value(), rt::Value(), rt::Value()});
    r.method("destroy", &FileDialogHandler::destroy);
    r.method("_startUp", &FileDialogHandler::_startUp);
    r.method("removeEvents", &FileDialogHandler::removeEvents);
    r.method("onLoadComplete", &FileDialogHandler::onLoadComplete, {rt::Value()});
    r.method("onLoadDirectoryComplete", &FileDialogHandler::onLoadDirectoryComplete, {rt::Value()});
    r.method("onSaveComplete", &FileDialogHandler::onSaveComplete, {rt::Value()});
    r.method("onCancelFn", &FileDialogHandler::onCancelFn, {rt::Value()});
    r.method("onErrorFn", &FileDialogHandler::onErrorFn, {rt::Value()});
}
