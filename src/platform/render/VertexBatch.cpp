/*
 * Gathers interleaved vertices and triangle indices for one shader program, keeping an attribute
 * out of the vertices for as long as all of them agree on its value. start lays out the vertex,
 * setCommand sets the values that following vertices take, and addVertex compares these with the
 * constants held so far. The first vertex that differs makes store widen the vertices already
 * written. Quads that follow each other from vertex 0 are only counted, and indices are written
 * out once something breaks that order.
 */
#include "platform/render/VertexBatch.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

using Source = ShaderProgram::Source;

// These sources have room in the vertex from the start; the others begin as constants.
bool perVertexAlways(const ShaderProgram::Attribute& a) {
    return a.source == Source::Position || a.source == Source::TextureCoord || a.source == Source::Color;
}

// Stores a colour's four bytes in a float's room, bit for bit.
void putColor(float* to, uint32_t abgr) { std::memcpy(to, &abgr, sizeof abgr); }

}  // namespace

void VertexBatch::start(const ShaderProgram& program) {
    vertices_.clear();
    indices_.clear();
    slots_.clear();
    constants_.clear();
    stored_.clear();
    count_ = 0;
    quads_ = 0;
    quadsInOrder_ = true;
    stride_ = 0;
    positionOffset_ = textureOffset_ = colorOffset_ = -1;
    for (const auto& a : program.attributes()) {
        Slot& slot = slots_.emplace_back();
        // Points into the program's own list, so the program must outlive the use of these slots.
        slot.attribute = &a;
        if (!perVertexAlways(a)) {
            constants_.push_back(uint32_t(slots_.size() - 1));
            continue;
        }
        slot.inVertex = true;
        slot.offset = stride_;
        // Four colour bytes fill one float, so the stride grows by 1 and not by the component
        // count: position and texture coordinates of two floats each, then a colour, give offsets
        // 0, 2 and 4 and a stride of 5.
        if (a.source == Source::Color) {
            colorOffset_ = stride_++;
            continue;
        }
        (a.source == Source::Position ? positionOffset_ : textureOffset_) = stride_;
        stride_ += a.components;
    }
}

void VertexBatch::setCommand(float alpha, const float (&multiplier)[4], const float (&offset)[4],
                             const Graphics* graphics, const Graphics::Fill* fill) {
    for (Slot& slot : slots_) {
        const ShaderProgram::Attribute& a = *slot.attribute;
        float* t = slot.command;
        // Components the attribute lacks stay 0, 0, 0, 1, as GL fills them in itself.
        std::fill_n(t, 4, 0.0f);
        t[3] = 1.0f;
        slot.custom = nullptr;
        slot.groups = 0;
        switch (a.source) {
        case Source::Alpha: t[0] = alpha; break;
        case Source::ColorMultiplier: std::copy_n(multiplier, 4, t); break;
        case Source::ColorOffset: std::copy_n(offset, 4, t); break;
        case Source::Custom: {
            std::fill_n(t, a.components, a.fallback);
            if (!fill) break;
            const auto& params = graphics->paramValues();
            for (uint32_t i = fill->params.offset; i < fill->params.offset + fill->params.count; ++i) {
                if (params[i].parameter != a.parameter) continue;
                const auto& range = params[i].values;
                slot.custom = graphics->floats().data() + range.offset;
                // Rounds down: 7 values of 3 components make 2 groups, and the last value is not
                // read. The pointer goes into the graphics' floats, which must stay in place while
                // vertices are added.
                slot.groups = range.count / uint32_t(a.components);
            }
            break;
        }
        default: break;
        }
    }
}

// A group past the values given falls back to the command's value, which is also what attributes
// other than custom ones get, their group count being 0.
const float* VertexBatch::valueFor(const Slot& slot, uint32_t group, float (&scratch)[4]) const {
    if (group >= slot.groups) return slot.command;
    const int components = slot.attribute->components;
    const double* values = slot.custom + size_t(group) * size_t(components);
    std::copy_n(slot.command, 4, scratch);
    for (int k = 0; k < components; ++k) scratch[k] = float(values[k]);
    return scratch;
}

