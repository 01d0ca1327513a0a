#pragma once

#include <string>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/system/FieldPlace.h"
#include "orb/system/PlaceRepair.h"
#include "runtime/Array.h"

class OrbGroup;

// What an owner (a state, one of its stages or sub-states) held in its fields, so that the game
// can give back what a script took away (PlaceRepair: each field keeps the last intact object it
// held), and where each object it remembered was: its cameras and the group of the display tree
// that held it.
class OwnedObjects {
public:
    struct Shown {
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
        : owner(std::move(owner)), root(&root), name(std::move(name)), repair(this->owner.get(), PlaceRepair::WhenEmpty::KeepsTheLast) {}

    // The owner's stored fields, as scripts name them from the play state.
    std::vector<FieldPlace> places() const;
    // Remembers what each field holds now, and where the display tree holds it; a field holding
    // nothing usable keeps what it held before.
    void remember();
    // Where the object the field held when last remembered was; null for nothing.
    const Shown* shown(const rt::Member* field) const;
    // `fresh` took `old`'s place.
    void replaced(const rt::Object* old, const rt::Value& fresh);

    rt::Ref<rt::Object> owner;
    OrbGroup* root;
    std::string name;
    PlaceRepair repair;
    std::vector<Shown> entries;
};
