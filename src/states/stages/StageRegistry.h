#pragma once

#include <string>
#include <vector>

#include "backend/BaseStage.h"

// The built-in stages by the name a chart gives its stage.
class StageRegistry {
public:
    // A new stage of that name, joined to the current state with its `create` run; null for a
    // name no built-in stage has.
    static rt::Ref<BaseStage> build(const std::string& name);
    // The names of the built-in stages.
    static std::vector<std::string> names();
};
