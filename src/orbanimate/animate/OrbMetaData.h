#pragma once

#include <optional>
#include <string>

#include "runtime/Reflect.h"

// The animation's name and frame rate from "Animation.json", and two switches of the drawing.
class OrbMetaData : public rt::Object {
    RT_CLASS(OrbMetaData);

public:
    OrbMetaData(std::optional<std::string> name, double frameRate) : name(std::move(name)), frameRate(frameRate) {}

    std::optional<std::string> name;
    double frameRate = 0;
    // Off: hidden layers are never drawn.
    bool showHiddenLayers = true;
    bool skipFilters = false;

    void destroy() override {
        name.reset();
        frameRate = 0;
    }
};
