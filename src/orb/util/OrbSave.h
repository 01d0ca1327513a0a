#pragma once

#include <string>

#include "orb/util/IOrbDestroyable.h"
#include "orb/util/OrbSharedObject.h"
#include "runtime/EReg.h"
#include "runtime/Reflect.h"

// A named persistent save slot. Binding opens the slot's file object, whose record `data` is;
// what is written into `data` is stored by the next `flush`. Failures come back as results and as
// `status` (see OrbSaveStatus), reported to the engine log, never raised.
//
// A save has one record, the one its file gets: `data` is the shared object's record itself, so
// a script that gives `data` (or the shared object's `data`) another record gives the file that
// record, and one that gives either something that is no record is refused. What binds the save
// to its file (`_sharedObject`, `status`, the shared object's name and folder) is not writable by
// name.
//
// A save the game's own code bound (the player's: settings, binds, scores) stays the game's: a
// script may read and add to its record, flush it and erase it, but binding it elsewhere, closing
// or destroying it, and giving it (or its file's object) another record are script errors. A
// save a script bound itself is the script's to do anything with.
class OrbSave : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbSave);

public:
    OrbSave();

    rt::Value status;
    rt::Ref<OrbSharedObject> _sharedObject;

    // Bound: the shared object's record. Unbound: what was last set, which a bind replaces.
    rt::Value get_data() const;
    // Bound, the value must be a record (else "Invalid save data"): it becomes the slot's record.
    rt::Value set_data(const rt::Value& value);

    // The name and path of the binding; null unless bound.
    rt::Value get_name() const;
    rt::Value get_path() const;
    bool get_isBound() const;

    // Binds to a name and an optional folder path, both validated first.
    bool bind(const std::string& name, const rt::Value& path = {});
    bool flush(int32_t minFileSize = 0);
    bool close(int32_t minFileSize = 0);
    // Deletes the slot's file and empties its record.
    bool erase();
    // Unbinds without writing.
    void destroy() override;
    // Whether the game's own code bound it, not a script.
    bool ofTheGame() const noexcept { return ofTheGame_; }
    bool isEmpty() const;
    // Copies the values of another slot in (all, or only those this one lacks), then flushes,
    // and erases the other slot's file unless asked not to.
    bool mergeDataFrom(const std::string& name, const rt::Value& path = {}, bool overwriteData = false,
                       bool eraseSave = true, int32_t minFileSize = 0);
    bool mergeData(const rt::Value& sourceData, bool overwriteData = false, int32_t minFileSize = 0);
    // Calls `visit` with what the save owns that a script can set: its file object, its status
    // and the data it holds unbound.
    void forEachKept(const rt::CycleCollector::Visit& visit) const;

    // True when bound; otherwise reports why not.
    bool checkStatus();
    // Binds again to the name and folder of the last bind, as after a failed write; false when
    // the save was never bound.
    bool rebind();

    // Runs of the characters not allowed in save names and paths (blank, " ~ ' % , & < \ > ; ? :
    // #); scripts may put another pattern in its place.
    static rt::Ref<rt::EReg> invalidChars;

    // The text with every run that `invalidChars` matches replaced by one "-".
    static std::string validate(const std::string& text);
    static std::string validateAndWarn(const std::string& text, const std::string& field);
    static bool hasInvalidChars(const std::string& text);

private:
    // Raises the script error for `act` when a script would do it to the game's save.
    void refuseScript(const char* act) const;
    void unbind();

    bool ofTheGame_ = false;
    rt::Value unboundData_;
    // The name and folder of the last bind, as given to it.
    std::string boundName_;
    rt::Value boundPath_;
};
