/*
 * Chooses how a file dialog is shown and holds the parsing that both ways share. show tries the
 * portal, then zenity: an empty optional means that way could not run, while any answer, even
 * Cancelled, is final.
 */
#include "platform/ui/NativeFileDialog.h"

namespace platform {

std::string FileDialogRequest::env(std::string_view name) const {
    for (const auto& entry : environment) {
        // The strict size test makes entry[name.size()] valid, and the "=" there keeps PATH from
        // matching "PATHS=x". The first match wins.
        if (entry.size() > name.size() && entry[name.size()] == '=' && entry.compare(0, name.size(), name) == 0)
            return entry.substr(name.size() + 1);
    }
    return {};
}

FileDialogAnswer NativeFileDialog::show(const FileDialogRequest& request) {
    // A default answer is already Cancelled, so no dialog opens.
    if (request.cancel && request.cancel->cancelled()) return {};
    if (request.env("GROOBA_NO_FILE_PORTAL").empty()) {
        if (auto answer = showPortal(request)) return *answer;
    }
    if (auto answer = showZenity(request)) return *answer;
    FileDialogAnswer failed;
    failed.kind = FileDialogAnswer::Kind::Failed;
    failed.error = "no file dialog available: the desktop has neither a file-chooser portal nor zenity";
    return failed;
}

std::vector<std::vector<std::string>> NativeFileDialog::filterGroups(const std::string& filter) {
    std::vector<std::vector<std::string>> groups;
    size_t start = 0;
    // For "png,ogg;json" the first group ends at 7 and gives png and ogg; the next runs from 8 to
    // 12 and gives json; start 13 then ends the loop.
    while (start <= filter.size()) {
        size_t end = filter.find(';', start);
        if (end == std::string::npos) end = filter.size();
        std::vector<std::string> group;
        size_t at = start;
        while (at <= end) {
            size_t comma = filter.find(',', at);
            // A comma past the group's end belongs to a later group.
            if (comma == std::string::npos || comma > end) comma = end;
            std::string ext = filter.substr(at, comma - at);
            if (ext.rfind("*.", 0) == 0) ext.erase(0, 2);
            if (!ext.empty()) group.push_back(std::move(ext));
            at = comma + 1;
        }
        if (!group.empty()) groups.push_back(std::move(group));
        start = end + 1;
    }
    return groups;
}

}  // namespace platform
