#pragma once

#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orb/system/FieldPlace.h"
#include "orb/system/ScriptPlace.h"
#include "runtime/ScriptChanges.h"
#include "runtime/ScriptHost.h"
#include "runtime/Weak.h"

// What scripts changed of what they did not make, so that it is given back when they end: any
// object of the game's, however a script reached it, through any member (a field, a callback, a property's
// setter, by name or by the setter's own name, with what it changes of its holder's stored
// members), any entry (of a list, a map, a record, the display list's children), the state an
// object keeps natively (a vector drawing's, kept whole at the first change, by whatever route the
// script's work reached it: WholeState), what a method it
// called changed of its holder (its members and the entries of the containers it holds; of one of
// the engine's globals, the engine's globals too; of a class, the objects its statics hold, and
// every class's statics with the entries of the containers they hold), and what the game's code a
// call runs changes through the same doors (ScriptChanges). Objects with lives of their own
// (states, tweens, timers, scripts) keep no record: a state mends its objects itself, the rest come
// and go.
//
// A place keeps what it held before the first change, what the last change left in it and the
// script that made that change; a list, the entries scripts added and those they took out. Once
// that script has ended, a place is given back if it still holds what the script left: the game
// has not written it since. Places are given back the latest change first, as acts are undone. A list loses the entries the scripts added and gets back those they
// took out, whatever else the game did with it, with what was changed of their own members (a
// signal's entry the game's code destroyed as it took it out); a display container loses the children they added,
// and gets back those they took out by its own methods, and those the game's code took out in a
// call of another object's that the engine's globals still hold (not a destroyed camera's sprite).
// A change whose object was destroyed since is left, and said. Fields a script adds to a save's
// record by its own writes are its own (a mod's data), and places meant to outlast the script are
// kept (`keep`). A save whose record holds what was given back is written again.
//
// The engine's globals (globalPlaces: the statics of every class, the fields of OrbG's parts and
// their lists, and what their lists get back) are given back as soon as their script ended, and
// before a state is left; the rest
// (the objects of a song, the game's settings and binds) at the switch after their script ended,
// so that what a mod did to its song's objects holds while its song plays.
//
// A class whose members are first built after the watch has its statics handed to `placesAdded`,
// for whoever else keeps what the places held.
class GlobalChanges final : public rt::ScriptChanges::Watcher {
public:
    using PlacesAdded = std::function<void(const std::vector<FieldPlace>& places)>;
    // Whose changes a give-back takes: those of scripts that ended, or every script's; of the
    // engine's globals only, or of everything.
    enum class Whose : uint8_t { Ended, All };
    enum class Which : uint8_t { Globals, Everything };

    // An entry a change added to a list or display container, or took out of it, and where.
    struct EntryChange {
        rt::Value entry;
        size_t at = 0;
        bool added = false;
        // Made by the script's own act on the container (a method of the container's it called),
        // not by the game's code that a call of another object's method ran.
        bool scriptsAct = false;
    };

    explicit GlobalChanges(PlacesAdded placesAdded = {}) : placesAdded_(std::move(placesAdded)) {}
    ~GlobalChanges();
    GlobalChanges(const GlobalChanges&) = delete;
    GlobalChanges& operator=(const GlobalChanges&) = delete;

    // From now on scripts' changes are recorded; `globals` are the engine's globals as they are now
    // (the places there are at a switch), whose changes are given back first.
    void watch(const std::vector<FieldPlace>& globals);
    // The same with the engine's globals found by `globals` when first needed: before the first
    // change is recorded, or at findGlobals(), whichever comes first. The game's first switch
    // watches so: its first frame needs none of it, and no script ran before.
    void watchFindingGlobalsLater(std::function<std::vector<FieldPlace>()> globals);
    // Finds the engine's globals a watch left for later, if it did.
    void findGlobals();
    // Gives back what scripts changed, as `whose` and `which` say; a line for each kind of change
    // that could not be given back.
    std::vector<std::string> giveBack(Whose whose = Whose::Ended, Which which = Which::Globals);
    // Whether anything is recorded.
    bool empty() const noexcept { return globals_.empty() && others_.empty(); }
    // How many entries of containers were read to keep what they held before a change, since the
    // record was made: what its changes cost.
    size_t entriesRead() const noexcept { return entriesRead_; }

    // A member (a static, or an instance's) a script's change of is kept past the script, by its
    // class's and its own name.
    static void keep(const std::string& className, const std::string& member);
    // Whether a change of the member is kept past its script.
    static bool keeps(const std::string& className, const std::string& member);

