#include "orb/system/GlobalChanges.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>

#include "orb/OrbBasic.h"
#include "orb/OrbG.h"
#include "orb/system/GlobalPlaces.h"
#include "orb/util/IOrbPool.h"
#include "orb/util/IOrbPooled.h"
#include "orb/util/Intact.h"
#include "orb/util/OrbSharedObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "runtime/Array.h"
#include "runtime/ClassesBuilt.h"
#include "runtime/Record.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptMemory.h"

namespace {

// The members a script's change of outlasts the script: the transition flags, which the next
// switch reads and clears, and the serializer's settings, which every later write follows.
std::vector<std::pair<std::string, std::string>>& keptNames() {
    static auto* names = new std::vector<std::pair<std::string, std::string>>{  // lives as long as the program
        {"orb.addons.transition.OrbTransitionableState", "skipNextTransIn"},
        {"orb.addons.transition.OrbTransitionableState", "skipNextTransOut"},
        {"haxe.Serializer", "USE_CACHE"},
        {"haxe.Serializer", "USE_ENUM_INDEX"}};
    return *names;
}

// How deep in a save's record a changed container makes the save written again once given back.
constexpr int32_t kSaveDepth = 3;
// How many of the changes left are named in the line that says so.
constexpr size_t kNamedLeft = 5;

// The same value: one object, or equal plain values (NaN the same as NaN).
bool identical(const rt::Value& a, const rt::Value& b) {
    if (a.kind() != b.kind()) return false;
    if (a.isFloat() && std::isnan(a.rawFloat())) return std::isnan(b.rawFloat());
    return a.isHeap() && !a.isString() ? a.rawObject() == b.rawObject() : a.equals(b);
}

// Two objects of one class with the same stored fields.
bool sameFields(const rt::Value& a, const rt::Value& b) {
    if (a.kind() != rt::ValueKind::Instance || b.kind() != rt::ValueKind::Instance) return false;
    const rt::ClassInfo* info = a.rawObject()->classInfo();
    if (!info || info != b.rawObject()->classInfo()) return false;
    for (const rt::Member* field : info->instanceFields())
        if (field->hasStorage() && !identical(field->plainRead(*field, a.rawObject()), field->plainRead(*field, b.rawObject())))
            return false;
    return true;
}

// Whether the place gives a new object at each read (a list converted from what the game stores,
// a getter's copy) rather than the object it holds.
bool readsCopies(const ScriptPlace& place) {
    if (place.kind != ScriptPlace::Kind::Member) return false;
    const rt::Value first = place.read().value;
    return first.isHeap() && !first.isString() && !identical(first, place.read().value);
}

// The same value as a place holds it: one object, or, from a place that makes its object at each
// read, containers of the same entries or objects of one class with the same stored fields.
bool sameValue(const ScriptPlace& place, const rt::Value& a, const rt::Value& b) {
    if (identical(a, b)) return true;
    if (a.kind() != b.kind() || !heldObject(a)) return false;
    if (a.kind() == rt::ValueKind::Instance) {
        if (!sameFields(a, b)) return false;
    } else {
        if (!holdsEntries(a)) return false;
        const std::vector<rt::Value> x = ScriptPlace::ofEntries(*a.rawObject()).read().items;
        const std::vector<rt::Value> y = ScriptPlace::ofEntries(*b.rawObject()).read().items;
        if (!std::equal(x.begin(), x.end(), y.begin(), y.end(), identical)) return false;
    }
    return readsCopies(place);
}

bool same(const ScriptPlace& place, const ScriptPlace::Held& a, const ScriptPlace::Held& b) {
    if (place.kind == ScriptPlace::Kind::State) return a.changes == b.changes;
    if (a.present != b.present) return false;
    if (place.kind == ScriptPlace::Kind::Entries)
        return std::equal(a.items.begin(), a.items.end(), b.items.begin(), b.items.end(), identical);
    return sameValue(place, a.value, b.value);
}

// A container whose entries are kept by key: a map or a record.
bool keyed(const rt::Object& container) {
    const rt::ValueKind kind = container.valueKind();
    return kind == rt::ValueKind::Record || kind == rt::ValueKind::StringMap || kind == rt::ValueKind::IntMap ||
           kind == rt::ValueKind::ObjectMap;
}

// An object the script did not make, whose members or entries a call may change.
bool gameObject(const rt::Value& value) { return heldObject(value) && !value.asFunction() && !value.rawObject()->madeByScriptWork(); }

// An object whose members no record keeps: one with a life of its own, or a pool, whose store
// holds whatever its takers last gave back (its count and its entries given back apart would hand
// out what is gone).
bool unrecorded(const rt::Value& value) { return ownLife(value) || dynamic_cast<const IOrbPool*>(value.rawObject()); }

// A game object destroyed since: out of the game, and without the parts its class always holds.
// (One a script only broke, a part of it nulled, gets back what it held.)
bool destroyed(const rt::Object& object) {
    const auto* basic = dynamic_cast<const OrbBasic*>(&object);
    return basic && !basic->exists && !intact(basic);
}

// What a list's entry given back may be: no object, or a whole one. A dead member taken out of its
// group comes back as it went, for the group to take up again.
bool usableEntry(const rt::Value& entry) { return !entry.isHeap() || entry.isString() || whole(entry); }

// Adds to a list's record what one change did to its entries: `before`, from the entry at `from`,
// became `now`. Only what lies between the entries both begin and end with is looked at, so that a
// change of one entry costs one entry's work: those taken out, each where the one before it went,
// then those put in their place. A change that undoes the last one recorded takes it off.
void entriesChanged(std::span<const rt::Value> before, std::span<const rt::Value> now, size_t from, bool scriptsAct,
                    std::vector<GlobalChanges::EntryChange>& entries) {
    size_t head = 0;
    while (head < before.size() && head < now.size() && identical(before[head], now[head])) ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < now.size() - head &&
           identical(before[before.size() - 1 - tail], now[now.size() - 1 - tail]))
        ++tail;
    const size_t at = from + head;
    const auto record = [&](const rt::Value& entry, size_t where, bool added) {
        if (!entries.empty() && entries.back().added != added && entries.back().at == where && identical(entries.back().entry, entry))
            entries.pop_back();
        else
            entries.push_back({entry, where, added, scriptsAct});
    };
    for (const rt::Value& entry : before.subspan(head, before.size() - head - tail)) record(entry, at, false);
    const std::span<const rt::Value> put = now.subspan(head, now.size() - head - tail);
    for (size_t i = 0; i < put.size(); ++i) record(put[i], at + i, true);
}

