#include <algorithm>
#include <string>
#include <vector>

#include "backend/GameLog.h"
#include "backend/VorpaCamera.h"
#include "objects/Character.h"
#include "objects/HealthIcon.h"
#include "objects/Note.h"
#include "objects/StrumNote.h"
#include "orb/OrbCamera.h"
#include "orb/OrbCameraFollowStyle.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "runtime/Error.h"
#include "states/PlayState.h"

// What the play state does when a frame fails on an object a script broke. Scripts reach every
// object of the state by name and may destroy one or store null (or a value of another kind,
// stored as null) in a field; the frame's code then meets the null and raises. Such an object is
// recognised by the fields its class always holds while it lives, so an error with nothing found
// broken stays the engine's.

namespace {

// A sprite a script destroyed (destroy drops these) or whose field it nulled.
bool broken(const OrbSprite* sprite) {
    return sprite && (!sprite->animation || !sprite->scale || !sprite->offset || !sprite->origin);
}

bool broken(const OrbCamera* camera) { return camera && (!camera->scroll || !camera->canvas || !camera->flashSprite); }

int32_t indexIn(const rt::Array& list, const rt::Object* object) {
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].as<rt::Object>() == object) return static_cast<int32_t>(i);
    return -1;
}

// Every object of the state, groups and sprite groups opened, with its camera list.
template <class F>
void eachObject(OrbBasic* object, F&& fn, int32_t depth = 0) {
    // Bounded, for groups a script made hold each other.
    if (!object || depth > 64) return;
    fn(*object);
    if (auto* spriteGroup = dynamic_cast<OrbTypedSpriteGroup*>(object)) {
        eachObject(spriteGroup->group.get(), fn, depth + 1);
    } else if (auto* group = dynamic_cast<OrbGroup*>(object); group && group->members) {
        const rt::Ref<rt::Array> members = group->members;
        for (const rt::Value& member : members->items) eachObject(member.as<OrbBasic>(), fn, depth + 1);
    }
}

// A new camera in the broken one's place: in the game's list and its display at the same height,
// a default draw target if it was one, and in the camera lists of the state's objects.
void replaceCamera(OrbState& state, rt::Ref<OrbCamera>& role, rt::Ref<OrbCamera> fresh) {
    const rt::Ref<OrbCamera> old = role;
    CameraFrontEnd& cameras = *OrbG::cameras;
    const int32_t at = indexIn(*cameras.list, old.get());
    const bool drawTarget = indexIn(*cameras.defaults, old.get()) >= 0;
    fresh->bgColor = old->bgColor;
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
    eachObject(&state, [&](OrbBasic& object) {
        if (!object._cameras) return;
        for (rt::Value& camera : object._cameras->items)
            if (camera.as<OrbCamera>() == old.get()) camera = rt::Value(fresh);
    });
    if (OrbG::camera == old) OrbG::camera = fresh;
    role = std::move(fresh);
}

}  // namespace

