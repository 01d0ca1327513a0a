#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Sheet.h"

// A texture atlas of named symbols, as the atlas player reads it: "Animation.json" with a symbol
// dictionary, and a sprite map of the drawings. Each symbol is one layer of keyframes, each
// showing one of its drawings for some frames.
class Atlas {
public:
    // The drawings stand at (x, y) from the atlas sprite's position.
    explicit Atlas(double x = 0, double y = 0) : x_(x), y_(y) {}

    // A symbol with `drawings` pictures of `width` × `height` (`draw` gets the picture's number);
    // `timeline` lists its keyframes in order as (picture, frames held).
    void symbol(const std::string& name, int drawings, int width, int height,
                const std::function<void(cairo_t*, int)>& draw, const std::vector<std::pair<int, int>>& timeline);
    // Writes `folder` + "/Animation.json", "/spritemap.json" and "/spritemap.png"; the main
    // timeline shows the first symbol.
    void write(const Output& out, const std::string& folder, int framerate = 24) const;

private:
    double x_, y_;
    Sheet drawings_;
    nlohmann::json symbols_ = nlohmann::json::array();
};
