#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/Graphics.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

// An allocator that leaves new elements uninitialised, for buffers whose new elements are all
// written right after they are made: growing them then costs no clearing pass.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// Interleaved vertices and triangle indices of one draw call for one ShaderProgram. Only the
// position, the texture coordinate and the attributes whose value has changed within the batch
// are stored per vertex; an attribute that has kept one value so far is a constant of the draw
// call, and joins the vertex (every vertex so far given that value) when a vertex differs. A
// batch of sprites thus sends 4 to 13 floats a vertex instead of the program's full 22. A colour
// of four bytes is always stored, in one float's room; vertices that are not given one are white.
// Buffers keep their capacity between batches.
class VertexBatch {
public:
    // Where one attribute of the program comes from in this batch's draw call.
    struct Slot {
        const ShaderProgram::Attribute* attribute = nullptr;
        bool inVertex = false;  // stored per vertex at `offset`; else the constant `value`
        int offset = 0;         // floats from the vertex start
        float value[4] = {};    // the constant (components beyond the attribute's: 0, 0, 0, 1)
        bool valueKnown = false;
        float command[4] = {};  // the current command's value
        const double* custom = nullptr;  // the current command's per-vertex values
        uint32_t groups = 0;             // vertices that have them
    };

    // Empties the batch and takes the attributes of `program`.
    void start(const ShaderProgram& program);
    // Per-command values: the constant openfl_Alpha, openfl_ColorMultiplier and
    // openfl_ColorOffset, and the per-vertex arrays of custom attributes snapshotted in `fill`
    // (null: every custom attribute takes its fallback).
    void setCommand(float alpha, const float (&multiplier)[4], const float (&offset)[4],
                    const Graphics* graphics, const Graphics::Fill* fill);

    // Appends a vertex; `group` picks its custom attribute values. Returns its index.
    uint32_t addVertex(float x, float y, float u, float v, uint32_t group);
    // Writes the vertices of programs that read only a position, a texture coordinate and a
    // colour's bytes (red in the low byte), one after the other.
    class ColoredVertices {
    public:
        void add(float x, float y, float u, float v, uint32_t abgr) {
            out_[position_] = x, out_[position_ + 1] = y;
            out_[texture_] = u, out_[texture_ + 1] = v;
            std::memcpy(out_ + color_, &abgr, sizeof abgr);
            out_ += stride_;
        }

    private:
        friend class VertexBatch;
        ColoredVertices(float* out, int stride, int position, int texture, int color)
            : out_(out), stride_(stride), position_(position), texture_(texture), color_(color) {}
        float* out_;
        int stride_, position_, texture_, color_;
    };
    // Appends `quads` quads, one after the other; the caller then writes each one's four vertices,
    // in corner order, through the returned writer, before anything else joins the batch.
    ColoredVertices addColoredQuads(uint32_t quads);
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    // The two triangles of the quad whose corners are the four vertices from `first` on.
    void addQuad(uint32_t first);
    // Whether the batch is only quads, quad k made of vertices 4k to 4k + 3: then its indices
    // are those of any such batch of its size, and indices() stays empty.
    bool quadsInOrder() const { return quadsInOrder_; }

    bool empty() const { return indexCount() == 0; }
    uint32_t indexCount() const { return quadsInOrder_ ? quads_ * 6 : uint32_t(indices_.size()); }
    int stride() const { return stride_; }  // floats per vertex
    const std::vector<Slot>& slots() const { return slots_; }
    using Floats = std::vector<float, UninitializedAllocator<float>>;
    const Floats& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    // Makes the slot part of every vertex, the ones so far taking its constant.
    void store(Slot& slot);
    // Writes out the indices of the quads so far, which were in order.
    void listQuadsInOrder();
    // The slot's value for the vertex of `group` (the command's, or its custom values).
    const float* valueFor(const Slot& slot, uint32_t group, float (&scratch)[4]) const;

    int stride_ = 0;
    int positionOffset_ = -1, textureOffset_ = -1, colorOffset_ = -1;
    // Indices in slots_ of the constants, and of the other attributes stored per vertex.
    std::vector<uint32_t> constants_, stored_;
    uint32_t count_ = 0;
    uint32_t quads_ = 0;
    bool quadsInOrder_ = true;
    std::vector<Slot> slots_;
    Floats vertices_;  // every float of a new vertex is written as it is added
    std::vector<uint32_t> indices_;
};

}  // namespace platform
