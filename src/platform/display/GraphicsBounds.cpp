/*
 * Walks the recorded commands and feeds their corners to the accumulator through the caller's
 * matrix. Rects and quads go in as rectangles, triangles as bare vertices. Quads need their own
 * pass because a quad may pick its rect by index and may carry its own transform.
 */
#include "platform/display/GraphicsBounds.h"

namespace platform {

namespace {

// A tinted quads command's ints are its colours: its quads take their rects in order.
void addQuads(const Graphics& g, const Graphics::Command& cmd, const Matrix& m, BoundsAccumulator& bounds) {
    const double* rects = g.floats().data() + cmd.a.offset;
    const int32_t* indices = g.ints().data() + cmd.b.offset;
    const double* transforms = g.floats().data() + cmd.c.offset;
    const uint32_t rectCount = cmd.a.count / 4;
    const bool indexed = cmd.kind == Graphics::CommandKind::Quads && cmd.b.count > 0;
    const uint32_t quadCount = indexed ? cmd.b.count : rectCount;
    for (uint32_t q = 0; q < quadCount; ++q) {
        const int64_t index = indexed ? indices[q] : q;
        // The index is held in 64 bits, so a negative one stays negative and is dropped here along
        // with those past the last rect.
        if (index < 0 || index >= rectCount) continue;
        const double* r = rects + index * 4;
        // Six doubles make a transform, so a count of 12 serves quads 0 and 1, and quad 2 falls
        // back to its rect's own position. A placed quad starts at the local origin and takes only
        // its size from the rect.
        if ((q + 1) * 6 <= cmd.c.count) {
            const double* t = transforms + q * 6;
            Matrix placed{t[0], t[1], t[2], t[3], t[4], t[5]};
            placed.concat(m);
            bounds.add(Rectangle{0, 0, r[2], r[3]}, placed);
        } else {
            bounds.add(Rectangle{r[0], r[1], r[2], r[3]}, m);
        }
    }
}

}  // namespace

void addGraphicsBounds(const Graphics& graphics, const Matrix& m, BoundsAccumulator& bounds) {
    const auto& floats = graphics.floats();
    for (const Graphics::Command& cmd : graphics.commands()) {
        switch (cmd.kind) {
            case Graphics::CommandKind::Rect: {
                const double* r = floats.data() + cmd.a.offset;
                bounds.add(Rectangle{r[0], r[1], r[2], r[3]}, m);
                break;
            }
            case Graphics::CommandKind::Quads:
            case Graphics::CommandKind::TintedQuads:
                addQuads(graphics, cmd, m, bounds);
                break;
            case Graphics::CommandKind::Triangles:
                // The i + 1 test drops an unpaired last value. Vertices count even if no index
                // refers to them.
                for (uint32_t i = 0; i + 1 < cmd.a.count; i += 2)
                    bounds.add(floats[cmd.a.offset + i], floats[cmd.a.offset + i + 1], m);
                break;
        }
    }
}

}  // namespace platform
