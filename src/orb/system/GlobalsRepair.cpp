#include "orb/system/GlobalsRepair.h"

#include <utility>

namespace {

// Passes over the places: a part given back brings its own fields within reach of the next.
constexpr int32_t kMostPasses = 3;

}  // namespace

void GlobalsRepair::remember(const std::vector<FieldPlace>& places) {
    last_.remember(places);
    if (!std::exchange(started_, true)) start_.remember(places);
}

void GlobalsRepair::add(const std::vector<FieldPlace>& places) {
    last_.add(places);
    if (started_) start_.add(places);
}

std::vector<std::string> GlobalsRepair::mend() { return mend(last_); }

std::vector<std::string> GlobalsRepair::mendFromStart() { return mend(start_); }

std::vector<std::string> GlobalsRepair::mend(PlaceRepair& repair) {
    std::vector<std::string> said;
    for (int32_t pass = 0; pass < kMostPasses; ++pass) {
        const size_t before = said.size();
        repair.mend(globalPlaces(), said);
        if (said.size() == before) break;
    }
    return said;
}