    void before(rt::Object& holder, const rt::Member* field, bool throughSetter) override;
    void beforeEntry(rt::Object& container, const rt::Value& key) override;
    void after() noexcept override;
    void entriesWriting(rt::Object& container) noexcept override;
    void membersWriting(rt::Object& object) noexcept override;
    bool classesBuilt() noexcept override;
    bool stateChanging(rt::Object& holder) noexcept override;

private:
    using Held = ScriptPlace::Held;
    struct Changed {
        ScriptPlace place;
        // The holder, watched so that one deleted since is known (a class is never deleted).
        rt::Weak<rt::Object> alive;
        // Of a member or entry: what it held before the first change and after the last.
        Held before;
        Held left;
        // Of entries: those added and those taken out, in the order of the changes (a change
        // that undoes the one before it takes it off), given back latest first.
        std::vector<EntryChange> entries;
        rt::ScriptHost::Life by;
        // When the first change was recorded, counted over the record's changes.
        uint64_t made = 0;
    };
    using Record = std::map<ScriptPlace, Changed>;
    // What a give-back did with a change: gave it back, found nothing to give back (the game
    // wrote the place since, or its object is gone), or left it (its object was destroyed).
    enum class Given : uint8_t { Back, Nothing, Left };
    // A place as a change running now found it, holding its holder for the change. A change of
    // one entry of a list (`index`, set, pushed or popped) sees that entry only, not the list.
    // The record the place's changes go to and its entry there (or the record's end), found as the
    // change began: they hold while `entriesGone` is the record's count (entriesGone_).
    struct Seen {
        ScriptPlace place;
        rt::Value held;
        Held before;
        int64_t index = -1;
        Record* record = nullptr;
        Record::iterator entry{};
        uint64_t entriesGone = 0;
    };
    // A change running now: the places it may change, the containers whose entries it sees, and
    // whether it is a method's call, whose writes are its method's rather than the script's own.
    // One that runs the game's code (a call, a setter) sees the entries of any list, map or record
    // as that code first writes them (entriesWriting), not before.
    struct Running {
        std::vector<Seen> seen;
        std::unordered_set<const rt::Object*> containers;
        bool call = false;
        // A property without storage set through its setter, by name or by the setter's name: the
        // property is seen first, through its getter.
        bool setter = false;
        // The object changed (or whose method is called).
        const rt::Object* holder = nullptr;
        bool seesWrites = false;
    };
    // The places a change may reach, as they are found: each holder's members once, and each
    // container's entries once.
    struct Found {
        std::vector<Seen>& seen;
        std::unordered_set<const rt::Object*> holders;
        std::unordered_set<const rt::Object*>& containers;
    };

    PlacesAdded placesAdded_;
    // What finds the engine's globals, while a watch left them for later.
    std::function<std::vector<FieldPlace>()> globalsLater_;
    // The classes whose members are built, with statics a script can write among them, and how
    // many of the classes built (ClassesBuilt) were looked at since the watch.
    std::unordered_set<const rt::ClassInfo*> classes_;
    std::vector<const rt::ClassInfo*> withStatics_;
    size_t classesSeen_ = 0;
    // The engine's globals: the holders of its places and the lists they hold; and the places of
    // OrbG and its parts, and those holders, which a class's method may change.
    std::unordered_set<const rt::Object*> globalHolders_;
    std::vector<FieldPlace> engineFields_;
    std::vector<rt::Object*> engineHolders_;
    // The members kept (`keep`), found at each watch.
    std::unordered_set<const rt::Member*> kept_;
    // Whether objects of a class are kept by no record (lives of their own, pools), found once per
    // class.
    std::unordered_map<const rt::ClassInfo*, bool> ownLifeClasses_;
    // What of each class (its statics, or an instance's members) a call may change, found once:
    // the members it stores (what a getter gives may be made at the read, or be derived from what
    // it stores, a size from a scale), and the members it only gives through a getter (a
    // registry's list), whose entries a call may change.
    struct Members {
        std::vector<const rt::Member*> stored;
        std::vector<const rt::Member*> given;
    };
    std::map<std::pair<const rt::ClassInfo*, bool>, Members> membersOf_;
    // The property each class's method is the setter of (setterOf), found once.
    std::map<std::pair<const rt::ClassInfo*, const rt::Member*>, const rt::Member*> settersOf_;
    Record globals_;
    Record others_;
    // How many times an entry was taken out of a record, or the engine's globals taken anew, which
    // may move a place to the other record: what a change found of a record before holds while
    // the count is the same.
    uint64_t entriesGone_ = 0;
    uint64_t changesMade_ = 0;
    // The entry of the member place a change found or made last, with its record, while
    // `entriesGone` is entriesGone_: a loop's writes of one field find it again without a search.
    struct LastMember {
        const rt::Object* holder = nullptr;
        const rt::Member* member = nullptr;
        bool ofClass = false;
        Record* record = nullptr;
        Record::iterator entry{};
        uint64_t entriesGone = 0;
    } lastMember_;
    // The record and the entry of `place` there, or the record's end.
    std::pair<Record*, Record::iterator> find(const ScriptPlace& place);
    void foundLast(const ScriptPlace& place, Record& record, Record::iterator entry);
    // The changes running now, innermost last, in slots kept for the next ones (a deque: a slot
    // stays where it is while changes within it begin).
    std::deque<Running> running_;
    size_t depth_ = 0;
    // How many of them see writes of entries as they are made.
    size_t seeingWrites_ = 0;
    // Set while changes are given back: their writes are no script's.
    bool givingBack_ = false;
    // Set while the record looks at places: what a getter it reads writes is not the change's.
    bool looking_ = false;
    size_t entriesRead_ = 0;

