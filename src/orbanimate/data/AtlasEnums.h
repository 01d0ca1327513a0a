#pragma once

#include <optional>
#include <string>

#include "runtime/Enum.h"

// The symbol type of an instance: how its frames follow the parent timeline.
enum class SymbolT { Graphic, MovieClip, Button };
RT_DECLARE_ENUM(SymbolT);

// The loop mode of a graphic instance.
enum class Loop { Loop, PlayOnce, SingleFrame };
RT_DECLARE_ENUM(Loop);

// A layer's role in masking; a clipped layer names the layer that clips it.
struct LayerType {
    enum Kind { Normal, Clipper, Clipped, Folder };
    Kind kind = Normal;
    std::string clipper;

    bool operator==(const LayerType&) const = default;

    // The registered enumeration "orbanimate.data.LayerType" (Clipped carries the clipper's name).
    static const rt::EnumInfo* reflected();
    // This value as a value of the registered enumeration.
    rt::Value toValue() const;
    // A value of the registered enumeration; raises a script error for anything else.
    static LayerType fromValue(const rt::Value& value);
};
