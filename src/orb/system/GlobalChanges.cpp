#include "orb/system/GlobalChanges.h"

#include <algorithm>
#include <cmath>

#include "orb/system/GlobalPlaces.h"
#include "runtime/Array.h"
#include "runtime/ClassesBuilt.h"
#include "runtime/RunningScript.h"

namespace {

// The engine's statics a script's change of outlasts the script: the transition flags, which the
// next switch reads and clears, and the serializer's settings, which every later write follows.
std::vector<std::pair<std::string, std::string>>& keptNames() {
    static auto* names = new std::vector<std::pair<std::string, std::string>>{  // lives as long as the program
        {"orb.addons.transition.OrbTransitionableState", "skipNextTransIn"},
        {"orb.addons.transition.OrbTransitionableState", "skipNextTransOut"},
        {"haxe.Serializer", "USE_CACHE"},
        {"haxe.Serializer", "USE_ENUM_INDEX"}};
    return *names;
}

// The same value: one object, or equal plain values (NaN the same as NaN).
bool identical(const rt::Value& a, const rt::Value& b) {
    if (a.kind() != b.kind()) return false;
    if (a.isFloat() && std::isnan(a.rawFloat())) return std::isnan(b.rawFloat());
    return a.isHeap() && !a.isString() ? a.rawObject() == b.rawObject() : a.equals(b);
}

// An object other than a list: what only a write of the place gives back.
bool isObject(const rt::Value& value) { return value.isHeap() && !value.isString() && !value.asArray(); }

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

}  // namespace

GlobalChanges::~GlobalChanges() { rt::ScriptChanges::watch(nullptr, {}); }

void GlobalChanges::keep(const std::string& className, const std::string& field) { keptNames().emplace_back(className, field); }

void GlobalChanges::watch(std::vector<FieldPlace> places) {
    places_.clear();
    byHolder_.clear();
    lists_.clear();
    kept_.clear();
    classes_.clear();
    classesSeen_ = 0;
    for (const auto& [className, field] : keptNames())
        if (const rt::ClassInfo* info = rt::ClassInfo::byName(className))
            if (const rt::Member* member = info->findStatic(rt::Name(field))) kept_.insert(member);
    for (const FieldPlace& place : places)
        if (place.ofClass) classes_.insert(place.ofClass);
    rt::ScriptChanges::watch(this, take(std::move(places)));
}

std::vector<const rt::Object*> GlobalChanges::take(std::vector<FieldPlace> places) {
    std::vector<const rt::Object*> watched;
    for (FieldPlace& place : places) {
        std::vector<size_t>& own = byHolder_[place.owner()];
        if (std::any_of(own.begin(), own.end(), [&](size_t i) { return places_[i].field == place.field; })) continue;
        // Every class's changes are told; an object's only when it is watched.
        if (own.empty() && !place.ofClass) watched.push_back(place.owner());
        const size_t i = places_.size();
        own.push_back(i);
        const rt::Value held = place.read();
        places_.push_back(std::move(place));
        if (const rt::Array* list = held.asArray(); list && lists_.emplace(list, i).second) watched.push_back(list);
    }
    return watched;
}

bool GlobalChanges::classesBuilt() noexcept {
    try {
        const std::vector<const rt::ClassInfo*> built = rt::ClassesBuilt::since(classesSeen_);
        std::vector<const rt::ClassInfo*> fresh;
        for (const rt::ClassInfo* info : built)
            if (!classes_.count(info)) fresh.push_back(info);
        const std::vector<FieldPlace> places = staticPlaces(fresh);
        rt::ScriptChanges::watchAlso(take(places));
        if (placesAdded_) placesAdded_(places);
        classes_.insert(fresh.begin(), fresh.end());
        classesSeen_ += built.size();
        return true;
    } catch (...) {
        // Looked at again before the next change (places taken in already are not taken twice).
        return false;
    }
}

GlobalChanges::Held GlobalChanges::held(const FieldPlace& place) {
    Held now{place.read(), std::nullopt};
    if (const rt::Array* list = now.value.asArray()) now.entries = list->items;
    return now;
}

bool GlobalChanges::same(const Held& a, const Held& b) {
    if (!identical(a.value, b.value) || a.entries.has_value() != b.entries.has_value()) return false;
    return !a.entries || std::equal(a.entries->begin(), a.entries->end(), b.entries->begin(), b.entries->end(), identical);
}

void GlobalChanges::entriesChanged(const std::vector<rt::Value>& before, const std::vector<rt::Value>& now, Changed& changed) {
    for (const rt::Value& entry : without(now, before)) {
        // One taken out before is back.
        if (const auto at = find(changed.takenOut, entry); at != changed.takenOut.end()) changed.takenOut.erase(at);
        else changed.added.push_back(entry);
    }
    for (const rt::Value& entry : without(before, now)) {
        if (const auto at = find(changed.added, entry); at != changed.added.end()) changed.added.erase(at);
        else changed.takenOut.push_back(entry);
    }
}

