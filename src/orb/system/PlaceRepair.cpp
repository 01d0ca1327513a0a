/*
 * Keeps a map from each place to what it held and compares the live fields with it. `remember`
 * rebuilds the map and `add` only extends it, both through `keep`, which decides what is
 * referenced and what is watched. `mend` reads an entry back through `kept` and `valueOf`, then
 * leaves the field, writes the remembered value or asks `remade` for a working object.
 */
#include "orb/system/PlaceRepair.h"

#include "orb/OrbState.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/system/GlobalPlaces.h"
#include "orb/util/Intact.h"

namespace {

const char* const kEmptied = " was emptied by a script and is put back";
const char* const kRenewed = " was broken by a script and is made again, empty";
const char* const kRemade = " was broken by a script and is made again";

// An object that is no longer in the game, though whole: killed since it was remembered.
bool killed(const rt::Value& value) {
    const auto* basic = value.as<OrbBasic>();
    // A broken object may also have `exists` false; asking for `intact` leaves it to be made again
    // instead of taking it for killed.
    return basic && !basic->exists && intact(basic);
}

}  // namespace

bool PlaceRepair::isGroup(const rt::Value& value) {
    return (value.as<OrbGroup>() && !value.as<OrbState>()) || value.as<OrbTypedSpriteGroup>();
}

// The value must have passed `isGroup`, as the second cast is used unchecked.
void PlaceRepair::renew(const rt::Value& group) {
    if (auto* sprites = group.as<OrbTypedSpriteGroup>()) sprites->renew();
    else group.as<OrbGroup>()->renew();
}

void PlaceRepair::remember(const std::vector<FieldPlace>& places) {
    // Built apart and then swapped in, so a place missing from `places` is forgotten, while the
    // old map can still supply the last value of an empty one.
    std::map<Key, Kept> now;
    for (const FieldPlace& place : places) {
        const Key key = keyOf(place);
        const rt::Value value = place.read();
        if (usable(value) && !ownLife(value)) {
            now.insert_or_assign(key, keep(place, value));
        } else if (whenEmpty_ == WhenEmpty::KeepsTheLast) {
            if (const auto last = kept_.find(key); last != kept_.end()) now.insert_or_assign(key, std::move(last->second));
        }
    }
    kept_ = std::move(now);
}

void PlaceRepair::add(const std::vector<FieldPlace>& places) {
    // `try_emplace` leaves an existing entry alone, even when the place holds something else by
    // now.
    for (const FieldPlace& place : places)
        if (const rt::Value value = place.read(); usable(value) && !ownLife(value)) kept_.try_emplace(keyOf(place), keep(place, value));
}

PlaceRepair::Kept PlaceRepair::keep(const FieldPlace& place, const rt::Value& value) const {
    Kept kept;
    kept.heldOwner = value.rawObject() == owner_;
    rt::Object* holder = place.holder.rawObject();
    const bool watched = holding_ == Holding::Weakly;
    if (holder != owner_) {
        if (watched) kept.watchedHolder = holder;
        else kept.holder = place.holder;
    }
    if (kept.heldOwner) return kept;
    // Strings and plain values are stored themselves even under weak holding; other heap values
    // are only watched.
    if (watched && value.isHeap() && !value.isString()) kept.watchedValue = value.rawObject();
    else kept.value = value;
    return kept;
}

rt::Value PlaceRepair::valueOf(const Kept& kept, const FieldPlace& place) const {
    // The key is a bare address, which a new object may reuse once the old holder is gone. The
    // watched holder no longer matches then, and the place counts as not remembered.
    if (holding_ == Holding::Weakly && place.holder.rawObject() && place.holder.rawObject() != owner_ &&
        kept.watchedHolder.get() != place.holder.rawObject())
        return rt::Value();
    if (kept.heldOwner) return rt::Value(rt::Ref<rt::Object>(owner_));
    if (rt::Object* watched = kept.watchedValue.get()) return rt::Value(rt::Ref<rt::Object>(watched));
    return kept.value;
}

rt::Value PlaceRepair::kept(const FieldPlace& place) const {
    const auto found = kept_.find(keyOf(place));
    return found == kept_.end() ? rt::Value() : valueOf(found->second, place);
}

void PlaceRepair::replaced(const rt::Object* old, const rt::Value& fresh) {
    for (auto& [key, kept] : kept_)
        if (kept.value.rawObject() == old) kept.value = fresh;
}

void PlaceRepair::mend(const std::vector<FieldPlace>& places, std::vector<std::string>& said, const Remake& remake) {
    for (const FieldPlace& place : places) mend(place, said, remake);
}

// A given `remake` decides alone: when it returns null, even a group is not renewed.
rt::Value PlaceRepair::remade(const FieldPlace& place, const rt::Value& broken, const Remake& remake) {
    if (remake) return remake(place, broken);
    if (!isGroup(broken)) return rt::Value();
    renew(broken);
    return broken;
}

// A broken object that cannot be made again falls through to the remembered value, as does an
// empty field or one of another kind.
void PlaceRepair::mend(const FieldPlace& place, std::vector<std::string>& said, const Remake& remake) {
    const rt::Value now = place.read();
    const rt::Value kept = this->kept(place);
    if (heldObject(now) && !intact(now.rawObject())) {
        // Broken where it is.
        if (const rt::Value fresh = remade(place, now, remake); !fresh.isNull()) {
            // A renewed group is the same object, already in its place, so only a different one is
            // written.
            if (fresh.rawObject() != now.rawObject()) place.write(fresh);
            said.push_back(place.name + (isGroup(now) ? kRenewed : kRemade));
            return;
        }
    } else if (heldObject(now) && (kept.isNull() || now.kind() == kept.kind())) {
        return;
    }
    if (kept.isNull() || killed(kept)) return;
    if (intact(kept.rawObject())) {
        // Reached only when the field itself gave nothing to keep; the remembered object goes back
        // as it is if whole, otherwise a remade one is written.
        place.write(kept);
        said.push_back(place.name + kEmptied);
    } else if (const rt::Value fresh = remade(place, kept, remake); !fresh.isNull()) {
        place.write(fresh);
        said.push_back(place.name + (isGroup(kept) ? kRenewed : kRemade));
    }
}
