#include "orb/system/GlobalChanges.h"

#include <algorithm>
#include <cmath>

#include "orb/system/GlobalPlaces.h"
#include "runtime/Array.h"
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

bool holds(const std::vector<rt::Value>& entries, const rt::Value& entry) {
    return std::any_of(entries.begin(), entries.end(), [&](const rt::Value& e) { return identical(e, entry); });
}

}  // namespace

GlobalChanges::~GlobalChanges() { rt::ScriptChanges::watch(nullptr, {}); }

void GlobalChanges::keep(const std::string& className, const std::string& field) { keptNames().emplace_back(className, field); }

void GlobalChanges::watch(std::vector<FieldPlace> places) {
    places_ = std::move(places);
    byHolder_.clear();
    lists_.clear();
    kept_.clear();
    for (const auto& [className, field] : keptNames())
        if (const rt::ClassInfo* info = rt::ClassInfo::byName(className))
            if (const rt::Member* member = info->findStatic(rt::Name(field))) kept_.insert(member);
    std::vector<const rt::Object*> watched;
    for (size_t i = 0; i < places_.size(); ++i) {
        const FieldPlace& place = places_[i];
        std::vector<size_t>& own = byHolder_[place.owner()];
        // Every class's changes are told; an object's only when it is watched.
        if (own.empty() && !place.ofClass) watched.push_back(place.owner());
        own.push_back(i);
        if (const rt::Array* list = place.read().asArray(); list && lists_.emplace(list, i).second) watched.push_back(list);
    }
    rt::ScriptChanges::watch(this, watched);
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

// Whether a list holds what the script left, but for entries it added that were dropped since (the
// game's walks leave out what a script put in that they cannot use): nothing else was added, and
// nothing that was there before the script was taken out.
bool GlobalChanges::asLeft(const std::vector<rt::Value>& now, const Changed& changed) {
    const std::vector<rt::Value>& left = *changed.left.entries;
    const std::vector<rt::Value>& before = *changed.before.entries;
    const auto notLeft = [&](const rt::Value& entry) { return !holds(left, entry); };
    const auto takenOut = [&](const rt::Value& entry) { return holds(before, entry) && !holds(now, entry); };
    return std::none_of(now.begin(), now.end(), notLeft) && std::none_of(left.begin(), left.end(), takenOut);
}

void GlobalChanges::seen(size_t index, bool written, bool throughSetter, std::vector<Seen>& into) {
    const FieldPlace& place = places_[index];
    if (kept_.count(place.field)) return;
    Held now = held(place);
    // A change the game wrote over since is the game's now.
    if (const auto recorded = changed_.find(keyOf(place)); recorded != changed_.end() && !same(recorded->second.left, now))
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
            auto [at, fresh] = changed_.try_emplace(keyOf(place), Changed{place, s.before, {}, false, {}});
            Changed& changed = at->second;
            changed.throughSetter = changed.throughSetter || s.throughSetter;
            changed.by = by->life();
            // Changed back to what it held: nothing to give back.
            if (same(now, changed.before)) changed_.erase(at);
            else changed.left = std::move(now);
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
    // The same list: its entries.
    rt::Array* list = now.value.asArray();
    if (!list || !changed.before.entries || !changed.left.entries) return;
    // As the script left it: its entries before, those still usable; else the game changed it
    // since, and only loses what the script added.
    if (asLeft(*now.entries, changed)) {
        list->items.clear();
        for (const rt::Value& entry : *changed.before.entries)
            if (usableEntry(entry)) list->items.push_back(entry);
        return;
    }
    std::erase_if(list->items, [&](const rt::Value& entry) {
        return holds(*changed.left.entries, entry) && !holds(*changed.before.entries, entry);
    });
}
