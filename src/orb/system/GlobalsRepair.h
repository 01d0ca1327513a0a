#pragma once

#include <string>
#include <vector>

#include "orb/system/GlobalPlaces.h"
#include "orb/system/PlaceRepair.h"

// What the engine's globals held (globalPlaces: the statics of every class built, OrbG's parts), so
// that what a script took away or broke of them is given back (PlaceRepair): remembered at every
// state switch, and as the game made them at its start, which the refuge goes back to (what of that
// the game let go of since is not kept for it). A place holding nothing usable when remembered is
// the game's to fill.
class GlobalsRepair {
public:
    // `owner` holds the repair: it is held by no Ref of the repair's, which would be a cycle.
    explicit GlobalsRepair(rt::Object* owner = nullptr)
        : last_(owner), start_(owner, PlaceRepair::WhenEmpty::TheGamesToFill, PlaceRepair::Holding::Weakly) {}

    // Remembers what each place holds now; the first time also as what the game made at its start.
    void remember(const std::vector<FieldPlace>& places = globalPlaces());
    // Remembers places that were none when last remembered (the statics of a class built since),
    // as they are now, and as what the game made of them at its start.
    void add(const std::vector<FieldPlace>& places);
    // Mends every place against what it held when last remembered; a line for each thing done.
    std::vector<std::string> mend();
    // The same against what the game made at its start.
    std::vector<std::string> mendFromStart();

private:
    PlaceRepair last_;
    PlaceRepair start_;
    bool started_ = false;

    static std::vector<std::string> mend(PlaceRepair& repair);
};
