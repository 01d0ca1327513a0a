#include "states/play/DamageRepair.h"

#include <algorithm>

#include "backend/VorpaCamera.h"
#include "objects/Character.h"
#include "objects/HealthIcon.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/util/Intact.h"
#include "runtime/Maps.h"
#include "states/play/DisplayTree.h"

namespace {


std::vector<const rt::Member*> storedFields(const rt::Object& owner) {
    std::vector<const rt::Member*> fields;
    if (const rt::ClassInfo* info = owner.classInfo())
        for (const rt::Member* field : info->instanceFields())
            if (field->hasStorage()) fields.push_back(field);
    return fields;
}

rt::Value read(const OwnedObjects& owner, const rt::Member& field) { return field.plainRead(field, owner.owner.get()); }
void write(const OwnedObjects& owner, const rt::Member& field, const rt::Value& value) {
    field.plainWrite(field, owner.owner.get(), value);
}

int32_t indexIn(const rt::Array& list, const rt::Object* object) {
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].rawObject() == object) return static_cast<int32_t>(i);
    return -1;
}

bool isGroup(const rt::Value& value) {
    return (value.as<OrbGroup>() && !value.as<OrbState>()) || value.as<OrbTypedSpriteGroup>();
}

}  // namespace

void DamageRepair::run() {
    for (OwnedObjects* owner : owners_) putBack(*owner);
    for (OwnedObjects* owner : owners_) renewGroups(*owner);
    for (OwnedObjects* owner : owners_) remake(*owner);
    placeAgain();
    for (OwnedObjects* owner : owners_) leaveOutBroken(*owner);
}

rt::Value DamageRepair::freshOf(const rt::Object* old) const {
    for (const auto& [before, after] : replaced_)
        if (before.rawObject() == old) return after;
    return rt::Value();
}

void DamageRepair::say(const OwnedObjects& owner, const rt::Member& field, const std::string& what) {
    const std::string name = owner.name.empty() ? field.name.str() : owner.name + "." + field.name.str();
    said.push_back(name + " " + what);
}

void DamageRepair::putBack(OwnedObjects& owner) {
    for (const OwnedObjects::Held& held : owner.entries) {
        if (OwnedObjects::objectValued(read(owner, *held.field))) continue;
        rt::Value back = held.value;
        // One killed since was done with.
        if (const auto* basic = back.as<OrbBasic>(); basic && !basic->exists && intact(basic)) continue;
        if (intact(back.rawObject())) say(owner, *held.field, "was emptied by a script and is put back");
        else back = mendBroken(owner, *held.field, back);
        if (!back.isNull()) write(owner, *held.field, back);
    }
}

void DamageRepair::renewGroups(OwnedObjects& owner) {
    for (const rt::Member* field : storedFields(*owner.owner)) {
        const rt::Value value = read(owner, *field);
        if (isGroup(value) && !intact(value.rawObject())) mendBroken(owner, *field, value);
    }
}

void DamageRepair::remake(OwnedObjects& owner) {
    for (const rt::Member* field : storedFields(*owner.owner)) {
        const rt::Value value = read(owner, *field);
        if (!value.as<OrbState>() && value.as<OrbBasic>() && !intact(value.rawObject()))
            mendBroken(owner, *field, value);
    }
}

rt::Value DamageRepair::mendBroken(OwnedObjects& owner, const rt::Member& field, const rt::Value& broken) {
    if (const rt::Value fresh = freshOf(broken.rawObject()); !fresh.isNull()) return fresh;
    // What was remembered of this very object, if the field held it then.
    const OwnedObjects::Held* held = owner.held(&field);
    if (held && held->value.rawObject() != broken.rawObject()) held = nullptr;
    const rt::Ref<rt::Array> cameras = held ? held->cameras : nullptr;
    if (isGroup(broken)) {
        if (auto* sprites = broken.as<OrbTypedSpriteGroup>()) sprites->renew();
        else broken.as<OrbGroup>()->renew();
        if (cameras) broken.as<OrbBasic>()->set_cameras(cameras);
        placed_.push_back({&owner, held, broken});
        say(owner, field, "was broken by a script and is made again, empty");
        return broken;
    }
    rt::Value fresh;
    if (const auto* character = broken.as<Character>()) {
        auto made = rt::make<Character>(0, 0, character->curCharacter, character->isPlayer);
        made->setPosition(character->x, character->y);
        made->set_visible(character->visible);
        fresh = rt::Value(made);
    } else if (const auto* icon = broken.as<HealthIcon>()) {
        auto made = rt::make<HealthIcon>(icon->getCharacter(), icon->isPlayer);
        made->x = icon->x;
        made->y = icon->y;
        made->set_visible(icon->visible);
        made->set_alpha(icon->alpha);
        fresh = rt::Value(made);
    } else if (auto* camera = broken.as<OrbCamera>()) {
        const rt::Ref<OrbCamera> made =
            broken.as<VorpaCamera>() ? rt::Ref<OrbCamera>(rt::make<VorpaCamera>()) : rt::make<OrbCamera>();
        made->bgColor = camera->bgColor;
        replaceCamera(rt::Ref<OrbCamera>(camera), made);
        fresh = rt::Value(made);
    } else {
        return rt::Value();
    }
    if (auto* basic = fresh.as<OrbBasic>(); basic && cameras) basic->set_cameras(cameras);
    replaceEverywhere(broken, fresh);
    placed_.push_back({&owner, held, fresh});
    say(owner, field, "was broken by a script and is made again");
    return fresh;
}

