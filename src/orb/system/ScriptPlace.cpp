/*
 * Reads, keeps and writes back one spot a script can change: a member, a single map or record
 * entry, a container's whole contents, or an object's state as a unit. `kind` selects the route,
 * and a `Held` carries the result between `read` or `keep` and `write`. The entry helpers hide the
 * differences between records and the three map types, while `operator<` gives places an order so
 * that they can serve as sorted keys.
 */
#include "orb/system/ScriptPlace.h"

#include <tuple>

#include "platform/display/DisplayObjectContainer.h"
#include "runtime/Array.h"
#include "runtime/BuiltinMembers.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/ScriptChanges.h"

namespace {

// A static member is accessed with no instance, though its place may still name a holder.
rt::Object* self(const ScriptPlace& place) { return place.ofClass ? nullptr : place.holder; }

rt::ScriptChanges::WholeState* wholeState(rt::Object& holder) { return dynamic_cast<rt::ScriptChanges::WholeState*>(&holder); }

// A map's or record's entry at `key`: whether there is one, and its value.
ScriptPlace::Held entryAt(rt::Object& container, const rt::Value& key) {
    // Presence is kept apart from the value, so an entry holding null differs from one that does
    // not exist.
    const auto of = [](bool present, rt::Value value) { return ScriptPlace::Held{std::move(value), present, {}}; };
    const rt::Value map(&container);
    if (const rt::Record* record = map.asRecord()) {
        const rt::Name name(key.toString());
        return of(record->has(name), record->get(name));
    }
    if (const rt::StringMap* m = map.asStringMap()) {
        const std::string text = key.toString();
        return of(m->exists(text), m->get(text));
    }
    if (const rt::IntMap* m = map.asIntMap()) return of(m->exists(key.toInt()), m->get(key.toInt()));
    if (const rt::ObjectMap* m = map.asObjectMap()) {
        const rt::Ref<rt::Object> object(key.rawObject());
        return of(m->exists(object), m->get(object));
    }
    return of(false, {});
}

// An absent `held` removes the key. Writing back what was read before a script added an entry thus
// takes the entry out again, where setting null would leave the key behind.
void putEntry(rt::Object& container, const rt::Value& key, const ScriptPlace::Held& held) {
    const rt::Value map(&container);
    if (rt::Record* record = map.asRecord()) {
        const rt::Name name(key.toString());
        if (held.present) record->set(name, held.value);
        else record->remove(name);
    } else if (rt::StringMap* m = map.asStringMap()) {
        if (held.present) m->set(key.toString(), held.value);
        else m->remove(key.toString());
    } else if (rt::IntMap* m = map.asIntMap()) {
        if (held.present) m->set(key.toInt(), held.value);
        else m->remove(key.toInt());
    } else if (rt::ObjectMap* m = map.asObjectMap()) {
        if (held.present) m->set(rt::Ref<rt::Object>(key.rawObject()), held.value);
        else m->remove(rt::Ref<rt::Object>(key.rawObject()));
    }
}

// A list's entries, a display container's children, or a map's or record's keys each followed
// by its value.
std::vector<rt::Value> entriesOf(rt::Object& container) {
    // Returns a copy, so later changes to the list do not reach it.
    if (const auto* list = dynamic_cast<const rt::Array*>(&container)) return list->items;
    std::vector<rt::Value> entries;
    if (const auto* display = dynamic_cast<const platform::DisplayObjectContainer*>(&container)) {
        for (int32_t i = 0; i < display->numChildren(); ++i) entries.emplace_back(display->getChildAt(i));
        return entries;
    }
    // A record with a = 1 and b = 2 gives four values: "a", 1, "b", 2. A changed key and a changed
    // value both show when two such lists are compared.
    for (const rt::Value& key : entryKeys(container)) {
        entries.push_back(key);
        entries.push_back(entryAt(container, key).value);
    }
    return entries;
}

// Keys in one order whatever their kind: by kind, then text, number or object.
bool keyBefore(const rt::Value& a, const rt::Value& b) {
    // Once the kinds are equal, the lines below compare like with like; keys of different kinds
    // never count as equal.
    if (a.kind() != b.kind()) return a.kind() < b.kind();
    if (a.isString()) return a.asString()->utf8() < b.asString()->utf8();
    if (a.isNumber()) return a.toFloat() < b.toFloat();
    if (a.isBool()) return a.rawBool() < b.rawBool();
    // Objects are ordered by address, which tells them apart but means nothing beyond this run.
    return a.rawObject() < b.rawObject();
}

}  // namespace