// An object (no plain value, no text) among a list's entries.
const rt::Object* entryObject(const rt::Value& entry) { return entry.isHeap() && !entry.isString() ? entry.rawObject() : nullptr; }

// A map's or record's entries as ScriptPlace reads them (key, value, ...), found by key through a
// hash that agrees with `identical`, so that comparing a map a script grew costs its size, not its
// size squared.
class EntriesByKey {
public:
    explicit EntriesByKey(const std::vector<rt::Value>& entries) : entries_(entries) {
        for (size_t i = 0; i + 1 < entries.size(); i += 2)
            if (valueAt_.emplace(entries[i], i + 1).second) keys_.push_back(entries[i]);
    }
    // Each key once, in the order it first came.
    const std::vector<rt::Value>& keys() const noexcept { return keys_; }
    bool has(const rt::Value& key) const { return valueAt_.contains(key); }
    // The value a key first came with.
    ScriptPlace::Held at(const rt::Value& key) const {
        const auto found = valueAt_.find(key);
        if (found == valueAt_.end()) return {rt::Value(), false, {}};
        return {entries_[found->second], true, {}};
    }

private:
    // Texts by their content, other heap values by address, ints by value; floats and the other
    // plain kinds, rarely keys, by kind alone.
    struct Hash {
        size_t operator()(const rt::Value& v) const noexcept {
            if (v.isString()) return std::hash<std::string>()(v.asString()->utf8());
            if (v.isHeap()) return std::hash<const void*>()(v.rawObject());
            if (v.isInt()) return std::hash<int32_t>()(v.rawInt());
            return static_cast<size_t>(v.kind());
        }
    };
    struct Same {
        bool operator()(const rt::Value& a, const rt::Value& b) const noexcept { return identical(a, b); }
    };
    const std::vector<rt::Value>& entries_;
    std::unordered_map<rt::Value, size_t, Hash, Same> valueAt_;
    std::vector<rt::Value> keys_;
};

// A save's record: the fields a script adds to it are its own.
bool saveRecord(const rt::Object& container) {
    if (!OrbSharedObject::all || container.valueKind() != rt::ValueKind::Record) return false;
    for (const auto& [id, open] : OrbSharedObject::all->entries())
        if (const auto* save = open.as<OrbSharedObject>(); save && save->data.rawObject() == &container) return true;
    return false;
}

// Whether `value`, or a container it holds to `depth` levels, is among `objects`.
bool reaches(const rt::Value& value, const std::unordered_set<const rt::Object*>& objects, int32_t depth) {
    if (!heldObject(value)) return false;
    if (objects.count(value.rawObject())) return true;
    if (depth == 0 || !holdsEntries(value)) return false;
    const ScriptPlace::Held entries = ScriptPlace::ofEntries(*value.rawObject()).read();
    return std::any_of(entries.items.begin(), entries.items.end(),
                       [&](const rt::Value& entry) { return reaches(entry, objects, depth - 1); });
}

// Writes again each save whose record holds what was given back: its file has what scripts left.
void writeSavesHolding(const std::unordered_set<const rt::Object*>& givenBack) {
    if (givenBack.empty() || !OrbSharedObject::all) return;
    std::vector<rt::Ref<OrbSharedObject>> saves;
    for (const auto& [id, open] : OrbSharedObject::all->entries())
        if (auto* save = open.as<OrbSharedObject>(); save && reaches(save->data, givenBack, kSaveDepth)) saves.emplace_back(save);
    for (const rt::Ref<OrbSharedObject>& save : saves) save->flush();
}

// Sets a flag for as long as it lives, and puts back what it held.
class Setting {
public:
    explicit Setting(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
    ~Setting() { flag_ = was_; }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

private:
    bool& flag_;
    bool was_;
};

std::string nameOf(const ScriptPlace& place) {
    const rt::ClassInfo* info = place.ofClass ? static_cast<const rt::ClassInfo*>(place.holder) : place.holder->classInfo();
    std::string name = info ? info->name() : std::string(rt::kindName(place.holder->valueKind()));
    if (place.kind == ScriptPlace::Kind::Member) return name + "." + place.member->name.str();
    if (place.kind == ScriptPlace::Kind::State) return name + " state";
    return name + (place.kind == ScriptPlace::Kind::Entry ? "[" + place.key.toString() + "]" : " entries");
}

}  // namespace

