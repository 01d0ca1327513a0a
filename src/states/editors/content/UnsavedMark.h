#pragma once

#include <optional>
#include <string>

// An editor's unsaved mark: what it last loaded or saved, kept as the text its save writes, so
// that whether anything is unsaved is whether that text differs from the one its save would write
// now. An edit taken back leaves nothing to lose; an edit the editor's own bookkeeping missed is
// never taken for saved.
class UnsavedMark {
public:
    // What the editor holds, as `text`, is what was just loaded or saved.
    void take(std::string text);
    // Whether `now` (the text the editor's save would write) differs from the saved one; never
    // before the editor holds anything (nothing taken or forgotten yet), always once forgotten.
    bool differs(const std::string& now) const;
    // Nothing counts as saved until the next `take`.
    void forget();

    // A save handed `text` to its file dialog; once the dialog wrote it, `saveDone` takes it. A
    // cancelled or failed save leaves the mark as it was.
    void saving(std::string text);
    void saveDone();
    void saveDropped();

private:
    std::optional<std::string> saved_;
    std::optional<std::string> saving_;
    bool holds_ = false;
};
