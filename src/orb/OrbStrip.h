#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "orb/OrbSprite.h"

// A sprite drawn as a mesh of textured triangles instead of a frame: every draw hands the whole
// mesh, with the sprite's graphic as texture, to each camera's triangle batching at the sprite's
// screen position less its offset. Scale, angle, origin, flips, frame and clip rectangle take no
// part; alpha and colour act through the colour transform. The vectors are passed on as they
// are; the camera keeps malformed ones within their own mesh.
class OrbStrip : public OrbSprite {
    RT_CLASS(OrbStrip);

public:
    explicit OrbStrip(double x = 0, double y = 0, const rt::Value& graphic = rt::Value());

    // x, y per vertex, relative to the screen position; null draws nothing.
    std::optional<std::vector<double>> vertices = std::vector<double>();
    // Three vertex numbers per triangle.
    std::optional<std::vector<int32_t>> indices = std::vector<int32_t>();
    // u, v per vertex, 0 to 1 across the graphic.
    std::optional<std::vector<double>> uvtData = std::vector<double>();
    // ARGB per vertex; empty draws untinted.
    std::optional<std::vector<int32_t>> colors = std::vector<int32_t>();
    // Handed to the camera; meshes repeat their texture outside 0 to 1 either way.
    bool repeat = false;

    // Drops the four vectors, then destroys the sprite.
    void destroy() override;
    void draw() override;
};
