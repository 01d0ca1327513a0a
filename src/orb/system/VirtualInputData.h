#pragma once

#include <string>

#include "platform/utils/ByteArrayData.h"

// Embedded text: the frame list of the virtual pad sheet, one "name = x y width height" line per
// frame.
class VirtualInputData : public platform::ByteArrayData {
    RT_CLASS(VirtualInputData);

public:
    // The length is not used: the content is the whole resource.
    explicit VirtualInputData(int32_t length = 0);

    static std::string resourceName;
};
