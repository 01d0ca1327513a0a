/*
 * Decides whether an object still has its parts by asking for its kind, one kind after another.
 * Cameras and signal handlers are settled by their own tests and never reach those for OrbBasic.
 */
#include "orb/util/Intact.h"

#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbGroup.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/util/OfKind.h"
#include "orb/util/OrbSignalHandler.h"

bool intact(const rt::Object* object) {
    if (!object) return false;
    if (const auto* camera = ofKind<OrbCamera>(object))
        return camera->scroll && camera->canvas && camera->flashSprite;
    // A signal's entry always holds its listener while it lives.
    if (const auto* handler = ofKind<OrbSignalHandler>(object)) return !handler->listener.isNull();
    const auto* basic = ofKind<OrbBasic>(object);
    // Objects of other kinds have no parts to check here, so being present is enough.
    if (!basic) return true;
    if (OrbGroup::spent(basic)) return false;
    // A sprite group has no animation of its own.
    const auto* sprite = ofKind<OrbSprite>(object);
    if (!sprite || ofKind<OrbTypedSpriteGroup>(object)) return true;
    return sprite->animation && sprite->scale && sprite->offset && sprite->origin;
}

// Reads the kind alone, so an instance that intact would reject still counts as held.
bool heldObject(const rt::Value& value) noexcept {
    switch (value.kind()) {
        case rt::ValueKind::Array:
        case rt::ValueKind::Record:
        case rt::ValueKind::StringMap:
        case rt::ValueKind::IntMap:
        case rt::ValueKind::ObjectMap:
        case rt::ValueKind::Instance:
        case rt::ValueKind::Function: return true;
        default: return false;
    }
}