bool PlayState::repairScriptDamage(const rt::Error& failure) {
    std::vector<std::string> repaired;
    const auto said = [&](const std::string& what, const char* outcome) {
        repaired.push_back(what + " was broken by a script and is " + outcome);
    };

    // The singers: made again from their character files, where the old one stood.
    struct Singer {
        const char* name;
        rt::Ref<Character>& role;
        OrbTypedSpriteGroup* group;
        rt::StringMap* byName;
        bool opponent;
    };
    for (Singer singer : {Singer{"boyfriend", boyfriend, boyfriendGroup.get(), boyfriendMap.get(), false},
                          Singer{"dad", dad, dadGroup.get(), dadMap.get(), true},
                          Singer{"gf", gf, gfGroup.get(), gfMap.get(), false}}) {
        const rt::Ref<Character> old = singer.role;
        if (!broken(old.get())) continue;
        auto fresh = rt::make<Character>(0, 0, old->curCharacter, old->isPlayer);
        if (singer.group && singer.group->group && singer.group->group->members &&
            singer.group->replace(old.get(), fresh.get())) {
            fresh->setPosition(old->x, old->y);
        } else {
            startCharacterPos(fresh.get(), singer.opponent);
            if (singer.group) singer.group->add(fresh.get());
        }
        if (singer.byName && singer.byName->get(old->curCharacter).as<Character>() == old.get())
            singer.byName->set(old->curCharacter, rt::Value(fresh));
        singer.role = fresh;
        said(singer.name, "made again");
    }

    // The health icons: made again for the same character, in the same place.
    for (auto [name, role] : {std::pair<const char*, rt::Ref<HealthIcon>*>{"iconP1", &iconP1}, {"iconP2", &iconP2}}) {
        const rt::Ref<HealthIcon> old = *role;
        if (!broken(old.get())) continue;
        auto fresh = rt::make<HealthIcon>(old->getCharacter(), old->isPlayer);
        fresh->x = old->x;
        fresh->y = old->y;
        fresh->set_visible(old->visible);
        fresh->set_alpha(old->alpha);
        if (!uiGroup || !uiGroup->group || !uiGroup->group->members || !uiGroup->replace(old.get(), fresh.get()))
            if (uiGroup) uiGroup->add(fresh.get());
        *role = fresh;
        said(name, "made again");
    }

    // The cameras, and the default camera that a script may have emptied.
    if (broken(camGame.get())) {
        rt::Ref<OrbCamera> role = camGame;
        replaceCamera(*this, role, rt::make<VorpaCamera>());
        camGame = role;
        camGame->follow(camFollow, OrbCameraFollowStyle::LOCKON, 0);
        camGame->set_zoom(defaultCamZoom);
        said("camGame", "made again");
    }
    for (auto [name, role] : {std::pair<const char*, rt::Ref<OrbCamera>*>{"camHUD", &camHUD}, {"camOther", &camOther}}) {
        if (!broken(role->get())) continue;
        replaceCamera(*this, *role, rt::make<OrbCamera>());
        said(name, "made again");
    }
    if (!OrbG::camera || broken(OrbG::camera.get())) {
        OrbG::camera = camGame;
        said("OrbG.camera", "the game camera again");
    }

    // The notes on screen: a new empty group in the old one's place (its notes are gone with it).
    if (notes && !notes->members) {
        const rt::Ref<OrbTypedGroup<Note>> old = notes;
        notes = rt::make<OrbTypedGroup<Note>>();
        notes->set_cameras(old->_cameras);
        if (!noteGroup || !noteGroup->members || !noteGroup->replace(old.get(), notes.get()))
            if (noteGroup) noteGroup->add(notes.get());
        said("notes", "made again, empty");
    }

    // A receptor: left out of its lanes, whose notes then have none to follow or light up.
    for (auto [name, lanes] : {std::pair<const char*, OrbTypedGroup<StrumNote>*>{"playerStrums", playerStrums.get()},
                               {"opponentStrums", opponentStrums.get()},
                               {"strumLineNotes", strumLineNotes.get()}}) {
        if (!lanes || !lanes->members) continue;
        for (int32_t i = 0; i < lanes->members->length(); ++i) {
            const rt::Ref<StrumNote> strum(lanes->member(i));
            if (!broken(strum.get())) continue;
            for (OrbTypedGroup<StrumNote>* group : {playerStrums.get(), opponentStrums.get(), strumLineNotes.get()})
                if (group && group->members) group->remove(strum.get());
            said(std::string(name) + ".members[" + std::to_string(i) + "]", "left out");
        }
    }

    if (repaired.empty()) return false;
    const std::string reason = failure.value().toString();
    for (const std::string& line : repaired) {
        addTextToDebug("ERROR: " + line + " (" + reason + ")", 0xFFFF0000);
        GameLog::trace(line + " (" + reason + ")");
    }
    return true;
}
