#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orb/system/FieldPlace.h"
#include "runtime/ScriptChanges.h"
#include "runtime/ScriptHost.h"

// What scripts changed of the engine's global state (globalPlaces: the statics of every class built,
// the fields of OrbG's parts), so that it is given back when they end.
//
// Only what a script does by name is recorded: a field it writes, a method it calls on a holder
// of global places (the holder's numbers, switches and lists), a list it changes through the
// list's own methods or at an index (the list's entries). The game's own code writes its fields
// directly, so what the play state does when a script's call runs it (a script ending the song
// moves the story playlist on and adds up the scores) stays the game's.
//
// A place keeps what it held before the first change, what the last change left in it and the
// script that made that change; a list, the entries scripts added and those they took out. Once
// that script has ended, a place is given back if it still holds what the script left: the game
// has not written it since. A list loses the entries the scripts added and gets back those they
// took out, whatever else the game did with it. Places a change of is meant to outlast the script
// are kept (`keep`).
//
// A class whose members are first built after the watch (a script reaching it by name) has its
// statics watched from then on, before a script can change them (classesBuilt); they are handed
// to `placesAdded` too, for whoever else keeps what the places held.
class GlobalChanges final : public rt::ScriptChanges::Watcher {
public:
    using PlacesAdded = std::function<void(const std::vector<FieldPlace>& places)>;

    explicit GlobalChanges(PlacesAdded placesAdded = {}) : placesAdded_(std::move(placesAdded)) {}
    ~GlobalChanges();
    GlobalChanges(const GlobalChanges&) = delete;
    GlobalChanges& operator=(const GlobalChanges&) = delete;

    // From now on, changes of these places are recorded (the places there are at a switch), and
    // of the statics of classes built later.
    void watch(std::vector<FieldPlace> places);
    // Gives back what scripts that have ended changed; with `all`, what every script changed.
    void giveBack(bool all = false);
    // Whether anything is recorded.
    bool empty() const noexcept { return changed_.empty(); }

    // A static a script's change of is kept past the script, by its class's and its own name.
    static void keep(const std::string& className, const std::string& field);

    void before(rt::Object& holder, const rt::Member* field, bool throughSetter) override;
    void after() noexcept override;
    bool classesBuilt() noexcept override;

private:
    using Key = std::pair<const rt::Object*, const rt::Member*>;
    // What a place holds: its value, and a list's entries.
    struct Held {
        rt::Value value;
        std::optional<std::vector<rt::Value>> entries;
    };
    struct Changed {
        FieldPlace place;
        Held before;
        Held left;
        // Of a list that stayed the same list: the entries added and taken out.
        std::vector<rt::Value> added;
        std::vector<rt::Value> takenOut;
        // Given back through the field's setter: the script wrote it so.
        bool throughSetter = false;
        rt::ScriptHost::Life by;
    };
    struct Seen {
        size_t place;
        Held before;
        bool throughSetter;
        // Whether an object the place holds is recorded too: the field written by name. A method
        // (a setter among them) changes the objects of its holder's places in ways no write can
        // give back (a destroy), so of those only the numbers, switches and lists' entries are.
        bool objects;
    };

    PlacesAdded placesAdded_;
    std::vector<FieldPlace> places_;
    // The classes whose statics are among the places, and how many of the classes built
    // (ClassesBuilt) were looked at since the watch.
    std::unordered_set<const rt::ClassInfo*> classes_;
    size_t classesSeen_ = 0;
    std::unordered_map<const rt::Object*, std::vector<size_t>> byHolder_;
    std::unordered_map<const rt::Object*, size_t> lists_;
    // The statics kept (`keep`), found at each watch.
    std::unordered_set<const rt::Member*> kept_;
    std::map<Key, Changed> changed_;
    // The changes running now, innermost last.
    std::vector<std::vector<Seen>> running_;

    static Key keyOf(const FieldPlace& place) { return {place.owner(), place.field}; }
    // Takes in places not yet among them; the objects (holders and lists) to watch for them.
    std::vector<const rt::Object*> take(std::vector<FieldPlace> places);
    static Held held(const FieldPlace& place);
    static bool same(const Held& a, const Held& b);
    // Adds to a list's record the entries one change added and took out.
    static void entriesChanged(const std::vector<rt::Value>& before, const std::vector<rt::Value>& now, Changed& changed);
    void seen(size_t place, bool written, bool throughSetter, std::vector<Seen>& into);
    void giveBack(Changed& changed);
    static void giveBackEntries(rt::Array& list, const Changed& changed);
};
