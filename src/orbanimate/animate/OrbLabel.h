#pragma once

#include <optional>
#include <string>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

// A stand-alone frame label record for scripts: a name, the frame it marks and its callbacks.
class OrbLabel : public rt::Object {
    RT_CLASS(OrbLabel);

public:
    OrbLabel(std::optional<std::string> name, int32_t frame) : frame(frame), name(std::move(name)) {}

    int32_t frame = 0;
    std::optional<std::string> name;
    rt::Ref<rt::Array> callbacks = rt::make<rt::Array>();

    void fireCallbacks();
    // A new empty list; a list taken before keeps its callbacks.
    void removeCallbacks() { callbacks = rt::make<rt::Array>(); }
    std::string toString() const;
};
