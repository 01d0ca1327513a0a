#include "orb/system/GlobalPlaces.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "orb/OrbBasic.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"
#include "orb/tweens/OrbTween.h"
#include "orb/util/Intact.h"
#include "orb/util/OfKind.h"
#include "orb/util/OrbTimer.h"
#include "runtime/Array.h"
#include "runtime/ClassesBuilt.h"
#include "runtime/ScriptHost.h"

namespace {

// How many levels of parts lie under OrbG's static fields.
constexpr int32_t kPartLevels = 2;

// A field a script can write, and so change, empty or break: one it only reads is the game's alone.
bool writable(const rt::Member& field) { return field.hasStorage() && field.plainWrite; }

// `holder`'s name, a dot and the field's: made in one allocation.
std::string placeName(const std::string& holder, const rt::Member& field) {
    const std::string& own = field.name.str();
    std::string name;
    name.reserve(holder.size() + 1 + own.size());
    return name.append(holder).append(1, '.').append(own);
}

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
    if (!value.isHeap()) return false;
    const rt::Object* object = value.rawObject();
    return ofKind<OrbState>(object) || ofKind<OrbTween>(object) || ofKind<OrbTimer>(object) ||
           dynamic_cast<const rt::ScriptHost*>(object);
}

bool whole(const rt::Value& value) {
    if (!heldObject(value)) return false;
    if (value.kind() != rt::ValueKind::Instance) return true;
    const rt::Object* object = value.rawObject();
    // A point or rectangle given back to its pool is the pool's, for its next taker.
    if (const auto* point = ofKind<OrbBasePoint>(object)) return !point->_inPool;
    if (const auto* rect = ofKind<OrbRect>(object)) return !rect->_inPool;
    return intact(object);
}

bool usable(const rt::Value& value) {
    if (!whole(value)) return false;
    const auto* basic = value.kind() == rt::ValueKind::Instance ? ofKind<OrbBasic>(value.rawObject()) : nullptr;
    return !basic || basic->exists;
}

std::vector<FieldPlace> staticPlaces(const std::vector<const rt::ClassInfo*>& classes) {
    std::vector<FieldPlace> found;
    for (const rt::ClassInfo* info : classes)
        for (const rt::Member* field : info->staticFields())
            if (writable(*field)) found.push_back(FieldPlace{rt::Value(), info, field, placeName(info->name(), *field)});
    return found;
}

std::vector<FieldPlace> globalPlaces() {
    // OrbG's statics hold the parts, whether or not a script has reached them yet.
    OrbG::staticClass()->staticFields();
    std::vector<FieldPlace> found = staticPlaces(rt::ClassesBuilt::since(0));
    Parts parts;
    for (const FieldPlace& place : found)
        if (place.ofClass == OrbG::staticClass()) parts.reach(place.read(), place.name);
    // The writable fields of each class of part, listed once: many parts share a class.
    std::unordered_map<const rt::ClassInfo*, std::vector<const rt::Member*>> writableOf;
    size_t from = 0;
    for (int32_t level = 0; level < kPartLevels; ++level) {
        const size_t to = parts.found.size();
        for (size_t i = from; i < to; ++i) {
            // Copied: reaching further grows the list.
            const auto [part, name] = parts.found[i];
            const rt::ClassInfo* info = part.rawObject()->classInfo();
            if (!info) continue;
            auto [fields, first] = writableOf.try_emplace(info);
            if (first)
                for (const rt::Member* field : info->instanceFields())
                    if (writable(*field)) fields->second.push_back(field);
            for (const rt::Member* field : fields->second) {
                const FieldPlace& place = found.emplace_back(FieldPlace{part, nullptr, field, placeName(name, *field)});
                if (level + 1 < kPartLevels) parts.reach(place.read(), place.name);
            }
        }
        from = to;
    }
    return found;
}
