#pragma once

#include <string>

#include "orb/text/OrbTextFormat.h"

// A markup rule: the format of the parts of a text that the marker string encloses.
class OrbTextFormatMarkerPair : public rt::Object {
    RT_CLASS(OrbTextFormatMarkerPair);

public:
    OrbTextFormatMarkerPair(rt::Ref<OrbTextFormat> format, std::optional<std::string> marker)
        : format(std::move(format)), marker(std::move(marker)) {}

    rt::Ref<OrbTextFormat> format;
    std::optional<std::string> marker;
};
