#pragma once

#include <optional>
#include <string>

// What an editor holds of a modder's work, for the ways its screen ends that are not the
// editor's own: the window's close and errors that keep ending its frames.
class EditorWork {
public:
    // Whether the editor holds work that no file has.
    virtual bool unsavedWork() = 0;
    // The editor's own save, as its save button or key runs it.
    virtual void saveWork() = 0;
    // The unsaved work written to a dated backup in the editors' backup folder: its path; none
    // when nothing is unsaved. Raises when it cannot be written.
    virtual std::optional<std::string> backUpWork() = 0;

protected:
    ~EditorWork() = default;
};