GlobalChanges::~GlobalChanges() { rt::ScriptChanges::watch(nullptr); }

void GlobalChanges::keep(const std::string& className, const std::string& member) { keptNames().emplace_back(className, member); }

bool GlobalChanges::keeps(const std::string& className, const std::string& member) {
    const std::vector<std::pair<std::string, std::string>>& names = keptNames();
    return std::find(names.begin(), names.end(), std::pair(className, member)) != names.end();
}

void GlobalChanges::watch(const std::vector<FieldPlace>& globals) {
    globalsLater_ = nullptr;
    startWatch();
    takeGlobals(globals);
    rt::ScriptChanges::watch(this);
}

void GlobalChanges::watchFindingGlobalsLater(std::function<std::vector<FieldPlace>()> globals) {
    globalsLater_ = std::move(globals);
    // Told before the first change (a new watch), which finds the globals first.
    rt::ScriptChanges::watch(this);
}

void GlobalChanges::findGlobals() {
    if (!globalsLater_) return;
    // Taken first: what the finding reads finds nothing left to find.
    const std::function<std::vector<FieldPlace>()> find = std::exchange(globalsLater_, nullptr);
    try {
        const std::vector<FieldPlace> globals = find();
        startWatch();
        takeGlobals(globals);
    } catch (...) {
        globalsLater_ = find;
        throw;
    }
}

void GlobalChanges::startWatch() {
    globalHolders_.clear();
    engineFields_.clear();
    engineHolders_.clear();
    kept_.clear();
    membersOf_.clear();
    settersOf_.clear();
    classes_.clear();
    withStatics_.clear();
    classesSeen_ = 0;
    for (const auto& [className, member] : keptNames())
        if (const rt::ClassInfo* info = rt::ClassInfo::byName(className))
            for (const rt::Member* found : {info->findStatic(rt::Name(member)), info->findInstance(rt::Name(member))})
                if (found) kept_.insert(found);
}

void GlobalChanges::takeGlobals(const std::vector<FieldPlace>& globals) {
    // (A holder now among the engine's globals has its changes in their record.)
    ++entriesGone_;
    std::vector<const rt::ClassInfo*> classes;
    for (const FieldPlace& place : globals) {
        if (place.ofClass) classes.push_back(place.ofClass);
        else globalHolders_.insert(place.holder.rawObject());
        if (!place.ofClass || place.ofClass == OrbG::staticClass()) {
            engineFields_.push_back(place);
            if (std::find(engineHolders_.begin(), engineHolders_.end(), place.owner()) == engineHolders_.end())
                engineHolders_.push_back(place.owner());
        }
        if (const rt::Value held = place.read(); held.asArray()) globalHolders_.insert(held.rawObject());
    }
    takeClasses(classes);
}

void GlobalChanges::takeClasses(const std::vector<const rt::ClassInfo*>& classes) {
    for (const rt::ClassInfo* info : classes)
        if (classes_.insert(info).second && !membersOf(*info, true).stored.empty()) withStatics_.push_back(info);
}

bool GlobalChanges::classesBuilt() noexcept {
    try {
        findGlobals();
        const std::vector<const rt::ClassInfo*> built = rt::ClassesBuilt::since(classesSeen_);
        std::vector<const rt::ClassInfo*> fresh;
        for (const rt::ClassInfo* info : built)
            if (!classes_.count(info)) fresh.push_back(info);
        const std::vector<FieldPlace> places = staticPlaces(fresh);
        takeGlobals(places);
        takeClasses(fresh);
        if (placesAdded_) placesAdded_(places);
        classesSeen_ += built.size();
        return true;
    } catch (...) {
        // Looked at again before the next change.
        return false;
    }
}

bool GlobalChanges::recorded(const rt::Object& holder) {
    // By class: a class's instances are alike in having lives of their own or not.
    const rt::ClassInfo* info = holder.classInfo();
    if (!info) return !unrecorded(rt::Value(&holder));
    const auto [at, fresh] = ownLifeClasses_.try_emplace(info, false);
    if (fresh) at->second = unrecorded(rt::Value(&holder));
    return !at->second;
}

bool GlobalChanges::isGlobal(const ScriptPlace& place) const { return place.ofClass || globalHolders_.count(place.holder); }

const GlobalChanges::Members& GlobalChanges::membersOf(const rt::ClassInfo& info, bool ofClass) {
    const auto [at, fresh] = membersOf_.try_emplace({&info, ofClass});
    if (!fresh) return at->second;
    // Callbacks too: the game's code sets and lets go of them natively as the other fields.
    for (const rt::Member* member : ofClass ? info.staticFields() : info.instanceFields(true)) {
        if (kept_.count(member)) continue;
        if (member->hasStorage()) at->second.stored.push_back(member);
        else if (member->propertyRead && !member->propertyWrite) at->second.given.push_back(member);
    }
    return at->second;
}

