#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbBasic.h"
#include "platform/events/EventListener.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "states/editors/content/FileReferenceCustom.h"

// One native file dialog at a time for an editor: open a file (its text lands in `data`), choose
// a folder, or save a text; the editor hears back through the callbacks of its request, which
// read `data` and `path`. `completed` is false while a dialog is pending, and turns true before
// the callback runs, so that the callback may start the next dialog.
class FileDialogHandler : public OrbBasic {
    RT_CLASS(FileDialogHandler);

public:
    FileDialogHandler();
    ~FileDialogHandler() override;

    rt::Ref<FileReferenceCustom> _fileRef;
    rt::Value onComplete;
    rt::Value onCancel;
    rt::Value onError;
    // The completion listener registered for "select" by the current request; null when idle.
    rt::Value _currentEvent;
    rt::Value data;
    rt::Value path;
    bool completed = true;

    // Each raises "You must finish previous operation before starting a new one." while a
    // dialog is pending. Without filters, `open` offers JSON files.
    void open(const std::optional<std::string>& defaultPath = {}, const std::optional<std::string>& title = {},
              const rt::Ref<rt::Array>& filters = nullptr, const rt::Value& onComplete = {},
              const rt::Value& onCancel = {}, const rt::Value& onError = {});
    void openDirectory(const std::optional<std::string>& title = {}, const rt::Value& onComplete = {},
                       const rt::Value& onCancel = {}, const rt::Value& onError = {});
    void save(const std::string& defaultFileName = "", const std::string& content = "",
              const rt::Value& onComplete = {}, const rt::Value& onCancel = {}, const rt::Value& onError = {});
    // Drops the request, its callbacks and the file reference: a late answer calls nothing.
    void destroy() override;

    void _startUp(const rt::Value& onComplete, const rt::Value& onCancel, const rt::Value& onError);
    void removeEvents();
    void onLoadComplete(const rt::Value& event = {});
    void onLoadDirectoryComplete(const rt::Value& event = {});
    void onSaveComplete(const rt::Value& event = {});
    void onCancelFn(const rt::Value& event = {});
    void onErrorFn(const rt::Value& event = {});

private:
    // Raises the error of a request made while one is pending, or without a file reference.
    void checkIdle() const;
    // Shows the request's dialog; when that fails, back to idle and the error goes on.
    void show(const std::function<void()>& dialog);
    // Registers one of the completion listeners below for "select".
    void listen(const rt::Ref<platform::EventListener>& listener);
    // Back to idle, then the callback when set.
    void finish(const rt::Value& callback);
    // Takes the cancel and error listeners off the file reference.
    void detach();

    // Points back at the handler for its listeners while it lives.
    std::shared_ptr<FileDialogHandler*> self_;
    rt::Ref<platform::EventListener> loadListener_;
    rt::Ref<platform::EventListener> directoryListener_;
    rt::Ref<platform::EventListener> saveListener_;
    rt::Ref<platform::EventListener> cancelListener_;
    rt::Ref<platform::EventListener> errorListener_;
};
