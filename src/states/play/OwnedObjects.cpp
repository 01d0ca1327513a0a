#include "states/play/OwnedObjects.h"

#include <algorithm>
#include <utility>

#include "orb/OrbState.h"
#include "orb/group/OrbGroup.h"
#include "orb/tweens/OrbTween.h"
#include "orb/util/Intact.h"
#include "orb/util/OrbTimer.h"
#include "states/play/DisplayTree.h"

namespace {

// What an owner keeps for good: an intact instance, list, map, record or function, which is no
// state and nothing with a life of its own.
bool kept(const rt::Value& value, const rt::Object* owner) {
    if (!OwnedObjects::objectValued(value)) return false;
    if (value.kind() != rt::ValueKind::Instance) return true;
    const rt::Object* object = value.rawObject();
    if (object == owner || value.as<OrbState>() || value.as<OrbTween>() || value.as<OrbTimer>()) return false;
    const auto* basic = value.as<OrbBasic>();
    return intact(object) && (!basic || (basic->exists && basic->alive));
}

}  // namespace

bool OwnedObjects::objectValued(const rt::Value& value) noexcept { return heldObject(value); }

void OwnedObjects::remember() {
    std::vector<std::pair<const rt::Object*, OrbBasic*>> parents;
    DisplayTree::each(*root, [&](OrbBasic& object, OrbBasic* parent) { parents.emplace_back(&object, parent); });
    const rt::ClassInfo* info = owner->classInfo();
    for (const rt::Member* field : info ? info->instanceFields() : std::vector<const rt::Member*>()) {
        if (!field->hasStorage()) continue;
        const rt::Value value = field->plainRead(*field, owner.get());
        if (!kept(value, owner.get())) continue;
        const auto* basic = value.as<OrbBasic>();
        const auto place = std::find_if(parents.begin(), parents.end(),
                                        [&](const auto& entry) { return entry.first == value.rawObject(); });
        const bool shown = place != parents.end();
        OrbBasic* parent = shown && place->second != root ? place->second : nullptr;
        Held now{field, value, basic ? basic->_cameras : nullptr, shown, rt::Ref<OrbBasic>(parent)};
        const auto known =
            std::find_if(entries.begin(), entries.end(), [&](const Held& h) { return h.field == field; });
        if (known == entries.end()) entries.push_back(std::move(now));
        else *known = std::move(now);
    }
}

const OwnedObjects::Held* OwnedObjects::held(const rt::Member* field) const {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Held& h) { return h.field == field; });
    return found == entries.end() ? nullptr : &*found;
}

void OwnedObjects::replaced(const rt::Object* old, const rt::Value& fresh) {
    for (Held& held : entries)
        if (held.value.rawObject() == old) held.value = fresh;
}
