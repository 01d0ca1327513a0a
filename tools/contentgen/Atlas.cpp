/*
 * Gathers symbols and their drawings, then writes them as an animation description and a sprite
 * map. symbol puts the pictures into one shared sheet and the keyframes into the symbol list; the
 * two meet through the sprite name, made of the symbol's name, a space and the frame number. write
 * changes nothing, so symbols have to be added before it, and the order of adding decides which
 * comes first.
 */
#include "Atlas.h"

namespace {

const nlohmann::json kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

nlohmann::json layer(const std::string& name, nlohmann::json frames) {
    const nlohmann::json entry = {{"Layer_name", name}, {"Frames", std::move(frames)}};
    return {{"LAYERS", nlohmann::json::array({entry})}};
}

nlohmann::json keyframe(int index, int duration, const nlohmann::json& element) {
    return {{"index", index}, {"duration", duration}, {"elements", nlohmann::json::array({element})}};
}

}  // namespace

void Atlas::symbol(const std::string& name, int drawings, int width, int height,
                   const std::function<void(cairo_t*, int)>& draw, const std::vector<std::pair<int, int>>& timeline) {
    const std::string prefix = name + " ";
    drawings_.animation(prefix, drawings, width, height, draw);
    nlohmann::json frames = nlohmann::json::array();
    int index = 0;
    for (const auto& [picture, held] : timeline) {
        const nlohmann::json position = {{"x", x_}, {"y", y_}};
        const nlohmann::json sprite = {{"name", prefix + frameNumber(picture)}, {"Position", position}};
        frames.push_back(keyframe(index, held, {{"ATLAS_SPRITE_instance", sprite}}));
        // A keyframe starts where the holds before it end: holds of 2, 3 and 1 give the indices 0,
        // 2 and 5.
        index += held;
    }
    symbols_.push_back({{"SYMBOL_name", name}, {"TIMELINE", layer("drawings", frames)}});
}

void Atlas::write(const Output& out, const std::string& folder, int framerate) const {
    drawings_.writeSpriteMap(out, folder);
    nlohmann::json mainFrames = nlohmann::json::array();
    // front() is undefined on an empty list, so without symbols the main timeline gets no
    // keyframe.
    if (!symbols_.empty()) {
        const nlohmann::json point = {{"x", 0}, {"y", 0}};
        const nlohmann::json instance = {{"SYMBOL_name", symbols_.front()["SYMBOL_name"]}, {"Instance_Name", ""},
                                         {"symbolType", "G"}, {"firstFrame", 0}, {"loop", "LP"},
                                         {"transformationPoint", point}, {"Matrix3D", kIdentity}};
        mainFrames.push_back(keyframe(0, 1, {{"SYMBOL_Instance", instance}}));
    }
    out.json(folder + "/Animation.json",
             {{"ANIMATION", {{"name", "Stage"}, {"SYMBOL_name", "main"}, {"TIMELINE", layer("main", mainFrames)}}},
              {"SYMBOL_DICTIONARY", {{"Symbols", symbols_}}},
              {"metadata", {{"framerate", framerate}}}});
}
