#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Graphics.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

// Interleaved vertices and triangle indices of one draw call, laid out for one ShaderProgram.
// Buffers keep their capacity between batches.
class VertexBatch {
public:
    // Empties the batch and lays vertices out for `program`.
    void start(const ShaderProgram& program);
    // Per-command values: the constant openfl_Alpha, openfl_ColorMultiplier and
    // openfl_ColorOffset, and the per-vertex arrays of custom attributes snapshotted in `fill`
    // (null: every custom attribute takes its fallback).
    void setCommand(float alpha, const float (&multiplier)[4], const float (&offset)[4],
                    const Graphics* graphics, const Graphics::Fill* fill);

    // Appends a vertex; `group` picks its custom attribute values. Returns its index.
    uint32_t addVertex(float x, float y, float u, float v, uint32_t group);
    void addTriangle(uint32_t a, uint32_t b, uint32_t c) { indices_.insert(indices_.end(), {a, b, c}); }

    bool empty() const { return indices_.empty(); }
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const ShaderProgram* program() const { return program_; }

private:
    struct CustomValues {
        int offset = 0, components = 0;
        const double* values = nullptr;
        uint32_t groups = 0;  // vertices that have values
    };

    const ShaderProgram* program_ = nullptr;
    int stride_ = 0;
    int positionOffset_ = -1, textureOffset_ = -1;
    std::vector<float> template_;  // one vertex with the per-command constants
    std::vector<CustomValues> custom_;
    std::vector<float> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace platform