void GlobalChanges::see(const ScriptPlace& place, std::vector<Seen>& into) {
    Held now = place.read();
    entriesRead_ += now.items.size();
    // A value the game wrote over since is the game's now; a list keeps what scripts did to its
    // entries whatever the game did besides. One of an object deleted since is none. What a
    // change running around this one saw of the place, that change's call has written since: the
    // call records it as it ends.
    auto [found, at] = find(place);
    Record& record = *found;
    if (at != record.end() &&
        (at->second.alive.get() != place.holder ||
         (place.kind != ScriptPlace::Kind::Entries && !same(place, at->second.left, now) && !seenByRunning(place)))) {
        forget(record, at);
        at = record.end();
    }
    // A whole state is kept before the first change alone: the later ones find it kept, in the
    // record or by a change running around this one.
    if (at == record.end() && place.kind == ScriptPlace::Kind::State) {
        const Held* kept = keptByRunning(place);
        now = kept ? *kept : place.keep();
    }
    into.push_back({place, rt::Value(place.holder), std::move(now), -1, &record, at, entriesGone_});
}

void GlobalChanges::seeMembers(rt::Object& holder, bool ofClass, bool deep, Found& into) {
    if (!into.holders.insert(&holder).second) return;
    // What it keeps natively, which any of its methods may change.
    if (const auto state = ofClass ? std::nullopt : ScriptPlace::ofState(holder)) see(*state, into.seen);
    const rt::ClassInfo* info = ofClass ? static_cast<const rt::ClassInfo*>(&holder) : holder.classInfo();
    if (!info) return;
    for (const rt::Member* member : membersOf(*info, ofClass).stored) {
        see(ScriptPlace::ofMember(holder, *member, ofClass), into.seen);
        // A copy: looking into the value adds to `into.seen`, which may move its entries.
        const rt::Value held = into.seen.back().before.value;
        seeHeld(held, deep, into);
    }
}

void GlobalChanges::seeHeld(const rt::Value& value, bool members, Found& into) {
    if (value.kind() != rt::ValueKind::Instance || !gameObject(value) || unrecorded(value)) return;
    rt::Object& object = *value.rawObject();
    if (members && recorded(object)) seeMembers(object, false, false, into);
    if (holdsEntries(value) && into.containers.insert(&object).second) see(ScriptPlace::ofEntries(object), into.seen);
}

void GlobalChanges::seeCalled(rt::Object& holder, bool ofClass, Found& into) {
    seeMembers(holder, ofClass, ofClass, into);
    // What the holder gives only through a getter (a registry's list) may be a call's to change.
    const rt::ClassInfo* info = ofClass ? static_cast<const rt::ClassInfo*>(&holder) : holder.classInfo();
    for (const rt::Member* member : info ? membersOf(*info, ofClass).given : std::vector<const rt::Member*>()) {
        try {
            const rt::Value given = ScriptPlace::ofMember(holder, *member, ofClass).read().value;
            if (holdsEntries(given)) seeHeld(given, false, into);
        } catch (const rt::Error&) {
            // A getter that raises gives nothing to change.
        }
    }
    if (!ofClass && !globalHolders_.count(&holder)) return;
    for (rt::Object* engine : engineHolders_) seeMembers(*engine, engine->valueKind() == rt::ValueKind::Class, false, into);
    if (!ofClass) return;
    for (const rt::ClassInfo* info : withStatics_) seeMembers(*const_cast<rt::ClassInfo*>(info), true, false, into);
}

const rt::Member* GlobalChanges::setterOf(const rt::Object& holder, bool ofClass, const rt::Member& method) {
    const std::string& name = method.name.str();
    if (!name.starts_with("set_")) return nullptr;
    const rt::ClassInfo* info = ofClass ? static_cast<const rt::ClassInfo*>(&holder) : holder.classInfo();
    if (!info) return nullptr;
    const auto [at, fresh] = settersOf_.try_emplace({info, &method}, nullptr);
    if (!fresh) return at->second;
    const rt::Name propertyName(name.substr(4));
    const rt::Member* property = ofClass ? info->findStatic(propertyName) : info->findInstance(propertyName);
    if (property && property->kind == rt::Member::Kind::Property && property->propertyWrite && property->propertyRead &&
        !property->hasStorage() && !kept_.count(property))
        at->second = property;
    return at->second;
}

bool GlobalChanges::seeSetterOf(rt::Object& holder, const rt::Member& property, bool ofClass, Found& into) {
    try {
        see(ScriptPlace::ofMember(holder, property, ofClass), into.seen);
        return true;
    } catch (const rt::Error&) {
        // A getter that raises gives nothing to compare with: what the setter changes of the
        // stored members is still seen.
        return false;
    }
}

bool GlobalChanges::scriptsOwn() const {
    return std::none_of(running_.begin(), running_.begin() + static_cast<std::ptrdiff_t>(depth_),
                        [](const Running& running) { return running.call; });
}

bool GlobalChanges::seenByRunning(const ScriptPlace& place) const {
    for (size_t i = 0; i + 1 < depth_; ++i)
        for (const Seen& seen : running_[i].seen)
            if (seen.index < 0 && seen.place == place) return true;
    return false;
}

const GlobalChanges::Held* GlobalChanges::keptByRunning(const ScriptPlace& place) const {
    for (size_t i = 0; i < depth_; ++i)
        for (const Seen& seen : running_[i].seen)
            if (seen.index < 0 && seen.place == place && seen.before.value.kind() == rt::ValueKind::Instance) return &seen.before;
    return nullptr;
}