ScriptPlace::Held ScriptPlace::read() const {
    switch (kind) {
        case Kind::Member: {
            // Stored members are read directly; a property goes through its reader, and one
            // without a reader gives null yet still counts as present.
            if (member->hasStorage()) return {member->plainRead(*member, self(*this)), true, {}};
            return {member->propertyRead ? member->propertyRead(*member, self(*this)) : rt::Value(), true, {}};
        }
        case Kind::Entry: return entryAt(*holder, key);
        case Kind::Entries: return {rt::Value(), true, entriesOf(*holder)};
        // Carries only the answer of `stateChanges`, with a null value: enough to compare, but not
        // to restore from. The holder must implement `WholeState`, which `ofState` checks.
        case Kind::State: return {rt::Value(), true, {}, wholeState(*holder)->stateChanges()};
    }
    return {};
}

// Differs from `read` only for a state, where it also takes the kept state that `write` needs.
ScriptPlace::Held ScriptPlace::keep() const {
    if (kind != Kind::State) return read();
    const rt::ScriptChanges::WholeState& state = *wholeState(*holder);
    return {rt::Value(state.keepState()), true, {}, state.stateChanges()};
}

std::optional<ScriptPlace> ScriptPlace::ofState(rt::Object& holder) {
    if (!wholeState(holder)) return std::nullopt;
    return ScriptPlace{&holder, Kind::State, nullptr, false, {}};
}

// A `Kind::Entries` place is not written here at all: its contents can be read and compared, but
// the call returns without touching the container.
void ScriptPlace::write(const Held& held) const {
    if (kind == Kind::Entry) return putEntry(*holder, key, held);
    if (kind == Kind::State) {
        // A `Held` made by `read` has no instance in it, so for a state only one made by `keep`
        // has an effect.
        if (held.value.kind() == rt::ValueKind::Instance) wholeState(*holder)->putBackState(*held.value.rawObject());
        return;
    }
    if (kind != Kind::Member) return;
    // The property's writer goes first, so its own handling runs; a member with neither writer is
    // left unchanged.
    if (member->propertyWrite) member->propertyWrite(*member, self(*this), held.value);
    else if (member->plainWrite) member->plainWrite(*member, self(*this), held.value);
}

bool operator<(const ScriptPlace& a, const ScriptPlace& b) {
    // Keys are compared only when holder, kind and member all agree, which spares the text
    // comparison for most different places.
    if (std::tie(a.holder, a.kind, a.member) != std::tie(b.holder, b.kind, b.member))
        return std::tie(a.holder, a.kind, a.member) < std::tie(b.holder, b.kind, b.member);
    return keyBefore(a.key, b.key);
}

bool holdsEntries(const rt::Value& value) {
    switch (value.kind()) {
        case rt::ValueKind::Array:
        case rt::ValueKind::Record:
        case rt::ValueKind::StringMap:
        case rt::ValueKind::IntMap:
        case rt::ValueKind::ObjectMap: return true;
        // Among plain instances only display containers qualify, their children being the entries.
        case rt::ValueKind::Instance: return value.as<platform::DisplayObjectContainer>() != nullptr;
        default: return false;
    }
}

// The keys are collected into a list of their own, so a caller can go through them while it
// changes the container. A record's names come back as strings, the form `entryAt` and `putEntry`
// turn into names again.
std::vector<rt::Value> entryKeys(rt::Object& container) {
    const rt::Value value(&container);
    if (const rt::Record* record = value.asRecord()) {
        std::vector<rt::Value> keys;
        for (const auto& [name, field] : record->fields()) keys.emplace_back(name.str());
        return keys;
    }
    return rt::mapKeys(value);
}
