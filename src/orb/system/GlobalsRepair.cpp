#include "orb/system/GlobalsRepair.h"

#include <unordered_set>

#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/tweens/OrbTween.h"
#include "orb/util/Intact.h"
#include "orb/util/OrbTimer.h"
#include "runtime/Array.h"
#include "runtime/ScriptHost.h"

namespace {

// How many levels of parts lie under OrbG's static fields.
constexpr int32_t kPartLevels = 2;

// What has a life of its own: a state mends its objects itself; scripts, tweens and timers come
// and go.
bool ownLife(const rt::Value& value) {
    return value.as<OrbState>() || value.as<OrbTween>() || value.as<OrbTimer>() ||
           dynamic_cast<const rt::ScriptHost*>(value.rawObject());
}

// An object that can be used as it is: not broken, and not destroyed if it is a game object.
bool usable(const rt::Value& value) {
    if (!heldObject(value)) return false;
    if (value.kind() != rt::ValueKind::Instance) return true;
    const auto* basic = value.as<OrbBasic>();
    return intact(value.rawObject()) && (!basic || basic->exists);
}

bool isGroup(const rt::Value& value) {
    return (value.as<OrbGroup>() && !value.as<OrbState>()) || value.as<OrbTypedSpriteGroup>();
}

void renew(const rt::Value& group) {
    if (auto* sprites = group.as<OrbTypedSpriteGroup>()) sprites->renew();
    else group.as<OrbGroup>()->renew();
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

std::vector<GlobalsRepair::Place> GlobalsRepair::places() {
    std::vector<Place> found;
    Parts parts;
    for (const rt::ClassInfo* info : rt::ClassInfo::all())
        for (const rt::Member* field : info->staticFields()) {
            if (!field->hasStorage()) continue;
            const Place& place = found.emplace_back(Place{rt::Value(), field, info->name() + "." + field->name.str()});
            if (info == OrbG::staticClass()) parts.reach(place.read(), place.name);
        }
    size_t from = 0;
    for (int32_t level = 0; level < kPartLevels; ++level) {
        const size_t to = parts.found.size();
        for (size_t i = from; i < to; ++i) {
            // Copied: reaching further grows the list.
            const auto [part, name] = parts.found[i];
            const rt::ClassInfo* info = part.rawObject()->classInfo();
            for (const rt::Member* field : info ? info->instanceFields() : std::vector<const rt::Member*>()) {
                if (!field->hasStorage()) continue;
                const Place& place = found.emplace_back(Place{part, field, name + "." + field->name.str()});
                if (level + 1 < kPartLevels) parts.reach(place.read(), place.name);
            }
        }
        from = to;
    }
    return found;
}

void GlobalsRepair::remember() {
    std::map<Key, Kept> now;
    for (const Place& place : places()) {
        const Key key{place.holder.rawObject(), place.field};
        const auto before = kept_.find(key);
        Kept kept = before != kept_.end() ? std::move(before->second) : Kept{unlessOwner(place.holder), {}, false, false};
        const rt::Value value = place.read();
        kept.mayBeEmpty = !usable(value) || ownLife(value);
        if (!kept.mayBeEmpty) {
            kept.heldOwner = value.rawObject() == owner_;
            kept.value = unlessOwner(value);
        }
        now.insert_or_assign(key, std::move(kept));
    }
    kept_ = std::move(now);
}

std::vector<std::string> GlobalsRepair::mend() {
    std::vector<std::string> said;
    // A part given back brings its own fields within reach of the next pass.
    for (int32_t pass = 0; pass <= kPartLevels; ++pass) {
        const size_t before = said.size();
        for (const Place& place : places()) mend(place, said);
        if (said.size() == before) break;
    }
    return said;
}

rt::Value GlobalsRepair::keptValue(const Kept& kept) const {
    return kept.heldOwner ? rt::Value(rt::Ref<rt::Object>(owner_)) : kept.value;
}

void GlobalsRepair::mend(const Place& place, std::vector<std::string>& said) {
    const auto found = kept_.find({place.holder.rawObject(), place.field});
    if (found == kept_.end() || found->second.mayBeEmpty) return;
    const rt::Value kept = keptValue(found->second);
    const rt::Value now = place.read();
    if (now.kind() == kept.kind() && usable(now)) return;
    if (isGroup(now) && !intact(now.rawObject())) {
        renew(now);
        said.push_back(place.name + " was broken by a script and is made again, empty");
    } else if (usable(kept)) {
        place.write(kept);
        said.push_back(place.name + " was emptied by a script and is put back");
    } else if (isGroup(kept)) {
        renew(kept);
        place.write(kept);
        said.push_back(place.name + " was broken by a script and is made again, empty");
    }
}