bool GlobalChanges::scriptsActOn(const rt::Object& container) const {
    return std::all_of(running_.begin(), running_.begin() + static_cast<std::ptrdiff_t>(depth_),
                       [&](const Running& running) { return !running.call || running.holder == &container; });
}

void GlobalChanges::before(rt::Object& holder, const rt::Member* field, bool) {
    Running& running = begin();
    running.holder = &holder;
    if (givingBack_) return;
    const Setting looking(looking_);
    try {
        if (!recorded(holder)) return;
        const bool ofClass = holder.valueKind() == rt::ValueKind::Class;
        const rt::Member* method = field && field->kind == rt::Member::Kind::Method ? field : nullptr;
        if (field && !method) {
            if (kept_.count(field)) return;
            if (field->hasStorage()) {
                see(ScriptPlace::ofMember(holder, *field, ofClass), running.seen);
                return;
            }
        }
        Found found{running.seen, {}, running.containers};
        if (field && !method) {
            if (field->propertyRead) {
                // A property without storage: read through its getter, with the stored members
                // of its holder that its setter may change.
                running.setter = seeSetterOf(holder, *field, ofClass, found);
                seeWrites(running);
                seeMembers(holder, ofClass, false, found);
                return;
            }
            // A setter with nothing to read back may change anything of its holder.
            seeWrites(running);
            seeCalled(holder, ofClass, found);
            return;
        }
        // A property's setter called by its name writes the property as its write by name does:
        // one without storage, which a call's look at the stored members misses, is read through
        // its getter.
        if (const rt::Member* property = method ? setterOf(holder, ofClass, *method) : nullptr)
            running.setter = seeSetterOf(holder, *property, ofClass, found);
        if (holdsEntries(rt::Value(&holder))) {
            found.containers.insert(&holder);
            see(ScriptPlace::ofEntries(holder), found.seen);
            // A display container is an object besides, with members a call may change.
            if (holder.valueKind() != rt::ValueKind::Instance) return;
        }
        running.call = true;
        seeWrites(running);
        seeCalled(holder, ofClass, found);
    } catch (...) {
        // What could not be looked at (no memory for it) is not recorded.
        running.seen.clear();
        running.containers.clear();
    }
}

void GlobalChanges::beforeEntry(rt::Object& container, const rt::Value& key) {
    Running& running = begin();
    running.holder = &container;
    if (givingBack_) return;
    const Setting looking(looking_);
    try {
        if (container.valueKind() == rt::ValueKind::Array) {
            if (!recorded(container) || !key.isInt() || key.rawInt() < 0) return;
            Seen seen{ScriptPlace::ofEntries(container), rt::Value(&container), {}, key.rawInt()};
            seen.before = readSeen(seen);
            ++entriesRead_;
            running.seen.push_back(std::move(seen));
            return;
        }
        see(ScriptPlace::ofEntry(container, key), running.seen);
    } catch (...) {
        running.seen.clear();
        running.containers.clear();
    }
}

void GlobalChanges::after() noexcept {
    Running& done = running_[--depth_];
    if (done.seesWrites && --seeingWrites_ == 0) rt::ScriptChanges::hearEntries(false);
    const Setting looking(looking_);
    // Taken out of its slot: a getter read below may begin a change of its own there. Its room
    // goes back to the slot after.
    std::vector<Seen> seen = std::move(done.seen);
    recordChanges(seen, done.call, done.setter);
    seen.clear();
    running_[depth_].seen = std::move(seen);
}

size_t GlobalChanges::seeingWritesOf(const rt::Object& object) const noexcept {
    if (givingBack_ || looking_ || !seeingWrites_ || object.madeByScriptWork()) return 0;
    size_t top = depth_;
    while (top > 0 && !running_[top - 1].seesWrites) --top;
    return top;
}

// A whole state a script's work changes by any route (a method of an object that holds it, the
// game's code a call runs, a write by name whose setter draws) is seen by the innermost change
// running, as a call of the state's own method is, unless a change running sees it already. With
// none running (the game's function a script calls directly), the change is recorded at once,
// with the count it is about to take.
bool GlobalChanges::stateChanging(rt::Object& holder) noexcept {
    if (givingBack_ || looking_) return false;
    const Setting looking(looking_);
    try {
        const std::optional<ScriptPlace> place = ScriptPlace::ofState(holder);
        if (!place || !recorded(holder)) return false;
        if (depth_ > 0) {
            for (size_t i = 0; i < depth_; ++i)
                for (const Seen& seen : running_[i].seen)
                    if (seen.place == *place) return true;
            see(*place, running_[depth_ - 1].seen);
            return true;
        }
        const rt::ScriptHost* by = rt::RunningScript::currentHost();
        if (!by) return false;
        std::vector<Seen> seen;
        see(*place, seen);
        Held now{rt::Value(), true, {}, seen.front().before.changes + 1};
        changed(seen.front(), std::move(now), *by, true);
    } catch (...) {
        // What could not be looked at (no memory for it) is not recorded.
    }
    return false;
}

