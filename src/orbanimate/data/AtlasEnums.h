#pragma once

#include <optional>
#include <string>

// The symbol type of an instance: how its frames follow the parent timeline.
enum class SymbolT { Graphic, MovieClip, Button };

// The loop mode of a graphic instance.
enum class Loop { Loop, PlayOnce, SingleFrame };

// A layer's role in masking; a clipped layer names the layer that clips it.
struct LayerType {
    enum Kind { Normal, Clipper, Clipped, Folder };
    Kind kind = Normal;
    std::string clipper;

    bool operator==(const LayerType&) const = default;
};
