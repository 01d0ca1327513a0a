#pragma once

#include <string>
#include <vector>

#include "orb/OrbBasic.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"

class OrbGroup;

// What an owner (a state, one of its stages or sub-states) held in its object-valued fields, so
// that the game can give back what a script took away: for each field, the intact object it held
// the last time it was remembered, with that object's cameras and the group of the display tree
// that held it. Sub-states, timers and tweens are left out: they come and go with the song.
class OwnedObjects {
public:
    struct Held {
        const rt::Member* field;
        rt::Value value;
        // The object's own cameras; null for the default ones or for no game object.
        rt::Ref<rt::Array> cameras;
        // Whether the display tree held the object, and the group or sprite group below the
        // tree's root that did (null for the root itself).
        bool shown;
        rt::Ref<OrbBasic> parent;
    };

    // `root` is the state whose display tree holds the owner's objects (the owner itself for a
    // state); `name` is how scripts reach the owner from the play state ("" for the play state).
    OwnedObjects(rt::Ref<rt::Object> owner, OrbGroup& root, std::string name)
        : owner(std::move(owner)), root(&root), name(std::move(name)) {}

    // Remembers each stored field of the owner holding an intact object now, and where the
    // display tree holds it; a field holding none keeps what it held before.
    void remember();
    // What the field held when last remembered; null for nothing.
    const Held* held(const rt::Member* field) const;
    // `fresh` took `old`'s place.
    void replaced(const rt::Object* old, const rt::Value& fresh);

    // Whether a field's value is an object held for its owner: an instance, a list, a map, a
    // record or a function (no text, class or enum).
    static bool objectValued(const rt::Value& value) noexcept;

    rt::Ref<rt::Object> owner;
    OrbGroup* root;
    std::string name;
    std::vector<Held> entries;
};