// A container's entries are seen by the innermost change that runs the game's code, before that
// code first writes them, unless a change running sees them already: all of them, or, within that
// change, the entry it changes.
void GlobalChanges::entriesWriting(rt::Object& container) noexcept {
    const size_t top = seeingWritesOf(container);
    if (top == 0) return;
    for (size_t i = 0; i < depth_; ++i)
        if (running_[i].containers.count(&container)) return;
    for (size_t i = top; i < depth_; ++i)
        for (const Seen& seen : running_[i].seen)
            if (seen.place.holder == &container) return;
    Running& into = running_[top - 1];
    const Setting looking(looking_);
    try {
        if (!recorded(container)) return;
        into.containers.insert(&container);
        see(ScriptPlace::ofEntries(container), into.seen);
    } catch (...) {
        // What could not be looked at (no memory for it) is not recorded.
        into.containers.erase(&container);
    }
}

// So are an object's stored members, before the game's code takes it up anew (a recycled member of
// a group revived and loaded again), unless a change running sees them already.
void GlobalChanges::membersWriting(rt::Object& object) noexcept {
    const size_t top = seeingWritesOf(object);
    if (top == 0) return;
    for (size_t i = 0; i < depth_; ++i)
        for (const Seen& seen : running_[i].seen)
            if (seen.place.holder == &object) return;
    Running& into = running_[top - 1];
    const Setting looking(looking_);
    const size_t seen = into.seen.size();
    try {
        if (!recorded(object)) return;
        Found found{into.seen, {}, into.containers};
        seeMembers(object, false, false, found);
    } catch (...) {
        // What could not be looked at (no memory for it) is not recorded.
        into.seen.resize(seen);
    }
}

void GlobalChanges::recordChanges(const std::vector<Seen>& seen, bool call, bool setter) noexcept {
    const rt::ScriptHost* by = rt::RunningScript::currentHost();
    if (givingBack_ || !by) return;
    try {
        const bool setterExplained = setter && storedChangedBySetter(seen);
        for (const Seen& s : seen) {
            // The setter's property is what its holder's stored members give: they are given
            // back, and so is it, unless a change before this one had it in the record.
            if (setterExplained && &s == &seen.front()) {
                const auto [record, at] = find(s.place);
                if (at == record->end()) continue;
            }
            Held now = readSeen(s);
            if (s.index >= 0) {
                if (now.present == s.before.present && (!now.present || identical(now.value, s.before.value))) continue;
                changedEntries(s, s.before.present ? std::span(&s.before.value, 1) : std::span<const rt::Value>(),
                               now.present ? std::span(&now.value, 1) : std::span<const rt::Value>(), static_cast<size_t>(s.index), *by);
                continue;
            }
            if (same(s.place, now, s.before)) continue;
            if (s.place.kind == ScriptPlace::Kind::Entries && keyed(*s.place.holder)) {
                // A map's or record's entries are kept by key: each key of either side once.
                const EntriesByKey beforeByKey(s.before.items), nowByKey(now.items);
                std::vector<rt::Value> keys = beforeByKey.keys();
                for (const rt::Value& key : nowByKey.keys())
                    if (!beforeByKey.has(key)) keys.push_back(key);
                for (const rt::Value& key : keys) {
                    const Held before = beforeByKey.at(key);
                    const Held after = nowByKey.at(key);
                    const ScriptPlace place = ScriptPlace::ofEntry(*s.place.holder, key);
                    if (!same(place, before, after)) changed({place, s.held, before}, after, *by, call);
                }
            } else {
                changed(s, std::move(now), *by, call);
            }
        }
    } catch (...) {
        // What could not be recorded (no memory for it) stays as the script left it.
    }
}

bool GlobalChanges::storedChangedBySetter(const std::vector<Seen>& seen) {
    if (seen.empty()) return false;
    const rt::Object* holder = seen.front().place.holder;
    return std::any_of(seen.begin() + 1, seen.end(), [&](const Seen& s) {
        return s.index < 0 && s.place.holder == holder && s.place.kind == ScriptPlace::Kind::Member && s.place.member->hasStorage() &&
               !same(s.place, readSeen(s), s.before);
    });
}

GlobalChanges::Running& GlobalChanges::begin() {
    if (depth_ == running_.size()) running_.emplace_back();
    Running& running = running_[depth_++];
    running.seen.clear();
    running.containers.clear();
    running.call = false;
    running.setter = false;
    running.holder = nullptr;
    running.seesWrites = false;
    return running;
}

void GlobalChanges::seeWrites(Running& running) {
    if (running.seesWrites) return;
    running.seesWrites = true;
    if (seeingWrites_++ == 0) rt::ScriptChanges::hearEntries(true);
}

GlobalChanges::Held GlobalChanges::readSeen(const Seen& seen) {
    if (seen.index < 0) return seen.place.read();
    const std::vector<rt::Value>& items = static_cast<const rt::Array*>(seen.place.holder)->items;
    const auto at = static_cast<size_t>(seen.index);
    return at < items.size() ? Held{items[at], true, {}} : Held{rt::Value(), false, {}};
}

void GlobalChanges::changedEntries(const Seen& seen, std::span<const rt::Value> before, std::span<const rt::Value> now, size_t from,
                                   const rt::ScriptHost& by) {
    const ScriptPlace& place = seen.place;
    const auto [at, fresh] = entryFor(seen);
    Changed& changed = at->second;
    changed.by = by.life();
    entriesChanged(before, now, from, scriptsActOn(*place.holder), changed.entries);
    seenByOuter(place);
    // Changed back to what it held: nothing to give back.
    if (changed.entries.empty()) forget(recordOf(seen), at);
}

