#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/CycleCollector.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

// The file behind a save slot: one object per folder path and name, kept for the whole run. The
// first request reads the slot's file into `data`; `flush` writes `data` back as type-tagged
// text; `clear` deletes the file; at exit every object is written once more.
//
// Files live at the per-user data folder, then the folder path, then the name with ".sol".
// Folder paths that climb out (a ".." segment) or are absolute are refused, and a write goes to
// a temporary file that then replaces the old one, so a crash mid-write keeps the last save.
//
// `data` is always a record: a file that holds something else is read as an empty one, and a
// script that writes anything else into `data` is refused. The name and folder, which name the
// file, and the list of open objects are not writable by name. What the file held is freed when
// it is let go of, cycles among its containers included, and so is an object that only its own
// record still holds (a script that stored the save, or the object, in the save's data): the
// objects let go of by the list are looked at as others are opened, and at exit, once written,
// every object lets go of its record.
class OrbSharedObject : public rt::Object {
    RT_CLASS(OrbSharedObject);

public:
    // Results of `flush`.
    static constexpr int32_t FLUSHED = 0;
    static constexpr int32_t PENDING = 1;

    rt::Value data;
    std::string __localPath;
    std::string __name;
    // Whether a save of the game's is bound to it (OrbSave::ofTheGame): a script cannot give it
    // another record, whichever save it goes through.
    bool heldByTheGame = false;

    OrbSharedObject();
    // Lets go of the record before the collection of what the file held, which frees its cycles.
    ~OrbSharedObject() override;

    // Calls `visit` with what the object owns that a script can set: its record.
    void forEachKept(const rt::CycleCollector::Visit& visit) const;

    // The value, when it is a record; else raises "Invalid save data".
    static const rt::Value& recordOnly(const rt::Value& value);
    // Makes the record the slot's, letting go of what the file held.
    void set_data(rt::Value record);

    // Cached objects by id (folder path + "/" + name); made by `init`.
    static rt::Ref<rt::StringMap> all;
    // The application's meta data entries ("company", "file"); "" when missing. The start-up
    // code installs the reader of the application's meta data.
    static std::string (*metaEntry)(const std::string& key);

    // The cached object for the name and folder path, read from disk on first request. Raises
    // for an empty name or a folder path that leaves the save folder.
    static rt::Ref<OrbSharedObject> getLocal(const std::string& name, const rt::Value& localPath = {});
    // The text of the slot's file (new location first, then the older one), or null.
    static rt::Value getData(const std::string& name, const rt::Value& localPath = {});
    static std::string getPath(const std::string& localPath, const std::string& name);
    static std::string getLegacyPath(const std::string& localPath, const std::string& name);
    static std::string getDefaultLocalPath();
    static bool newExists(const std::string& name, const rt::Value& localPath = {});
    static bool legacyExists(const std::string& name, const rt::Value& localPath = {});
    static bool exists(const rt::Value& localPath, const std::string& name);
    static void init();
    // Writes every cached object; run when the program exits.
    static void onExit(int32_t exitCode);
    // Run at exit before the saves' last write, however the process ends (its run over, a crash,
    // the display lost inside a frame): the running game gives back there what scripts changed,
    // so that the files keep the player's own data. Set by the game.
    static void (*beforeLastWrite)();
    // Run once at exit, after onExit: every object empties its record, with the lists and records
    // in it, and lets go of it, which frees the cycles a script closed through a save's data once
    // the statics holding the saves go.
    static void letGoOfRecordsAtExit();
    // Frees each object held only through what it holds (its record, the saves and lists in it):
    // their records are emptied.
    static void letGoOfSelfHeld();
    // The per-user data folder (XDG data home on Linux, the roaming application data on
    // Windows) and the application's storage folder below it (ends in a separator).
    static std::string dataRoot();
    static std::string applicationStorageDirectory();

    // FLUSHED, or PENDING when the write failed. A record without fields writes nothing. Each
    // entry of the record that cannot be written (a function, lists nested past the writer's
    // depth) is left out, with a line on the console naming it, and the others are written.
    int32_t flush(int32_t minDiskSpace = 0);
    // The entries the last flush left out.
    const std::vector<std::string>& leftOut() const noexcept { return leftOut_; }
    // Empties the record in place, so that every save bound to this slot sees it emptied, and
    // deletes the file.
    void clear();

private:
    // The text of the record, without the entries that cannot be written.
    std::string writableText();
    // The record the file's text holds, or an empty one.
    void read(std::string_view text);

    // Every object now alive, for the looks above; and the look's due after as many are opened
    // as were left at the last one.
    static std::vector<OrbSharedObject*>& alive();
    static void openedOne();

    std::vector<std::string> leftOut_;
    // Whether a script opened the save: its file is then the script's own (rt::FileWrites).
    static bool openedByAScript() noexcept;
    const bool forScript_ = openedByAScript();
    // The containers the file's text gave: each collection frees those let go of since, with
    // their cycles, and the last one the rest.
    rt::CycleCollector fileContainers_;
};
