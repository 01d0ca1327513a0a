/*
 * Keeps a snapshot of the objects in an owner's writable stored fields and of where the display
 * tree held them. The remember method takes the fields that places lists, lets repair record them,
 * then walks the tree below root and updates entries, at most one per field. The shown lookup
 * reads those entries back, and replaced swaps a remade object into both repair and entries, so
 * the two keep naming the same object.
 */
#include "states/play/OwnedObjects.h"

#include <algorithm>
#include <utility>

#include "orb/group/OrbGroup.h"
#include "states/play/DisplayTree.h"

std::vector<FieldPlace> OwnedObjects::places() const {
    std::vector<FieldPlace> found;
    const rt::ClassInfo* info = owner->classInfo();
    // A field a script only reads is the game's alone: nothing to mend.
    for (const rt::Member* field : info ? info->instanceFields() : std::vector<const rt::Member*>())
        if (field->hasStorage() && field->plainWrite)
            found.push_back({rt::Value(owner), nullptr, field, name.empty() ? field->name.str() : name + "." + field->name.str()});
    return found;
}

void OwnedObjects::remember() {
    const std::vector<FieldPlace> fields = places();
    repair.remember(fields);
    std::vector<std::pair<const rt::Object*, OrbBasic*>> parents;
    DisplayTree::each(*root, [&](OrbBasic& object, OrbBasic* parent) { parents.emplace_back(&object, parent); });
    for (const FieldPlace& place : fields) {
        const rt::Value value = repair.kept(place);
        // The kept object may no longer be the one in the field. The entry then stays as it was
        // and still tells where the object last stood.
        if (value.isNull() || place.read().rawObject() != value.rawObject()) continue;
        const auto* basic = value.as<OrbBasic>();
        // An object held by several groups gets the first parent met on the walk.
        const auto at = std::find_if(parents.begin(), parents.end(), [&](const auto& entry) { return entry.first == value.rawObject(); });
        const bool isShown = at != parents.end();
        OrbBasic* parent = isShown && at->second != root ? at->second : nullptr;
        Shown now{place.field, value, basic ? basic->_cameras : nullptr, isShown, rt::Ref<OrbBasic>(parent)};
        const auto known = std::find_if(entries.begin(), entries.end(), [&](const Shown& s) { return s.field == place.field; });
        if (known == entries.end()) entries.push_back(std::move(now));
        else *known = std::move(now);
    }
}

const OwnedObjects::Shown* OwnedObjects::shown(const rt::Member* field) const {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Shown& s) { return s.field == field; });
    return found == entries.end() ? nullptr : &*found;
}

void OwnedObjects::replaced(const rt::Object* old, const rt::Value& fresh) {
    repair.replaced(old, fresh);
    for (Shown& s : entries)
        if (s.value.rawObject() == old) s.value = fresh;
}
