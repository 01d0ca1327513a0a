#pragma once

#include <span>
#include <vector>

#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"

// The batch of textured triangle meshes: each added mesh is moved by its screen position, culled
// as a whole against a rectangle and appended with its indices rebased onto the batch's own
// vertices. The batch is drawn as one `drawTriangles` through the sprite shader, sampling with a
// repeating wrap so meshes can tile their texture.
//
// Per-corner values (alpha, and for coloured batches colour multipliers and offsets) follow the
// drawn corners: corner j of triangle t reads group 3t + j, so every mesh of a batch keeps its own
// transform and vertex colours. The arrays keep their capacity across frames.
class OrbDrawTrianglesItem : public OrbDrawBaseItem {
    RT_CLASS(OrbDrawTrianglesItem);

public:
    // The position of meshes added without one, and the culling rectangle of those added without
    // one (set to the game's size when used).
    static rt::Ref<OrbBasePoint> point;
    static rt::Ref<OrbRect> rect;

    // Grows the rectangle to hold (x, y); result the rectangle.
    static OrbRect* inflateBounds(OrbRect* bounds, double x, double y);

    OrbDrawTrianglesItem();

    // The shader of the batch's draws; null for the graphic's own.
    rt::Ref<OrbGraphicsShader> shader;
    std::vector<double> alphas;            // one per drawn corner
    std::vector<double> colorMultipliers;  // four per drawn corner, coloured batches only
    std::vector<double> colorOffsets;      // four per drawn corner (0..255), coloured batches only
    std::vector<double> vertices;          // x, y per vertex, in the camera's canvas
    std::vector<int32_t> indices;          // three per triangle, into the batch's vertices
    std::vector<double> uvtData;           // u, v per vertex
    std::vector<int32_t> colors;           // ARGB per vertex, coloured batches only
    int32_t verticesPosition = 0;
    int32_t indicesPosition = 0;
    int32_t colorsPosition = 0;
    // The box of the vertices of the latest addTriangles.
    rt::Ref<OrbRect> bounds = OrbRect::get();

    // Appends a mesh given in its own space: `vertices` x, y pairs moved by `position` (null:
    // (0, 0)), `indices` three per triangle numbering the mesh's vertices, `uvtData` u, v per
    // vertex and `colors` ARGB per vertex (a missing colour stores 0 and leaves its vertex
    // untinted). The mesh is dropped whole when its box does not strictly overlap `cullingRect`
    // (null: the game's size). A trailing odd vertex value, a triangle naming a vertex outside
    // the mesh and a trailing partial triangle are left out; missing texture coordinates are 0.
    // Weak position and rectangle arguments go back to their pools.
    void addTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                      std::span<const double> uvtData, std::span<const int32_t> colors = {},
                      OrbBasePoint* position = nullptr, OrbRect* cullingRect = nullptr,
                      const platform::ColorTransform* transform = nullptr);
    // The frame's rectangle placed by `matrix`, as two triangles.
    void addQuad(const OrbFrame& frame, const platform::Matrix& matrix,
                 const platform::ColorTransform* transform) override;

    void reset() override;
    void dispose() override;
    void render(OrbCamera* camera) override;
    int32_t get_numVertices() const override { return int32_t(vertices.size() / 2); }
    int32_t get_numTriangles() const override { return int32_t(indices.size() / 3); }

private:
    // Appends the alpha and colour values of one drawn corner; `color` (ARGB) tints it when given.
    void addCorner(const platform::ColorTransform* transform, const int32_t* color);
};
