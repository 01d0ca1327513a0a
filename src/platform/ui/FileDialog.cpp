#include "platform/ui/FileDialog.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/app/MainThreadQueue.h"
#include "platform/ui/NativeFileDialog.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/ScriptErrand.h"
#include "runtime/ScriptHost.h"
#include "runtime/ScriptStarts.h"
#include "runtime/ThreadsAtExit.h"

namespace platform {

namespace {

void deliver(FileDialog& dialog, FileDialogType type, const FileDialogAnswer& answer) {
    switch (answer.kind) {
        case FileDialogAnswer::Kind::Selected:
            if (type == FileDialogType::OPEN_MULTIPLE && !dialog.onSelectMultiple.isNull()) {
                auto paths = rt::make<rt::Array>();
                for (const auto& p : answer.paths) paths->push(rt::Value(p));
                rt::callValue(dialog.onSelectMultiple, rt::Value(paths));
            } else if (!dialog.onSelect.isNull()) {
                rt::callValue(dialog.onSelect, rt::Value(answer.paths.front()));
            }
            return;
        case FileDialogAnswer::Kind::Cancelled:
            if (!dialog.onCancel.isNull()) rt::callValue(dialog.onCancel);
            return;
        case FileDialogAnswer::Kind::Failed:
            if (!dialog.onError.isNull()) rt::callValue(dialog.onError, rt::Value(answer.error));
            return;
    }
}

// The dialogs open now, each with the thread that waits for it. The program's exit closes them
// (FileDialog::closeAll, run at exit from the first dialog on), so that no worker outlives what
// it uses. Never destroyed: a worker may still look at it as the program exits. A dialog a
// script opened counts against the scripts' bound on threads until its worker ends, and is
// closed as the script ends.
struct OpenDialog {
    uint64_t id;
    std::thread worker;
    std::shared_ptr<FileDialogCancel> cancel;
    rt::Ref<FileDialog> dialog;
    std::unique_ptr<rt::ScriptStarts::Share> started;
    std::shared_ptr<rt::ScriptHost::Ending> ending;
};
struct OpenDialogs {
    std::mutex mutex;
    std::vector<OpenDialog> dialogs;
    uint64_t lastId = 0;
};

OpenDialogs& openDialogs() {
    static OpenDialogs* const open = [] {
        // What the workers load is loaded first, so that it is still there when the exit closes them.
        NativeFileDialog::prepare();
        auto* made = new OpenDialogs;
        std::atexit(FileDialog::closeAll);
        return made;
    }();
    return *open;
}

// On the main thread: the dialog's answer, unless the dialog was closed meanwhile.
void answered(uint64_t id, FileDialogType type, const FileDialogAnswer& answer) {
    std::optional<OpenDialog> done;
    {
        OpenDialogs& open = openDialogs();
        std::lock_guard lock(open.mutex);
        const auto it = std::find_if(open.dialogs.begin(), open.dialogs.end(), [id](const OpenDialog& d) { return d.id == id; });
        if (it == open.dialogs.end()) return;
        done = std::move(*it);
        open.dialogs.erase(it);
    }
    done->worker.join();
    deliver(*done->dialog, type, answer);
}

// On the dialog's worker: shows the dialog and hands its answer to the main thread, unless the
// dialog was closed meanwhile. For a script's dialog, what it takes is charged to the script.
void showAndAnswer(uint64_t id, const rt::ScriptHost::Life& forScript, const FileDialogRequest& request) {
    // What the dialog raises (no memory, no process for zenity) fails this browse only.
    FileDialogAnswer answer;
    try {
        const rt::ScriptErrand errand(forScript);
        answer = NativeFileDialog::show(request);
    } catch (const std::exception& e) {
        answer = {FileDialogAnswer::Kind::Failed, {}, e.what()};
    }
    std::lock_guard lock(openDialogs().mutex);
    if (request.cancel->cancelled()) return;
    try {
        MainThreadQueue::post([id, type = request.type, answer = std::move(answer)] { answered(id, type, answer); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "a file dialog's answer was lost: %s\n", error.what());
    }
}

// Closes the dialog `id` unanswered, waiting for its worker, if it is still open.
void closeDialog(uint64_t id) {
    std::optional<OpenDialog> closed;
    {
        OpenDialogs& open = openDialogs();
        std::lock_guard lock(open.mutex);
        const auto it = std::find_if(open.dialogs.begin(), open.dialogs.end(), [id](const OpenDialog& d) { return d.id == id; });
        if (it == open.dialogs.end()) return;
        it->cancel->cancel();
        closed = std::move(*it);
        open.dialogs.erase(it);
    }
    closed->worker.join();
}

// A script's dialog closes as the script ends: none of its callbacks is called afterwards. The
// dialog is cancelled at once and let go of at the main thread's next turn, out of the script's
// ending.
struct EndsWithScript final : rt::ScriptHost::Ending {
    explicit EndsWithScript(uint64_t id) : id(id) {}
    const uint64_t id;
    void scriptEnded() noexcept override {
        try {
            {
                OpenDialogs& open = openDialogs();
                std::lock_guard lock(open.mutex);
                for (const OpenDialog& dialog : open.dialogs)
                    if (dialog.id == id) dialog.cancel->cancel();
            }
            MainThreadQueue::post([id = id] { closeDialog(id); });
        } catch (const std::exception& error) {
            std::fprintf(stderr, "a file dialog did not close with its script: %s\n", error.what());
        }
    }
};

}  // namespace

bool FileDialog::browse(FileDialogType type, const std::optional<std::string>& filter,
                        const std::optional<std::string>& defaultPath, const std::optional<std::string>& title) {
    if (static_cast<int>(type) > static_cast<int>(FileDialogType::SAVE)) throw rt::Error(rt::Value("Invalid file dialog type"));
    FileDialogRequest request{type, filter.value_or(""), defaultPath.value_or(""), title.value_or(""), {}, {}};
    for (char** e = environ; e && *e; ++e) request.environment.emplace_back(*e);
    const auto cancel = std::make_shared<FileDialogCancel>();
    request.cancel = cancel;
    auto started = std::make_unique<rt::ScriptStarts::Share>();
    started->take(rt::ScriptStarts::threads);
    const rt::ScriptHost::Life forScript = rt::ScriptErrand::current();
    OpenDialogs& open = openDialogs();
    uint64_t id = 0;
    std::shared_ptr<EndsWithScript> ending;
    {
        std::lock_guard lock(open.mutex);
        id = ++open.lastId;
        if (forScript && *forScript) ending = std::make_shared<EndsWithScript>(id);
        // Room first: a worker started must be held.
        open.dialogs.reserve(open.dialogs.size() + 1);
        try {
            // The worker touches nothing of the dialog object: the list holds it for the main thread.
            std::thread worker([id, forScript, share = started.get(), request = std::move(request)] {
                rt::ThreadsAtExit::name("dialog");
                showAndAnswer(id, forScript, request);
                share->giveBack();
            });
            open.dialogs.push_back({id, std::move(worker), cancel, rt::Ref<FileDialog>(this), std::move(started), ending});
        } catch (const std::system_error&) {
            throw rt::Error(rt::Value("Cannot start the file dialog's thread"));
        }
    }
    if (ending) try {
            (*forScript)->endsWithIt(ending);
        } catch (...) {
            closeDialog(id);
            throw;
        }
    return true;
}

bool FileDialog::anyOpen() {
    OpenDialogs& open = openDialogs();
    std::lock_guard lock(open.mutex);
    return !open.dialogs.empty();
}

void FileDialog::closeAll() {
    std::vector<OpenDialog> closed;
    {
        OpenDialogs& open = openDialogs();
        std::lock_guard lock(open.mutex);
        closed = std::move(open.dialogs);
        open.dialogs.clear();
        for (const OpenDialog& dialog : closed) dialog.cancel->cancel();
    }
    for (OpenDialog& dialog : closed) dialog.worker.join();
}

RT_REFLECT(FileDialog, "lime.ui.FileDialog", rt::Object) {
    r.construct([](rt::Args) { return rt::make<FileDialog>(); });
    r.functionField("onSelect", &FileDialog::onSelect);
    r.functionField("onSelectMultiple", &FileDialog::onSelectMultiple);
    r.functionField("onCancel", &FileDialog::onCancel);
    r.functionField("onError", &FileDialog::onError);
    r.method("browse", &FileDialog::browse, {rt::Value(), rt::Value(), rt::Value(), rt::Value()});
}

}  // namespace platform
