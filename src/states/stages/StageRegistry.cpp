#include "states/stages/StageRegistry.h"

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

template <class Stage>
rt::Ref<BaseStage> make() {
    return BaseStage::build<Stage>();
}

}  // namespace

rt::Ref<BaseStage> StageRegistry::build(const std::string& name) {
    static const std::unordered_map<std::string, rt::Ref<BaseStage> (*)()> kStages = {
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
    const auto found = kStages.find(name);
    return found == kStages.end() ? nullptr : found->second();
}
