#include "orb/system/GlobalChanges.h"

#include <algorithm>
#include <cmath>
#include <set>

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

// What a list's entry given back may be: no object, or one still usable.
bool usableEntry(const rt::Value& entry) { return !entry.isHeap() || entry.isString() || usable(entry); }

// The first of `entries` that is `entry`; none when there is none.
std::vector<rt::Value>::iterator find(std::vector<rt::Value>& entries, const rt::Value& entry) {
    return std::find_if(entries.begin(), entries.end(), [&](const rt::Value& e) { return identical(e, entry); });
}

// Each entry of `from` that `other` lacks, as many times as it lacks it.
std::vector<rt::Value> without(std::vector<rt::Value> from, std::vector<rt::Value> other) {
    std::vector<rt::Value> left;
    for (const rt::Value& entry : from) {
        const auto at = find(other, entry);
        if (at == other.end()) left.push_back(entry);
        else other.erase(at);
    }
    return left;
}

// Adds to a list's record the entries one change added and took out.
void entriesChanged(const std::vector<rt::Value>& before, const std::vector<rt::Value>& now, std::vector<rt::Value>& added,
                    std::vector<rt::Value>& takenOut) {
    for (const rt::Value& entry : without(now, before)) {
        // One taken out before is back.
        if (const auto at = find(takenOut, entry); at != takenOut.end()) takenOut.erase(at);
        else added.push_back(entry);
    }
    for (const rt::Value& entry : without(before, now)) {
        if (const auto at = find(added, entry); at != added.end()) added.erase(at);
        else takenOut.push_back(entry);
    }
}

// The value at `key` of a map's or record's entries as ScriptPlace reads them (key, value, ...).
ScriptPlace::Held entryIn(const std::vector<rt::Value>& entries, const rt::Value& key) {
    for (size_t i = 0; i + 1 < entries.size(); i += 2)
        if (identical(entries[i], key)) return {entries[i + 1], true, {}};
    return {rt::Value(), false, {}};
}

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

std::string nameOf(const ScriptPlace& place) {
    const rt::ClassInfo* info = place.ofClass ? static_cast<const rt::ClassInfo*>(place.holder) : place.holder->classInfo();
    std::string name = info ? info->name() : std::string(rt::kindName(place.holder->valueKind()));
    if (place.kind == ScriptPlace::Kind::Member) return name + "." + place.member->name.str();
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
    globalHolders_.clear();
    engineFields_.clear();
    engineHolders_.clear();
    kept_.clear();
    membersOf_.clear();
    classes_.clear();
    withStatics_.clear();
    classesSeen_ = 0;
    for (const auto& [className, member] : keptNames())
        if (const rt::ClassInfo* info = rt::ClassInfo::byName(className))
            for (const rt::Member* found : {info->findStatic(rt::Name(member)), info->findInstance(rt::Name(member))})
                if (found) kept_.insert(found);
    takeGlobals(globals);
    rt::ScriptChanges::watch(this);
}

void GlobalChanges::takeGlobals(const std::vector<FieldPlace>& globals) {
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
    for (const rt::Member* member : ofClass ? info.staticFields() : info.instanceFields()) {
        if (kept_.count(member)) continue;
        if (member->hasStorage()) at->second.stored.push_back(member);
        else if (member->propertyRead && !member->propertyWrite) at->second.given.push_back(member);
    }
    return at->second;
}

void GlobalChanges::see(const ScriptPlace& place, Found& into) {
    Held now = place.read();
    // A value the game wrote over since is the game's now; a list keeps what scripts did to its
    // entries whatever the game did besides. One of an object deleted since is none.
    Record& record = recordOf(place);
    if (const auto at = record.find(place); at != record.end())
        if (at->second.alive.get() != place.holder || (place.kind != ScriptPlace::Kind::Entries && !same(place, at->second.left, now)))
            record.erase(at);
    into.seen.push_back({place, rt::Value(place.holder), std::move(now)});
}

void GlobalChanges::seeMembers(rt::Object& holder, bool ofClass, bool deep, Found& into) {
    if (!into.holders.insert(&holder).second) return;
    const rt::ClassInfo* info = ofClass ? static_cast<const rt::ClassInfo*>(&holder) : holder.classInfo();
    if (!info) return;
    for (const rt::Member* member : membersOf(*info, ofClass).stored) {
        see(ScriptPlace::ofMember(holder, *member, ofClass), into);
        seeHeld(into.seen.back().before.value, deep, into);
    }
}