std::pair<GlobalChanges::Record::iterator, bool> GlobalChanges::entryFor(const ScriptPlace& place) {
    const auto made = recordOf(place).try_emplace(place);
    if (made.second) {
        made.first->second.place = place;
        made.first->second.alive = place.holder;
        made.first->second.made = ++changesMade_;
    }
    return made;
}

std::pair<GlobalChanges::Record::iterator, bool> GlobalChanges::entryFor(const Seen& seen) {
    if (seen.record && seen.entriesGone == entriesGone_ && seen.entry != seen.record->end()) return {seen.entry, false};
    const auto made = entryFor(seen.place);
    foundLast(seen.place, recordOf(seen.place), made.first);
    return made;
}

std::pair<GlobalChanges::Record*, GlobalChanges::Record::iterator> GlobalChanges::find(const ScriptPlace& place) {
    const LastMember& last = lastMember_;
    if (place.kind == ScriptPlace::Kind::Member && last.entriesGone == entriesGone_ && last.holder == place.holder &&
        last.member == place.member && last.ofClass == place.ofClass)
        return {last.record, last.entry};
    Record& record = recordOf(place);
    const auto at = record.find(place);
    if (at != record.end()) foundLast(place, record, at);
    return {&record, at};
}

void GlobalChanges::foundLast(const ScriptPlace& place, Record& record, Record::iterator entry) {
    if (place.kind == ScriptPlace::Kind::Member) lastMember_ = {place.holder, place.member, place.ofClass, &record, entry, entriesGone_};
}

void GlobalChanges::changed(const Seen& seen, Held now, const rt::ScriptHost& by, bool call) {
    const ScriptPlace& place = seen.place;
    if (place.kind == ScriptPlace::Kind::Entries) {
        changedEntries(seen, seen.before.items, now.items, 0, by);
        return;
    }
    if (ownLife(now.value) || ownLife(seen.before.value)) return;
    // What a method let go of into a pool may be another's already.
    if (call && dynamic_cast<const IOrbPooled*>(seen.before.value.rawObject())) return;
    // A mod saves its own data in fields of the save's record of its own, written by the script.
    if (place.kind == ScriptPlace::Kind::Entry && !seen.before.present && scriptsOwn() && saveRecord(*place.holder)) return;
    const auto [at, fresh] = entryFor(seen);
    Changed& changed = at->second;
    if (fresh) changed.before = seen.before;
    changed.by = by.life();
    changed.left = std::move(now);
    seenByOuter(place);
    // Changed back to what it held: nothing to give back.
    if (same(place, changed.left, changed.before)) forget(recordOf(seen), at);
}

void GlobalChanges::seenByOuter(const ScriptPlace& place) {
    for (size_t i = 0; i < depth_; ++i)
        for (Seen& seen : running_[i].seen)
            if (seen.place.holder == place.holder) seen.before = readSeen(seen);
}

std::vector<std::string> GlobalChanges::giveBack(Whose whose, Which which) {
    std::unordered_set<const rt::Object*> givenBack;
    std::set<std::string> left;
    size_t leftCount = 0;
    givingBack_ = true;
    struct GivingBack {
        bool& flag;
        ~GivingBack() { flag = false; }
    } const givingBack{givingBack_};
    // The game's work, though a script's call may have asked for it (a switch): what a converting
    // write makes of a value given back (a list copied as it is stored) is charged to no script and
    // is the game's, whose later changes are recorded as any of the game's.
    const rt::ScriptMemory::Uncharged gameWork;
    const auto taken = [&](const Changed& changed) { return !(whose == Whose::Ended && changed.by && *changed.by); };
    // What the engine's globals' lists get back comes back with what was changed of its own
    // members, whichever record that is in: a signal's entry the game's code destroyed as it took
    // it out is put back calling its listener again.
    std::unordered_set<const rt::Object*> comingBack;
    if (which == Which::Globals)
        for (const auto& [place, changed] : globals_)
            if (place.kind == ScriptPlace::Kind::Entries && taken(changed))
                for (const EntryChange& entry : changed.entries)
                    if (const rt::Object* object = entryObject(entry.entry); object && !entry.added) comingBack.insert(object);
    // Members and entries first, then lists and display containers, whose children come back by
    // what the members hold again (a cursor's bitmap), then whole states, over what a setter given
    // back drew on them (a sprite's size redrawing its drawing). Each the latest change first, as
    // the script's acts are undone: a place one act changed and a later act changed again through
    // another (a size and the scale it is read from, the cameras' colour and one camera's) ends
    // as it was before the first, whatever the places' addresses are.
    const auto turnOf = [](const ScriptPlace& place) {
        return place.kind == ScriptPlace::Kind::Entries ? 1 : place.kind == ScriptPlace::Kind::State ? 2 : 0;
    };
    // Whether the game changed a whole state since its script left it is seen as the give-back
    // begins: what the give-back's own writes draw on it goes as it is put back.
    std::unordered_map<const rt::Object*, uint64_t> statesFound;
    for (Record* record : {&globals_, &others_})
        for (const auto& [place, changed] : *record)
            if (place.kind == ScriptPlace::Kind::State && changed.alive.get() == place.holder) statesFound[place.holder] = place.read().changes;
    for (const int pass : {0, 1, 2}) {
        std::vector<std::pair<Record*, Record::iterator>> turn;
        for (Record* record : {&globals_, &others_}) {
            const bool whole = record == &globals_ || which == Which::Everything;
            if (!whole && comingBack.empty()) continue;
            for (auto at = record->begin(); at != record->end(); ++at)
                if (turnOf(at->second.place) == pass && taken(at->second) && (whole || comingBack.count(at->second.place.holder)))
                    turn.emplace_back(record, at);
        }
        std::sort(turn.begin(), turn.end(), [](const auto& a, const auto& b) { return a.second->second.made > b.second->second.made; });
        for (const auto& [record, at] : turn) {
            Changed& changed = at->second;
            try {
                const auto found = statesFound.find(changed.place.holder);
                switch (giveBack(changed, found == statesFound.end() ? nullptr : &found->second)) {
                    case Given::Back: givenBack.insert(changed.place.holder); break;
                    case Given::Left:
                        ++leftCount;
                        if (left.size() < kNamedLeft) left.insert(nameOf(changed.place));
                        break;
                    case Given::Nothing: break;
                }
            } catch (...) {
                // A setter that raises leaves the place as it is.
            }
            record->erase(at);
            ++entriesGone_;
        }
    }
    // A change running now (a script's call that asked for this) does not take what was given
    // back for one of its own. (Read with the give-back's flag still up: a getter may change
    // nothing the record keeps.)
    for (size_t i = 0; i < depth_; ++i)
        for (Seen& seen : running_[i].seen) seen.before = readSeen(seen);
    std::vector<std::string> lines;
    try {
        writeSavesHolding(givenBack);
    } catch (...) {
        lines.push_back("A save that holds what scripts changed could not be written again");
    }
    if (leftCount) {
        std::string named;
        for (const std::string& name : left) named += (named.empty() ? "" : ", ") + name;
        lines.push_back(std::to_string(leftCount) + " changes scripts made are left as they made them: their objects were destroyed since (" +
                        named + (leftCount > left.size() ? ", ..." : "") + ")");
    }
    return lines;
}

