/*
 * Puts working objects in place of those a script has broken, for a set of owners that each have
 * fields and a display tree. Broken groups are renewed in place, while characters, health icons
 * and cameras are rebuilt and swapped in wherever the old object was held. Replacements are
 * remembered, so an object held in several places gets a single successor. Mended objects that
 * dropped out of the display are then put back where they were last seen, and group members that
 * are still broken are removed and reported in `said`.
 */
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

// Compares by identity, not by value, and gives -1 when the object is not in the list.
int32_t indexIn(const rt::Array& list, const rt::Object* object) {
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].rawObject() == object) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

// The order matters. Mending for one owner can also change another's fields and tree, so all
// owners are mended before anything is placed again, and members are left out only once no more
// replacements can come.
void DamageRepair::run() {
    for (OwnedObjects* owner : owners_)
        owner->repair.mend(owner->places(), said, [this, owner](const FieldPlace& place, const rt::Value& broken) {
            return mendBroken(*owner, *place.field, broken);
        });
    placeAgain();
    for (OwnedObjects* owner : owners_) leaveOutBroken(*owner);
}

// Gives the successor already made for a broken object, or null if there is none yet.
rt::Value DamageRepair::freshOf(const rt::Object* old) const {
    for (const auto& [before, after] : replaced_)
        if (before.rawObject() == old) return after;
    return rt::Value();
}

// Returns the object the field should hold from now on, or null for a kind it cannot rebuild. What
// it mends is queued in `placed_` for placeAgain.
rt::Value DamageRepair::mendBroken(OwnedObjects& owner, const rt::Member& field, const rt::Value& broken) {
    // A second field holding the same broken object gets the same replacement, so the two still
    // share one object.
    if (const rt::Value fresh = freshOf(broken.rawObject()); !fresh.isNull()) return fresh;
    // Where this very object was when remembered, if the field held it then.
    const OwnedObjects::Shown* shown = owner.shown(&field);
    // If the field held something else when remembered, the noted cameras and parent belong to
    // that other object and must not be used for this one.
    if (shown && shown->value.rawObject() != broken.rawObject()) shown = nullptr;
    const rt::Ref<rt::Array> cameras = shown ? shown->cameras : nullptr;
    // A group keeps its identity when renewed, so the references to it stay valid and
    // replaceEverywhere is not needed.
    if (PlaceRepair::isGroup(broken)) {
        PlaceRepair::renew(broken);
        if (cameras) broken.as<OrbBasic>()->set_cameras(cameras);
        placed_.push_back({&owner, shown, broken});
        return broken;
    }
    rt::Value fresh;
    if (const auto* character = broken.as<Character>()) {
        auto made = rt::make<Character>(0, 0, character->curCharacter, character->isPlayer);
        // Position is copied after construction, so it overrides whatever the constructor made of
        // the zeros.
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
        // Keeps the camera's kind, since code may expect the more specific class. Only the
        // background colour is carried over.
        const rt::Ref<OrbCamera> made =
            broken.as<VorpaCamera>() ? rt::Ref<OrbCamera>(rt::make<VorpaCamera>()) : rt::make<OrbCamera>();
        made->bgColor = camera->bgColor;
        // Handles the places replaceEverywhere does not reach: the game's camera lists, its
        // display and the objects' own camera lists.
        replaceCamera(rt::Ref<OrbCamera>(camera), made);
        fresh = rt::Value(made);
    } else {
        // Nothing has been swapped or queued at this point. If such an object sits in an intact
        // group that a field holds, leaveOutBroken takes it out later.
        return rt::Value();
    }
    if (auto* basic = fresh.as<OrbBasic>(); basic && cameras) basic->set_cameras(cameras);
    replaceEverywhere(broken, fresh);
    placed_.push_back({&owner, shown, fresh});
    return fresh;
}

