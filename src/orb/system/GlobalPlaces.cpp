#include "orb/system/GlobalPlaces.h"

#include <string>
#include <unordered_set>
#include <utility>

#include "orb/OrbBasic.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"
#include "orb/tweens/OrbTween.h"
#include "orb/util/Intact.h"
#include "orb/util/OrbTimer.h"
#include "runtime/Array.h"
#include "runtime/ClassesBuilt.h"
#include "runtime/ScriptHost.h"

namespace {

// How many levels of parts lie under OrbG's static fields.
constexpr int32_t kPartLevels = 2;

// A field a script can write, and so change, empty or break: one it only reads is the game's alone.
bool writable(const rt::Member& field) { return field.hasStorage() && field.plainWrite; }

// Parts, with their names, found while walking.
class Parts {
public:
    std::vector<std::pair<rt::Value, std::string>> found;

    // The usable instance `value`, or those a list `value` holds, if not found before.
    void reach(const rt::Value& value, const std::string& name) {
        if (const rt::Array* list = value.asArray()) {
            for (size_t i = 0; i < list->items.size(); ++i) take(list->items[i], name + "[" + std::to_string(i) + "]");
            return;
        }
        take(value, name);
    }

private:
    std::unordered_set<const rt::Object*> seen_;

    void take(const rt::Value& value, const std::string& name) {
        if (value.kind() != rt::ValueKind::Instance || ownLife(value) || !usable(value)) return;
        if (seen_.insert(value.rawObject()).second) found.emplace_back(value, name);
    }
};

}  // namespace

bool ownLife(const rt::Value& value) {
    return value.as<OrbState>() || value.as<OrbTween>() || value.as<OrbTimer>() ||
           dynamic_cast<const rt::ScriptHost*>(value.rawObject());
}

bool usable(const rt::Value& value) {
    if (!heldObject(value)) return false;
    if (value.kind() != rt::ValueKind::Instance) return true;
    // A point or rectangle given back to its pool is the pool's, for its next taker.
    if (const auto* point = value.as<OrbBasePoint>()) return !point->_inPool;
    if (const auto* rect = value.as<OrbRect>()) return !rect->_inPool;
    const auto* basic = value.as<OrbBasic>();
    return intact(value.rawObject()) && (!basic || basic->exists);
}

std::vector<FieldPlace> staticPlaces(const std::vector<const rt::ClassInfo*>& classes) {
    std::vector<FieldPlace> found;
    for (const rt::ClassInfo* info : classes)
        for (const rt::Member* field : info->staticFields())
            if (writable(*field)) found.push_back(FieldPlace{rt::Value(), info, field, info->name() + "." + field->name.str()});
    return found;
}

std::vector<FieldPlace> globalPlaces() {
    // OrbG's statics hold the parts, whether or not a script has reached them yet.
    OrbG::staticClass()->staticFields();
    std::vector<FieldPlace> found = staticPlaces(rt::ClassesBuilt::since(0));
    Parts parts;
    for (const FieldPlace& place : found)
        if (place.ofClass == OrbG::staticClass()) parts.reach(place.read(), place.name);
    size_t from = 0;
    for (int32_t level = 0; level < kPartLevels; ++level) {
        const size_t to = parts.found.size();
        for (size_t i = from; i < to; ++i) {
            // Copied: reaching further grows the list.
            const auto [part, name] = parts.found[i];
            const rt::ClassInfo* info = part.rawObject()->classInfo();
            for (const rt::Member* field : info ? info->instanceFields() : std::vector<const rt::Member*>()) {
                if (!writable(*field)) continue;
                const FieldPlace& place = found.emplace_back(FieldPlace{part, nullptr, field, name + "." + field->name.str()});
                if (level + 1 < kPartLevels) parts.reach(place.read(), place.name);
            }
        }
        from = to;
    }
    return found;
}