GlobalChanges::Given GlobalChanges::giveBack(Changed& changed, const uint64_t* stateFound) {
    const ScriptPlace& place = changed.place;
    // An object deleted since has nothing left to give back to.
    if (changed.alive.get() != place.holder) return Given::Nothing;
    if (!place.ofClass && destroyed(*place.holder)) return Given::Left;
    if (place.kind == ScriptPlace::Kind::Entries) {
        giveBackEntries(changed);
        return Given::Back;
    }
    Held now = place.read();
    if (place.kind == ScriptPlace::Kind::State && stateFound) now.changes = *stateFound;
    if (!same(place, now, changed.left) || same(place, now, changed.before)) return Given::Nothing;
    // An object since broken or destroyed is the repair's to mend.
    if (heldObject(changed.before.value) && !usable(changed.before.value)) return Given::Nothing;
    place.write(changed.before);
    return Given::Back;
}

// The changes are undone, the latest first: an entry added goes (from where it was put, or the
// last place that holds it, when the game moved it since); one taken out that can still be used
// comes back where it was: into a list whatever the game did with it besides, unless the game put
// that object back itself; into a display container, a child the script took out by the
// container's own method, or one the game's code took out that the engine's globals still hold
// (the game's sprite, the cursor's), not one whose owner went (the sprite of a camera destroyed
// since).
void GlobalChanges::giveBackEntries(const Changed& changed) {
    rt::Object& holder = *changed.place.holder;
    const std::vector<EntryChange>& entries = changed.entries;
    if (auto* list = dynamic_cast<rt::Array*>(&holder)) {
        auto& items = list->items;
        std::unordered_set<const rt::Object*> putBackByGame;
        for (const rt::Value& item : items)
            if (const rt::Object* object = entryObject(item)) putBackByGame.insert(object);
        for (const EntryChange& change : entries)
            if (change.added) putBackByGame.erase(entryObject(change.entry));
        for (auto change = entries.rbegin(); change != entries.rend(); ++change) {
            const rt::Value& entry = change->entry;
            if (change->added) {
                if (change->at < items.size() && identical(items[change->at], entry)) {
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(change->at));
                    continue;
                }
                const auto found = std::find_if(items.rbegin(), items.rend(), [&](const rt::Value& e) { return identical(e, entry); });
                if (found != items.rend()) items.erase(std::next(found).base());
                continue;
            }
            if (!usableEntry(entry) || putBackByGame.count(entryObject(entry))) continue;
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(change->at, items.size())), entry);
        }
        return;
    }
    auto& display = dynamic_cast<platform::DisplayObjectContainer&>(holder);
    for (auto change = entries.rbegin(); change != entries.rend(); ++change) {
        auto* child = change->entry.as<platform::DisplayObject>();
        if (!child) continue;
        if (change->added) {
            if (child->parent() == &display) display.removeChild(child);
            continue;
        }
        if (child->parent() || !usableEntry(change->entry) || (!change->scriptsAct && !heldByEngine(*child))) continue;
        display.addChildAt(rt::Ref<platform::DisplayObject>(child),
                           static_cast<int32_t>(std::min<size_t>(change->at, display.numChildren())));
    }
}

bool GlobalChanges::heldByEngine(const rt::Object& object) const {
    return std::any_of(engineFields_.begin(), engineFields_.end(), [&](const FieldPlace& place) { return place.read().rawObject() == &object; });
}
