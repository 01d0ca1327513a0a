/*
 * Turns a stage name into a new stage through a table of builder functions. `build` looks up one
 * entry and runs it, while `names` lists the keys of the same table.
 */
#include "states/stages/StageRegistry.h"

#include <algorithm>
#include <unordered_map>

#include "states/stages/Harbor.h"
#include "states/stages/HarborDarevu.h"
#include "states/stages/HarborStreets.h"
#include "states/stages/Limo.h"
#include "states/stages/Mall.h"
#include "states/stages/MallEvil.h"
#include "states/stages/School.h"
#include "states/stages/SchoolEvil.h"
#include "states/stages/Spooky.h"
#include "states/stages/StageWeek1.h"
#include "states/stages/Tank.h"

namespace {

// One instance per stage class gives them all the same function pointer type, which the table
// needs.
template <class Stage>
rt::Ref<BaseStage> make() {
    return BaseStage::build<Stage>();
}

using Builders = std::unordered_map<std::string, rt::Ref<BaseStage> (*)()>;

const Builders& builders() {
    // Built once, on the first call, and shared afterwards. A new stage needs its header above and
    // a row here; keys match exactly, so "mallevil" doesn't find "mallEvil".
    static const Builders kStages = {
        {"stage", &make<StageWeek1>},
        {"spooky", &make<Spooky>},
        {"mall", &make<Mall>},
        {"harbor", &make<Harbor>},
        {"limo", &make<Limo>},
        {"mallEvil", &make<MallEvil>},
        {"school", &make<School>},
        {"schoolEvil", &make<SchoolEvil>},
        {"tank", &make<Tank>},
        {"harborStreets", &make<HarborStreets>},
        {"harborDarevu", &make<HarborDarevu>},
    };
    return kStages;
}

}  // namespace

rt::Ref<BaseStage> StageRegistry::build(const std::string& name) {
    const auto found = builders().find(name);
    return found == builders().end() ? nullptr : found->second();
}

std::vector<std::string> StageRegistry::names() {
    std::vector<std::string> list;
    for (const auto& entry : builders()) list.push_back(entry.first);
    // The map's own order is unspecified, so sorting keeps the list stable for callers.
    std::sort(list.begin(), list.end());
    return list;
}
