#pragma once

#include <cstdint>

#include "orb/text/OrbTextFormat.h"
#include "orb/util/helpers/OrbRange.h"

// One entry of a text's format list: a format over the characters start (inclusive) to end
// (exclusive); -1 stands for a bound that was not given.
class OrbTextFormatRange : public rt::Object {
    RT_CLASS(OrbTextFormatRange);

public:
    OrbTextFormatRange(rt::Ref<OrbTextFormat> format, int32_t start, int32_t end);

    rt::Ref<OrbRange> range;
    rt::Ref<OrbTextFormat> format;

    int32_t start() const { return range->start.toInt(); }
    int32_t end() const { return range->end.toInt(); }
};
