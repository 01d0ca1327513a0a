#pragma once

#include <vector>

#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"

// The batch nearly everything on screen goes through: one quad per sprite frame (its rectangle
// in the graphic's bitmap and its 2×3 matrix) with per-vertex alpha and, for coloured batches,
// colour multipliers and offsets, drawn as one `drawQuads` through the sprite shader. The arrays
// keep their capacity across frames, so a steady frame does not allocate.
class OrbDrawQuadsItem : public OrbDrawBaseItem {
    RT_CLASS(OrbDrawQuadsItem);

public:
    static constexpr int32_t VERTICES_PER_QUAD = 4;

    OrbDrawQuadsItem() { type = OrbDrawItemType::TILES; }

    // The shader of the batch's draws; null for the graphic's own.
    rt::Ref<OrbGraphicsShader> shader;
    std::vector<double> rects;             // x, y, width, height per quad
    std::vector<double> transforms;        // a, b, c, d, tx, ty per quad
    std::vector<double> alphas;            // one per vertex
    std::vector<double> colorMultipliers;  // four per vertex, coloured batches only
    std::vector<double> colorOffsets;      // four per vertex (0..255), coloured batches only

    void reset() override;
    void dispose() override;
    void render(OrbCamera* camera) override;
    // The frame's rectangle placed by `matrix` in the camera's canvas, faded and tinted by the
    // transform (none: unchanged).
    void addQuad(const OrbFrame& frame, const platform::Matrix& matrix, const platform::ColorTransform* transform) override;
    // Element 0 of a boolean parameter.
    static void setParameterValue(platform::ShaderParameter& parameter, bool value);
};
