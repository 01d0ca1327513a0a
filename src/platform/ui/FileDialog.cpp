#include "platform/ui/FileDialog.h"

#include <unistd.h>

#include <system_error>
#include <thread>

#include "platform/app/MainThreadQueue.h"
#include "platform/ui/NativeFileDialog.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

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

}  // namespace

bool FileDialog::browse(FileDialogType type, const std::optional<std::string>& filter,
                        const std::optional<std::string>& defaultPath, const std::optional<std::string>& title) {
    if (static_cast<int>(type) > static_cast<int>(FileDialogType::SAVE)) throw rt::Error(rt::Value("Invalid file dialog type"));
    FileDialogRequest request{type, filter.value_or(""), defaultPath.value_or(""), title.value_or(""), {}};
    for (char** e = environ; e && *e; ++e) request.environment.emplace_back(*e);
    // The worker only moves the reference along; its count changes on the main thread alone.
    rt::Ref<FileDialog> self(this);
    try {
        std::thread([self = std::move(self), request = std::move(request)]() mutable {
            // What the dialog raises (no memory, no process for zenity) fails this browse only.
            FileDialogAnswer answer;
            try {
                answer = NativeFileDialog::show(request);
            } catch (const std::exception& e) {
                answer = {FileDialogAnswer::Kind::Failed, {}, e.what()};
            }
            MainThreadQueue::post([self = std::move(self), type = request.type, answer = std::move(answer)] {
                deliver(*self, type, answer);
            });
        }).detach();
    } catch (const std::system_error&) {
        throw rt::Error(rt::Value("Cannot start the file dialog's thread"));
    }
    return true;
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
