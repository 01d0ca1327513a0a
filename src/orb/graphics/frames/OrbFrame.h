#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbRect.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Reflect.h"

class OrbGraphic;

// One drawable region of a cached graphic: where its pixels lie in the bitmap, how they were
// stored (turned, mirrored, trimmed) and the untrimmed image they belong to. Two cached matrices
// take the stored pixels to the upright image, one for the display-list path and one for blits.
class OrbFrame : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbFrame);

public:
    // Frame kinds of `type`.
    static constexpr int32_t TYPE_REGULAR = 0;
    static constexpr int32_t TYPE_EMPTY = 2;

    explicit OrbFrame(rt::Ref<OrbGraphic> parent = nullptr, int32_t angle = 0, bool flipX = false,
                      bool flipY = false, double duration = 0);

    std::optional<std::string> name;
    // The stored region in the parent's bitmap; written through `set_frame`, which keeps `uv`.
    rt::Ref<OrbRect> frame;
    // Left u, top v, right u, bottom v of `frame` in the parent bitmap.
    rt::Ref<OrbRect> uv;
    rt::Ref<OrbGraphic> parent;
    int32_t angle;
    bool flipX;
    bool flipY;
    rt::Ref<OrbBasePoint> sourceSize = OrbBasePoint::get();
    rt::Ref<OrbBasePoint> offset = OrbBasePoint::get();
    double duration;
    int32_t type = TYPE_REGULAR;
    // a, b, c, d, tx, ty; the tile matrix exists only when the frame was made for tile rendering.
    std::optional<std::array<double, 6>> tileMatrix;
    std::optional<std::array<double, 6>> blitMatrix = std::array<double, 6>{};

    rt::Ref<OrbRect> get_frame() const { return frame; }
    rt::Ref<OrbRect> set_frame(rt::Ref<OrbRect> value);
    // Fills `blitMatrix` and, in tile rendering, `tileMatrix`; needed after `frame`, `offset`
    // or `angle` change.
    void cacheFrameMatrix();
    // The base map of the stored pixels to the upright image; `blit` starts from bitmap
    // coordinates instead of the region's corner.
    OrbMatrix* prepareBlitMatrix(OrbMatrix* matrix, bool blit = true) const;
    // Appends a quarter turn (0, 90 or -90) and mirroring of the upright image.
    OrbMatrix* rotateAndFlip(OrbMatrix* matrix, int32_t rotation = 0, bool flipX = false, bool flipY = false) const;
    // The tile-path matrix of a draw with the drawing object's turn and mirroring; identity
    // when blitting.
    OrbMatrix* prepareMatrix(OrbMatrix* matrix, int32_t rotation = 0, bool flipX = false, bool flipY = false) const;
    // A copy of this frame, written into `into` when given (its old rectangle is released).
    rt::Ref<OrbFrame> copyTo(rt::Ref<OrbFrame> into = nullptr) const;
    // Returns the pooled values and drops the links.
    void destroy() override;
    // "(name: a)".
    std::string toString() const;
};