// Swaps the old object for the fresh one in each owner's remembered places, in its fields, in
// arrays and string maps those fields hold directly, and in its display tree.
void DamageRepair::replaceEverywhere(const rt::Value& old, const rt::Value& fresh) {
    replaced_.emplace_back(old, fresh);
    const rt::Object* before = old.rawObject();
    for (OwnedObjects* owner : owners_) {
        owner->replaced(before, fresh);
        for (const FieldPlace& place : owner->places()) {
            const rt::Value value = place.read();
            if (value.rawObject() == before) {
                place.write(fresh);
            } else if (rt::Array* list = value.as<rt::Array>()) {
                for (rt::Value& item : list->items)
                    if (item.rawObject() == before) item = fresh;
            } else if (rt::StringMap* map = value.as<rt::StringMap>()) {
                // The keys are gathered first, so the map is not changed while it is being walked.
                std::vector<std::string> keys;
                for (const auto& [key, item] : map->entries())
                    if (item.rawObject() == before) keys.push_back(key);
                for (const std::string& key : keys) map->set(key, fresh);
            }
        }
        // The containers are gathered before any swap, because replacing a member during the walk
        // would alter the lists being walked. The counted references keep them alive until then.
        std::vector<rt::Ref<OrbBasic>> holders;
        DisplayTree::each(*owner->root, [&](OrbBasic& object, OrbBasic* container) {
            if (&object == before) holders.emplace_back(container);
        });
        for (const rt::Ref<OrbBasic>& holder : holders) {
            auto* next = fresh.as<OrbBasic>();
            // Replacing, and not removing and adding, lets the fresh object take over the old
            // one's slot and with it the drawing order.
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
    // The index and the draw-target flag are read now, because both are lost once the old camera
    // is removed.
    const int32_t at = indexIn(*cameras.list, old.get());
    const bool drawTarget = indexIn(*cameras.defaults, old.get()) >= 0;
    if (at >= 0) cameras.remove(old, false);
    cameras.add(fresh, drawTarget);
    // The fresh camera was added at the end, so it only needs moving if the old one was not last.
    // For [A, B, C] with B broken the list is now [A, C, N], and the rotation makes it [A, N, C].
    if (at >= 0 && at + 1 < cameras.list->length()) {
        auto& items = cameras.list->items;
        std::rotate(items.begin() + at, items.end() - 1, items.end());
        const OrbCamera* above = items[static_cast<size_t>(at) + 1].as<OrbCamera>();
        if (OrbG::game && above && above->flashSprite && fresh->flashSprite &&
            above->flashSprite->parent() == OrbG::game.get()) {
            // Taken out before the index is asked for, so that the index is the right one for the
            // insertion: [a, c, n] becomes [a, c], c is at 1, and adding there gives [a, n, c].
            OrbG::game->removeChild(fresh->flashSprite.get());
            OrbG::game->addChildAt(fresh->flashSprite, OrbG::game->getChildIndex(above->flashSprite.get()));
        }
        // The cameras after the insertion have moved up by one, so each ID is set to its list
        // index again.
        for (size_t i = 0; i < items.size(); ++i)
            if (auto* camera = items[i].as<OrbCamera>()) camera->ID = static_cast<int32_t>(i);
    }
    // Exchanges the camera inside an object's own list, leaving the other entries and their order
    // alone. Objects without such a list are skipped.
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
        // Objects with no remembered place, or not on display when remembered, stay off the
        // display.
        if (!object || !mended.shown || !mended.shown->shown) continue;
        // Looks through the trees of all owners, since adding an object that is already held
        // somewhere would show it twice.
        bool held = false;
        for (OwnedObjects* owner : owners_)
            DisplayTree::each(*owner->root, [&](OrbBasic& shown, OrbBasic*) { held = held || &shown == object; });
        if (held) continue;
        // Without a remembered parent, the object goes directly into its owner's root.
        OrbBasic* parent = mended.shown->parent ? mended.shown->parent.get() : mended.owner->root;
        if (auto* sprites = dynamic_cast<OrbTypedSpriteGroup*>(parent); sprites && sprites->group) {
            // A sprite group shifts what it takes by its own position.
            if (auto* sprite = dynamic_cast<OrbSprite*>(object)) {
                // For a group at x 100 and a sprite that belongs at 150, this sets 50, and adding
                // it brings it back to 150.
                sprite->setPosition(sprite->x - sprites->x, sprite->y - sprites->y);
                sprites->add(sprite);
            }
        } else if (auto* group = dynamic_cast<OrbGroup*>(parent); group && group->members) {
            group->add(object);
        }
    }
}

// Last resort for members that could not be mended: they are removed from the groups that the
// owner's fields hold.
void DamageRepair::leaveOutBroken(OwnedObjects& owner) {
    for (const FieldPlace& place : owner.places()) {
        const rt::Value value = place.read();
        // A group that is itself still broken is passed over, as its member list cannot be relied
        // on.
        if (!PlaceRepair::isGroup(value) || !intact(value.rawObject())) continue;
        auto* sprites = value.as<OrbTypedSpriteGroup>();
        // A sprite group keeps its members in an inner group, so that one is examined and changed.
        OrbGroup& group = sprites ? static_cast<OrbGroup&>(*sprites->group) : *value.as<OrbGroup>();
        std::vector<rt::Ref<OrbBasic>> broken;
        // Gathered first, because removing during the loop would change the list being walked.
        for (const rt::Value& member : group.members->items)
            if (auto* basic = member.as<OrbBasic>(); basic && !intact(basic)) broken.emplace_back(basic);
        for (const rt::Ref<OrbBasic>& member : broken) group.remove(member.get());
        // One line is reported for each field, not each member: two lost from a field named
        // "notes" gives "notes had 2 members broken by a script, now left out".
        if (!broken.empty())
            said.push_back(place.name + " had " + std::to_string(broken.size()) + " members broken by a script, now left out");
    }
}