void GlobalChanges::seen(size_t index, bool written, bool throughSetter, std::vector<Seen>& into) {
    const FieldPlace& place = places_[index];
    if (kept_.count(place.field)) return;
    Held now = held(place);
    // A value the game wrote over since is the game's now; a list keeps what scripts did to its
    // entries whatever the game did besides.
    if (const auto recorded = changed_.find(keyOf(place));
        recorded != changed_.end() && !identical(recorded->second.left.value, now.value))
        changed_.erase(recorded);
    into.push_back({index, std::move(now), written && throughSetter, written});
}

void GlobalChanges::before(rt::Object& holder, const rt::Member* field, bool throughSetter) {
    std::vector<Seen>& seen = running_.emplace_back();
    try {
        if (const auto list = lists_.find(&holder); list != lists_.end()) {
            this->seen(list->second, false, false, seen);
            return;
        }
        // A field written plainly is that place; a setter, or a method called, may change any of
        // the holder's places.
        const auto own = byHolder_.find(&holder);
        if (own == byHolder_.end()) return;
        for (const size_t i : own->second)
            if (!field || places_[i].field == field || throughSetter)
                this->seen(i, field && places_[i].field == field, throughSetter, seen);
    } catch (...) {
        // What could not be looked at (no memory for it) is not recorded.
        seen.clear();
    }
}

void GlobalChanges::after() noexcept {
    const std::vector<Seen> seen = std::move(running_.back());
    running_.pop_back();
    const rt::ScriptHost* by = rt::RunningScript::currentHost();
    if (!by) return;
    try {
        for (const Seen& s : seen) {
            const FieldPlace& place = places_[s.place];
            Held now = held(place);
            if (same(now, s.before) || ownLife(now.value) || ownLife(s.before.value)) continue;
            if (!s.objects && (isObject(now.value) || isObject(s.before.value))) continue;
            auto [at, fresh] = changed_.try_emplace(keyOf(place), Changed{place, s.before, {}, {}, {}, false, {}});
            Changed& changed = at->second;
            changed.throughSetter = changed.throughSetter || s.throughSetter;
            changed.by = by->life();
            if (identical(now.value, s.before.value) && now.entries && s.before.entries)
                entriesChanged(*s.before.entries, *now.entries, changed);
            changed.left = std::move(now);
            // Changed back to what it held: nothing to give back.
            if (identical(changed.left.value, changed.before.value) && changed.added.empty() && changed.takenOut.empty())
                changed_.erase(at);
        }
    } catch (...) {
        // What could not be recorded (no memory for it) stays as the script left it.
    }
}

void GlobalChanges::giveBack(bool all) {
    for (auto at = changed_.begin(); at != changed_.end();) {
        Changed& changed = at->second;
        if (!all && changed.by && *changed.by) {
            ++at;
            continue;
        }
        try {
            giveBack(changed);
            // A change running now (a script's call that asked for this) does not take the place
            // given back for one of its own.
            for (std::vector<Seen>& running : running_)
                for (Seen& seen : running)
                    if (keyOf(places_[seen.place]) == at->first) seen.before = held(places_[seen.place]);
        } catch (...) {
            // A setter that raises leaves the place as it is.
        }
        at = changed_.erase(at);
    }
}

void GlobalChanges::giveBack(Changed& changed) {
    const FieldPlace& place = changed.place;
    const Held now = held(place);
    if (!identical(now.value, changed.left.value)) return;
    if (!identical(changed.before.value, now.value)) {
        // An object since broken or destroyed is the repair's to mend.
        if (isObject(changed.before.value) && !usable(changed.before.value)) return;
        if (changed.throughSetter)
            rt::setProperty(place.ofClass ? rt::Value(place.ofClass) : place.holder, place.field->name, changed.before.value);
        else
            place.write(changed.before.value);
        return;
    }
    if (rt::Array* list = now.value.asArray()) giveBackEntries(*list, changed);
}

// The entries added go; those taken out that can still be used come back where they were.
void GlobalChanges::giveBackEntries(rt::Array& list, const Changed& changed) {
    for (const rt::Value& entry : changed.added)
        if (const auto at = find(list.items, entry); at != list.items.end()) list.items.erase(at);
    if (!changed.before.entries) return;
    std::vector<rt::Value> before = *changed.before.entries;
    for (const rt::Value& entry : changed.takenOut) {
        if (!usableEntry(entry) || find(list.items, entry) != list.items.end()) continue;
        const auto at = find(before, entry);
        const size_t index = std::min(static_cast<size_t>(at - before.begin()), list.items.size());
        list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(index), entry);
    }
}