void GlobalChanges::seeHeld(const rt::Value& value, bool members, Found& into) {
    if (!gameObject(value) || unrecorded(value)) return;
    rt::Object& object = *value.rawObject();
    if (members && value.kind() == rt::ValueKind::Instance && recorded(object)) seeMembers(object, false, false, into);
    if (holdsEntries(value) && into.containers.insert(&object).second) see(ScriptPlace::ofEntries(object), into);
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

bool GlobalChanges::scriptsOwn() const {
    return std::none_of(running_.begin(), running_.begin() + static_cast<std::ptrdiff_t>(depth_),
                        [](const Running& running) { return running.call; });
}

void GlobalChanges::before(rt::Object& holder, const rt::Member* field, bool) {
    Running& running = begin();
    if (givingBack_) return;
    Found found{running.seen, {}, {}};
    try {
        if (!recorded(holder)) return;
        const bool ofClass = holder.valueKind() == rt::ValueKind::Class;
        if (field) {
            // A setter with nothing to read back may change anything of its holder.
            if (kept_.count(field)) return;
            if (field->hasStorage() || field->propertyRead) see(ScriptPlace::ofMember(holder, *field, ofClass), found);
            else seeCalled(holder, ofClass, found);
            return;
        }
        if (holdsEntries(rt::Value(&holder))) {
            found.containers.insert(&holder);
            see(ScriptPlace::ofEntries(holder), found);
            // A display container is an object besides, with members a call may change.
            if (holder.valueKind() != rt::ValueKind::Instance) return;
        }
        running.call = true;
        seeCalled(holder, ofClass, found);
    } catch (...) {
        // What could not be looked at (no memory for it) is not recorded.
        running.seen.clear();
    }
}

void GlobalChanges::beforeEntry(rt::Object& container, const rt::Value& key) {
    Running& running = begin();
    if (givingBack_) return;
    Found found{running.seen, {}, {}};
    try {
        see(ScriptPlace::ofEntry(container, key), found);
    } catch (...) {
        running.seen.clear();
    }
}

void GlobalChanges::after() noexcept {
    Running& done = running_[--depth_];
    // Taken out of its slot: a getter read below may begin a change of its own there. Its room
    // goes back to the slot after.
    std::vector<Seen> seen = std::move(done.seen);
    recordChanges(seen, done.call);
    seen.clear();
    running_[depth_].seen = std::move(seen);
}

void GlobalChanges::recordChanges(const std::vector<Seen>& seen, bool call) noexcept {
    const rt::ScriptHost* by = rt::RunningScript::currentHost();
    if (givingBack_ || !by) return;
    try {
        for (const Seen& s : seen) {
            Held now = s.place.read();
            if (same(s.place, now, s.before)) continue;
            if (s.place.kind == ScriptPlace::Kind::Entries && keyed(*s.place.holder)) {
                // A map's or record's entries are kept by key.
                std::vector<rt::Value> keys;
                for (const std::vector<rt::Value>* entries : {&s.before.items, static_cast<const std::vector<rt::Value>*>(&now.items)})
                    for (size_t i = 0; i < entries->size(); i += 2)
                        if (std::none_of(keys.begin(), keys.end(), [&](const rt::Value& k) { return identical(k, (*entries)[i]); }))
                            keys.push_back((*entries)[i]);
                for (const rt::Value& key : keys) {
                    const Held before = entryIn(s.before.items, key);
                    const Held after = entryIn(now.items, key);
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

GlobalChanges::Running& GlobalChanges::begin() {
    if (depth_ == running_.size()) running_.emplace_back();
    Running& running = running_[depth_++];
    running.seen.clear();
    running.call = false;
    return running;
}

void GlobalChanges::changed(const Seen& seen, Held now, const rt::ScriptHost& by, bool call) {
    const ScriptPlace& place = seen.place;
    const bool entries = place.kind == ScriptPlace::Kind::Entries;
    if (!entries && (ownLife(now.value) || ownLife(seen.before.value))) return;
    // What a method let go of into a pool may be another's already.
    if (call && dynamic_cast<const IOrbPooled*>(seen.before.value.rawObject())) return;
    // A mod saves its own data in fields of the save's record of its own, written by the script.
    if (place.kind == ScriptPlace::Kind::Entry && !seen.before.present && scriptsOwn() && saveRecord(*place.holder)) return;
    Record& record = recordOf(place);
    auto [at, fresh] = record.try_emplace(place);
    Changed& changed = at->second;
    if (fresh) {
        changed.place = place;
        changed.alive = place.holder;
        changed.before = seen.before;
    }
    changed.by = by.life();
    if (entries) entriesChanged(seen.before.items, now.items, changed.added, changed.takenOut);
    changed.left = std::move(now);
    seenByOuter(place);
    // Changed back to what it held: nothing to give back.
    if (entries ? changed.added.empty() && changed.takenOut.empty() : same(place, changed.left, changed.before)) record.erase(at);
}

void GlobalChanges::seenByOuter(const ScriptPlace& place) {
    for (size_t i = 0; i < depth_; ++i)
        for (Seen& seen : running_[i].seen)
            if (seen.place.holder == place.holder) seen.before = seen.place.read();
}

std::vector<std::string> GlobalChanges::giveBack(Whose whose, Which which) {
    std::unordered_set<const rt::Object*> givenBack;
    std::set<std::string> left;
    size_t leftCount = 0;
    givingBack_ = true;
    // Members and entries first, then lists and display containers, whose children come back by
    // what the members hold again (a cursor's bitmap).
    for (const bool lists : {false, true}) {
        for (Record* record : {&globals_, which == Which::Everything ? &others_ : nullptr}) {
            for (auto at = record ? record->begin() : Record::iterator(); record && at != record->end();) {
                Changed& changed = at->second;
                if ((changed.place.kind == ScriptPlace::Kind::Entries) != lists || (whose == Whose::Ended && changed.by && *changed.by)) {
                    ++at;
                    continue;
                }
                try {
                    switch (giveBack(changed)) {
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
                at = record->erase(at);
            }
        }
    }
    givingBack_ = false;
    // A change running now (a script's call that asked for this) does not take what was given
    // back for one of its own.
    for (size_t i = 0; i < depth_; ++i)
        for (Seen& seen : running_[i].seen) seen.before = seen.place.read();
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

GlobalChanges::Given GlobalChanges::giveBack(Changed& changed) {
    const ScriptPlace& place = changed.place;
    // An object deleted since has nothing left to give back to.
    if (changed.alive.get() != place.holder) return Given::Nothing;
    if (!place.ofClass && destroyed(*place.holder)) return Given::Left;
    if (place.kind == ScriptPlace::Kind::Entries) {
        giveBackEntries(changed);
        return Given::Back;
    }
    const Held now = place.read();
    if (!same(place, now, changed.left) || same(place, now, changed.before)) return Given::Nothing;
    // An object since broken or destroyed is the repair's to mend.
    if (heldObject(changed.before.value) && !usable(changed.before.value)) return Given::Nothing;
    place.write(changed.before);
    return Given::Back;
}

// The entries added go; those taken out that can still be used come back where they were: into
// a list whatever the game did with it besides; into a display container, a child the engine's
// globals still hold (the game's sprite, the cursor's), not one whose owner went (the sprite of
// a camera destroyed since).
void GlobalChanges::giveBackEntries(const Changed& changed) {
    rt::Object& holder = *changed.place.holder;
    std::vector<rt::Value> before = changed.before.items;
    const auto at = [&](const rt::Value& entry) { return static_cast<size_t>(find(before, entry) - before.begin()); };
    if (auto* list = dynamic_cast<rt::Array*>(&holder)) {
        for (const rt::Value& entry : changed.added)
            if (const auto found = find(list->items, entry); found != list->items.end()) list->items.erase(found);
        for (const rt::Value& entry : changed.takenOut) {
            if (!usableEntry(entry) || find(list->items, entry) != list->items.end()) continue;
            const size_t index = std::min(at(entry), list->items.size());
            list->items.insert(list->items.begin() + static_cast<std::ptrdiff_t>(index), entry);
        }
        return;
    }
    auto& display = dynamic_cast<platform::DisplayObjectContainer&>(holder);
    for (const rt::Value& entry : changed.added)
        if (auto* child = entry.as<platform::DisplayObject>(); child && child->parent() == &display) display.removeChild(child);
    for (const rt::Value& entry : changed.takenOut) {
        auto* child = entry.as<platform::DisplayObject>();
        if (!child || child->parent() || !usableEntry(entry) || !heldByEngine(*child)) continue;
        display.addChildAt(rt::Ref<platform::DisplayObject>(child), static_cast<int32_t>(std::min<size_t>(at(entry), display.numChildren())));
    }
}

bool GlobalChanges::heldByEngine(const rt::Object& object) const {
    return std::any_of(engineFields_.begin(), engineFields_.end(), [&](const FieldPlace& place) { return place.read().rawObject() == &object; });
}