    // Forgets what the last watch found, and finds the members kept.
    void startWatch();
    // Takes in the engine's globals among `globals`.
    void takeGlobals(const std::vector<FieldPlace>& globals);
    // The slot of a change that begins now.
    Running& begin();
    // From now on the change running sees writes of entries as they are made.
    void seeWrites(Running& running);
    // How deep the innermost change that sees the game's code's writes of the object runs (its
    // slot + 1), or 0 when none does (none runs, the object is the script's, the record itself
    // writes or looks).
    size_t seeingWritesOf(const rt::Object& object) const noexcept;
    // Records what the places a change ended found changed.
    void recordChanges(const std::vector<Seen>& seen, bool call, bool setter) noexcept;
    // Whether a property's setter (its property seen first, through its getter) changed stored
    // members of the property's holder.
    static bool storedChangedBySetter(const std::vector<Seen>& seen);
    // Whether changes of the object are recorded: it has no life of its own.
    bool recorded(const rt::Object& holder);
    const Members& membersOf(const rt::ClassInfo& info, bool ofClass);
    // Takes in classes whose members are built.
    void takeClasses(const std::vector<const rt::ClassInfo*>& classes);
    void see(const ScriptPlace& place, std::vector<Seen>& into);
    // What a method's call may change (see above).
    void seeCalled(rt::Object& holder, bool ofClass, Found& into);
    // The members the holder stores and the entries of the containers they hold; with `deep`, the
    // members of the objects they hold too.
    void seeMembers(rt::Object& holder, bool ofClass, bool deep, Found& into);
    // The children of a display container of the game's a member holds; with `members`, an object's
    // members. (A list's, map's or record's entries are seen as they are written.)
    void seeHeld(const rt::Value& value, bool members, Found& into);
    // The property without storage whose setter the method is (`set_x` of `x`); none for any other
    // method.
    const rt::Member* setterOf(const rt::Object& holder, bool ofClass, const rt::Member& method);
    // Sees the property a setter sets (first of the places a change sees), through its getter;
    // false when the getter raises.
    bool seeSetterOf(rt::Object& holder, const rt::Member& property, bool ofClass, Found& into);
    // Whether a change made now is one the script made itself, no method it called.
    bool scriptsOwn() const;
    // Whether a change running around the one beginning now saw the place.
    bool seenByRunning(const ScriptPlace& place) const;
    // The whole state a change running now kept of the place, if one did.
    const Held* keptByRunning(const ScriptPlace& place) const;
    // Whether a change of the container made now is the script's own act on it: no change runs
    // around it but the script's call of a method of the container's.
    bool scriptsActOn(const rt::Object& container) const;
    Record& recordOf(const ScriptPlace& place) { return isGlobal(place) ? globals_ : others_; }
    // The record's entry for a place, made with the place and its holder when it is new (true).
    std::pair<Record::iterator, bool> entryFor(const ScriptPlace& place);
    // The same for the place a change found, where it found it when that still holds; and the
    // record the place's entries are in.
    std::pair<Record::iterator, bool> entryFor(const Seen& seen);
    Record& recordOf(const Seen& seen) { return seen.record && seen.entriesGone == entriesGone_ ? *seen.record : recordOf(seen.place); }
    // Takes the entry out of the record.
    void forget(Record& record, Record::iterator at) {
        record.erase(at);
        ++entriesGone_;
    }
    bool isGlobal(const ScriptPlace& place) const;
    // Records a change a script made now, in a method's `call` or by its own act.
    void changed(const Seen& seen, Held now, const rt::ScriptHost& by, bool call);
    // Records what a change did to a list's or display container's entries: `before` became
    // `now`, from the entry at `from` on.
    void changedEntries(const Seen& seen, std::span<const rt::Value> before, std::span<const rt::Value> now, size_t from,
                        const rt::ScriptHost& by);
    // What the place a change found holds now: the entry of a list it changes, or the place.
    static Held readSeen(const Seen& seen);
    // Outer changes running now of the same holder take what an inner one left as theirs to
    // compare with.
    void seenByOuter(const ScriptPlace& place);
    // `stateFound`: of a whole state, its count of changes as the give-back began.
    Given giveBack(Changed& changed, const uint64_t* stateFound);
    void giveBackEntries(const Changed& changed);
    // Whether one of the engine's globals' places holds the object.
    bool heldByEngine(const rt::Object& object) const;
};