// Turns a constant into a per-vertex attribute at the end of the vertex, giving the vertices so
// far the value they had shared.
void VertexBatch::store(Slot& slot) {
    const int components = slot.attribute->components;
    const int wider = stride_ + components;
    vertices_.resize(size_t(count_) * size_t(wider));
    // From the last vertex back, so that no vertex is overwritten before it has moved.
    for (uint32_t i = count_; i-- > 0;) {
        float* to = vertices_.data() + size_t(i) * size_t(wider);
        // Old and new places can overlap, hence the backward copy: going from stride 4 to 5,
        // vertex 1 moves from floats 4-7 to 5-8.
        std::copy_backward(vertices_.data() + size_t(i) * size_t(stride_),
                           vertices_.data() + size_t(i + 1) * size_t(stride_), to + stride_);
        std::copy_n(slot.value, components, to + stride_);
    }
    slot.inVertex = true;
    slot.offset = stride_;
    stride_ = wider;
    const uint32_t index = uint32_t(&slot - slots_.data());
    std::erase(constants_, index);
    stored_.push_back(index);
}

uint32_t VertexBatch::addVertex(float x, float y, float u, float v, uint32_t group) {
    float scratch[4];
    // Back to front, as storing a slot takes it out of the constants.
    for (size_t i = constants_.size(); i-- > 0;) {
        Slot& slot = slots_[constants_[i]];
        const float* value = valueFor(slot, group, scratch);
        // The first vertex sets the constant; later ones are compared with it exactly, over the
        // attribute's own components.
        if (!slot.valueKnown) {
            std::copy_n(value, 4, slot.value);
            slot.valueKnown = true;
        } else if (!std::equal(value, value + slot.attribute->components, slot.value)) {
            store(slot);
        }
    }
    const size_t at = vertices_.size();
    vertices_.resize(at + size_t(stride_));
    float* out = vertices_.data() + at;
    if (positionOffset_ >= 0) out[positionOffset_] = x, out[positionOffset_ + 1] = y;
    if (textureOffset_ >= 0) out[textureOffset_] = u, out[textureOffset_ + 1] = v;
    if (colorOffset_ >= 0) putColor(out + colorOffset_, 0xFFFFFFFF);
    // Includes slots stored just above, so this vertex gets the value that differed.
    for (const uint32_t index : stored_) {
        const Slot& slot = slots_[index];
        std::copy_n(valueFor(slot, group, scratch), slot.attribute->components, out + slot.offset);
    }
    return count_++;
}

// Makes room for the quads and leaves their vertices to the caller; the pointer returned holds
// only until the vertices next grow.
VertexBatch::ColoredVertices VertexBatch::addColoredQuads(uint32_t quads) {
    const uint32_t first = count_;
    const size_t at = vertices_.size();
    vertices_.resize(at + size_t(stride_) * 4 * quads);
    count_ += 4 * quads;
    if (quadsInOrder_ && first == quads_ * 4) quads_ += quads;
    else
        for (uint32_t q = 0; q < quads; ++q) addQuad(first + 4 * q);
    return {vertices_.data() + at, stride_, positionOffset_, textureOffset_, colorOffset_};
}

// Writes the indices of the quads counted so far, before any others, to keep the drawing order.
// Two quads give 0, 1, 2, 2, 3, 0 and 4, 5, 6, 6, 7, 4.
void VertexBatch::listQuadsInOrder() {
    if (!quadsInOrder_) return;
    quadsInOrder_ = false;
    for (uint32_t first = 0; first < quads_ * 4; first += 4)
        indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void VertexBatch::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    listQuadsInOrder();
    indices_.insert(indices_.end(), {a, b, c});
}

void VertexBatch::addQuad(uint32_t first) {
    // A quad is out of order when other vertices lie before it: after one quad and a lone vertex
    // it starts at 5, not 4.
    if (!quadsInOrder_ || first != quads_ * 4) {
        listQuadsInOrder();
        indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    ++quads_;
}

}  // namespace platform