void DamageRepair::replaceEverywhere(const rt::Value& old, const rt::Value& fresh) {
    replaced_.emplace_back(old, fresh);
    const rt::Object* before = old.rawObject();
    for (OwnedObjects* owner : owners_) {
        owner->replaced(before, fresh);
        for (const rt::Member* field : storedFields(*owner->owner)) {
            const rt::Value value = read(*owner, *field);
            if (value.rawObject() == before) {
                write(*owner, *field, fresh);
            } else if (rt::Array* list = value.as<rt::Array>()) {
                for (rt::Value& item : list->items)
                    if (item.rawObject() == before) item = fresh;
            } else if (rt::StringMap* map = value.as<rt::StringMap>()) {
                std::vector<std::string> keys;
                for (const auto& [key, item] : map->entries())
                    if (item.rawObject() == before) keys.push_back(key);
                for (const std::string& key : keys) map->set(key, fresh);
            }
        }
        std::vector<rt::Ref<OrbBasic>> holders;
        DisplayTree::each(*owner->root, [&](OrbBasic& object, OrbBasic* container) {
            if (&object == before) holders.emplace_back(container);
        });
        for (const rt::Ref<OrbBasic>& holder : holders) {
            auto* next = fresh.as<OrbBasic>();
            if (auto* sprites = dynamic_cast<OrbTypedSpriteGroup*>(holder.get()))
                sprites->replace(const_cast<OrbSprite*>(old.as<OrbSprite>()), dynamic_cast<OrbSprite*>(next));
            else if (auto* group = dynamic_cast<OrbGroup*>(holder.get()))
                group->replace(const_cast<OrbBasic*>(old.as<OrbBasic>()), next);
        }
    }
}

// A new camera in the broken one's place: in the game's list and its display at the same height,
// a default draw target if it was one, in the camera lists of the objects, and the default camera
// if it was that.
void DamageRepair::replaceCamera(const rt::Ref<OrbCamera>& old, const rt::Ref<OrbCamera>& fresh) {
    CameraFrontEnd& cameras = *OrbG::cameras;
    const int32_t at = indexIn(*cameras.list, old.get());
    const bool drawTarget = indexIn(*cameras.defaults, old.get()) >= 0;
    if (at >= 0) cameras.remove(old, false);
    cameras.add(fresh, drawTarget);
    if (at >= 0 && at + 1 < cameras.list->length()) {
        auto& items = cameras.list->items;
        std::rotate(items.begin() + at, items.end() - 1, items.end());
        const OrbCamera* above = items[static_cast<size_t>(at) + 1].as<OrbCamera>();
        if (OrbG::game && above && above->flashSprite && fresh->flashSprite &&
            above->flashSprite->parent() == OrbG::game.get()) {
            OrbG::game->removeChild(fresh->flashSprite.get());
            OrbG::game->addChildAt(fresh->flashSprite, OrbG::game->getChildIndex(above->flashSprite.get()));
        }
        for (size_t i = 0; i < items.size(); ++i)
            if (auto* camera = items[i].as<OrbCamera>()) camera->ID = static_cast<int32_t>(i);
    }
    const auto swap = [&](OrbBasic& object) {
        if (!object._cameras) return;
        for (rt::Value& camera : object._cameras->items)
            if (camera.as<OrbCamera>() == old.get()) camera = rt::Value(fresh);
    };
    for (OwnedObjects* owner : owners_) {
        swap(*owner->root);
        DisplayTree::each(*owner->root, [&](OrbBasic& object, OrbBasic*) { swap(object); });
    }
    if (OrbG::camera == old) OrbG::camera = fresh;
}

void DamageRepair::placeAgain() {
    for (const Mended& mended : placed_) {
        auto* object = mended.value.as<OrbBasic>();
        if (!object || !mended.held || !mended.held->shown) continue;
        bool held = false;
        for (OwnedObjects* owner : owners_)
            DisplayTree::each(*owner->root, [&](OrbBasic& shown, OrbBasic*) { held = held || &shown == object; });
        if (held) continue;
        OrbBasic* parent = mended.held->parent ? mended.held->parent.get() : mended.owner->root;
        if (auto* sprites = dynamic_cast<OrbTypedSpriteGroup*>(parent); sprites && sprites->group) {
            // A sprite group shifts what it takes by its own position.
            if (auto* sprite = dynamic_cast<OrbSprite*>(object)) {
                sprite->setPosition(sprite->x - sprites->x, sprite->y - sprites->y);
                sprites->add(sprite);
            }
        } else if (auto* group = dynamic_cast<OrbGroup*>(parent); group && group->members) {
            group->add(object);
        }
    }
}

void DamageRepair::leaveOutBroken(OwnedObjects& owner) {
    for (const rt::Member* field : storedFields(*owner.owner)) {
        const rt::Value value = read(owner, *field);
        if (!isGroup(value) || !intact(value.rawObject())) continue;
        auto* sprites = value.as<OrbTypedSpriteGroup>();
        OrbGroup& group = sprites ? static_cast<OrbGroup&>(*sprites->group) : *value.as<OrbGroup>();
        std::vector<rt::Ref<OrbBasic>> broken;
        for (const rt::Value& member : group.members->items)
            if (auto* basic = member.as<OrbBasic>(); basic && !intact(basic)) broken.emplace_back(basic);
        for (const rt::Ref<OrbBasic>& member : broken) group.remove(member.get());
        if (!broken.empty())
            say(owner, *field, "had " + std::to_string(broken.size()) + " members broken by a script, now left out");
    }
}
