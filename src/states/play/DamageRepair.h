#pragma once

#include <string>
#include <vector>

#include "states/play/OwnedObjects.h"

class OrbCamera;

// One mending of what scripts broke, after a frame failed: each owner's fields (a state, its
// stages and open sub-states) mended as places against what it remembered (PlaceRepair), with the
// play state's own steps on top:
//  - a character, a health icon or a camera a script broke is made again and takes the old one's
//    place in every owner's fields, in the lists and maps those hold, and in the display trees;
//  - a group made again, empty, keeps its cameras;
//  - what was made again goes back into the group that held it when remembered, if no group
//    holds it now;
//  - members a script broke are left out of the owners' groups.
// Each thing done is a line of `said`; what can be neither mended nor set aside stays broken.
class DamageRepair {
public:
    explicit DamageRepair(std::vector<OwnedObjects*> owners) : owners_(std::move(owners)) {}

    void run();
    // What took `old`'s place in this repair; null if nothing did.
    rt::Value freshOf(const rt::Object* old) const;

    std::vector<std::string> said;

private:
    struct Mended {
        OwnedObjects* owner;
        const OwnedObjects::Shown* shown;
        rt::Value value;
    };

    std::vector<OwnedObjects*> owners_;
    // Old object and what took its place.
    std::vector<std::pair<rt::Value, rt::Value>> replaced_;
    // Objects made again or renewed, to be put back into a group when none holds them.
    std::vector<Mended> placed_;

    void replaceEverywhere(const rt::Value& old, const rt::Value& fresh);
    void replaceCamera(const rt::Ref<OrbCamera>& old, const rt::Ref<OrbCamera>& fresh);
    void placeAgain();
    void leaveOutBroken(OwnedObjects& owner);
    // A group made again empty, or a new object in a broken one's place; null when it is of a
    // kind that cannot be.
    rt::Value mendBroken(OwnedObjects& owner, const rt::Member& field, const rt::Value& broken);
};
