#pragma once

#include <optional>
#include <vector>

#include "runtime/ClassInfo.h"

// A place of an object that a script may change: a member of an instance or of a class (its
// static), one entry of a map or record by its key, the entries of a list or the children of a
// display container, in order, or the whole state an object keeps natively (WholeState).
struct ScriptPlace {
    enum class Kind : uint8_t { Member, Entry, Entries, State };

    // What a place holds: a member's or entry's value (an entry may be absent), or the entries
    // (a map's or record's as its keys each followed by its value); of a whole state, the count
    // of its changes, with the state itself in `value` where it is kept (keep).
    struct Held {
        rt::Value value;
        bool present = true;
        std::vector<rt::Value> items;
        uint64_t changes = 0;
    };

    rt::Object* holder = nullptr;
    Kind kind = Kind::Member;
    const rt::Member* member = nullptr;
    bool ofClass = false;
    // An entry's key: a record's field by its name as text, a map's key as the map takes it.
    rt::Value key;

    static ScriptPlace ofMember(rt::Object& holder, const rt::Member& member, bool ofClass) {
        return {&holder, Kind::Member, &member, ofClass, {}};
    }
    static ScriptPlace ofEntry(rt::Object& container, const rt::Value& key) { return {&container, Kind::Entry, nullptr, false, key}; }
    static ScriptPlace ofEntries(rt::Object& container) { return {&container, Kind::Entries, nullptr, false, {}}; }
    // None for an object that keeps no state natively.
    static std::optional<ScriptPlace> ofState(rt::Object& holder);

    // What it holds now. A member is read as a script reads it: its stored value, or through its
    // getter when it has no storage.
    Held read() const;
    // What it holds now, to be put back: a whole state kept (its count alone is what read gives),
    // else what read gives.
    Held keep() const;
    // Puts back what it held: a member through its setter where it has one; an entry set, or
    // taken out when it was absent; a whole state kept. (Entries are given back by the record,
    // which knows their changes.)
    void write(const Held& held) const;

    // An order over places: by holder, kind, member and key.
    friend bool operator<(const ScriptPlace& a, const ScriptPlace& b);
    friend bool operator==(const ScriptPlace& a, const ScriptPlace& b) { return !(a < b) && !(b < a); }
};

// What the entries of a list, map, record or display container are: none for another object.
bool holdsEntries(const rt::Value& value);
// The keys of a map or record, as its entries' places name them.
std::vector<rt::Value> entryKeys(rt::Object& container);
