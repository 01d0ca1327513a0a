#pragma once

// The record of a sprite map's "meta" object, a view like the records of "Animation.json".

#include "orbanimate/data/RecordField.h"

namespace orbanimate::data {

struct Meta : rt::Object {
    RT_CLASS(Meta);

public:
    ATLAS_FIELD(resolution, AnimationData::text, "resolution", "scale")
};

}  // namespace orbanimate::data
