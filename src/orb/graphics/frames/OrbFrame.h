#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbRect.h"
#include "orb/util/IOrbDestroyable.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/PointObject.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/Weak.h"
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

    // Scratch objects of the painting and cutting operations; nothing is kept in them.
    static rt::Ref<platform::PointObject> _point;
    static rt::Ref<platform::RectangleObject> _rect;
    static rt::Ref<OrbMatrix> _matrix;

    explicit OrbFrame(rt::Ref<OrbGraphic> parent = nullptr, int32_t angle = 0, bool flipX = false,
                      bool flipY = false, double duration = 0);

    std::optional<std::string> name;
    // The stored region in the parent's bitmap; written through `set_frame`, which keeps `uv`.
    rt::Ref<OrbRect> frame;
    // Left u, top v, right u, bottom v of `frame` in the parent bitmap.
    rt::Ref<OrbRect> uv;
    // The graphic cut from. Not owned: the graphic keeps its collections, which keep their
    // frames, so owning it back would keep all of them alive for good; its users hold it.
    rt::Weak<OrbGraphic> parent;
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
    // The six numbers as a new list, for by-name reads.
    std::optional<std::vector<double>> get_tileMatrix() const;
    std::optional<std::vector<double>> get_blitMatrix() const;
    rt::Ref<OrbRect> set_frame(rt::Ref<OrbRect> value);
    // Fills `blitMatrix` and, in tile rendering, `tileMatrix`; needed after `frame`, `offset`
    // or `angle` change.
    void cacheFrameMatrix();
    // Each of these fills or changes the matrix given (a script error when it is null) and gives
    // it back.
    // The base map of the stored pixels to the upright image; `blit` starts from bitmap
    // coordinates instead of the region's corner.
    OrbMatrix* prepareBlitMatrix(OrbMatrix* matrix, bool blit = true) const;
    // Appends a quarter turn (0, 90 or -90) and mirroring of the upright image.
    OrbMatrix* rotateAndFlip(OrbMatrix* matrix, int32_t rotation = 0, bool flipX = false, bool flipY = false) const;
    // The tile-path matrix of a draw with the drawing object's turn and mirroring; identity
    // when blitting.
    OrbMatrix* prepareMatrix(OrbMatrix* matrix, int32_t rotation = 0, bool flipX = false, bool flipY = false) const;
    // `blitMatrix` with the turn and mirroring appended as given (already combined with the
    // frame's own flips by the caller).
    OrbMatrix* prepareTransformedBlitMatrix(OrbMatrix* matrix, int32_t rotation = 0, bool flipX = false,
                                            bool flipY = false) const;
    OrbMatrix* fillBlitMatrix(OrbMatrix* matrix) const;

    // A bitmap of the source size (sides exchanged for a quarter turn) to paint into: the
    // target, cleared at the point unless alpha is merged, or a new transparent one when there is
    // none (or, with `disposeIfBigger`, when the target has another size).
    rt::Ref<platform::BitmapData> checkInputBitmap(rt::Ref<platform::BitmapData> bmd = nullptr,
                                                   const platform::Point* point = nullptr, int32_t rotation = 0,
                                                   bool mergeAlpha = false, bool disposeIfBigger = false) const;
    // The stored pixels upright and untrimmed in the source-size area at the point; the frame's
    // own mirroring is kept.
    rt::Ref<platform::BitmapData> paint(rt::Ref<platform::BitmapData> bmd = nullptr,
                                        const platform::Point* point = nullptr, bool mergeAlpha = false,
                                        bool disposeIfBigger = false) const;
    // As `paint`, turned and mirrored as asked; the frame's own mirroring is undone first.
    rt::Ref<platform::BitmapData> paintRotatedAndFlipped(rt::Ref<platform::BitmapData> bmd = nullptr,
                                                         const platform::Point* point = nullptr, int32_t rotation = 0,
                                                         bool flipX = false, bool flipY = false,
                                                         bool mergeAlpha = false, bool disposeIfBigger = false) const;
    // Where `frame` lands under the matrix (two corners suffice for quarter turns and mirrors).
    platform::Rectangle getDrawFrameRect(const platform::Matrix& matrix) const;

    // The part of the upright image inside `rect` as a frame of that size.
    rt::Ref<OrbFrame> subFrameTo(const rt::Ref<OrbRect>& rect, rt::Ref<OrbFrame> into = nullptr) const;
    // This frame with only the part inside `rect` left; keeps the source size and the name.
    rt::Ref<OrbFrame> clipTo(const rt::Ref<OrbRect>& rect, rt::Ref<OrbFrame> into = nullptr) const;
    // This frame inset by the border on each side.
    rt::Ref<OrbFrame> setBorderTo(const rt::Ref<OrbBasePoint>& border, rt::Ref<OrbFrame> into = nullptr) const;
    // A copy of this frame, written into `into` when given (its old rectangle is released).
    rt::Ref<OrbFrame> copyTo(rt::Ref<OrbFrame> into = nullptr) const;
    // Returns the pooled values and drops the links.
    void destroy() override;
    // Whether the frame was destroyed: its points went back to the pool. A sprite or animation a
    // script left holding it draws nothing of it; its cuts and copies are empty frames of no size.
    bool destroyed() const noexcept { return !sourceSize || !offset; }
    // "(name: a)".
    std::string toString() const;

    // Stable, ascending by the integer between the first `prefixLength` and the last
    // `postfixLength` characters of each name.
    static void sort(std::vector<rt::Ref<OrbFrame>>& frames, int32_t prefixLength, int32_t postfixLength);
    // The integer a name gives between its first `prefixLength` and last `postfixLength` bytes
    // (bounds clamped to the name, exchanged when they cross): leading white space, an optional
    // sign, then "0x" and hex digits or decimal digits, up to the first other character; clamped
    // to 32 bits. None without a digit.
    static std::optional<int32_t> numberInName(const std::optional<std::string>& name, int32_t prefixLength,
                                               int32_t postfixLength);
    // The integer at the start of a text as numberInName reads it, unclamped: a magnitude beyond
    // 2^40 reads as 2^40. None without a digit.
    static std::optional<int64_t> leadingInteger(std::string_view text);
    static int32_t sortByName(const rt::Ref<OrbFrame>& frame1, const rt::Ref<OrbFrame>& frame2,
                              int32_t prefixLength, int32_t postfixLength);

private:
    // `into` made ready for a cut of this frame (its rectangle released), or a new frame.
    rt::Ref<OrbFrame> reuse(rt::Ref<OrbFrame> into) const;
    // An empty frame of no size in `into` (or a new one), the cut or copy of a destroyed frame.
    rt::Ref<OrbFrame> emptyInto(rt::Ref<OrbFrame> into) const;
    // The trimmed region's upright size.
    platform::Rectangle uprightRegion() const;
    // Makes `cut` show `area` of the upright trimmed region at the offset: its stored region
    // mapped back through the turn, with matrices cached; an empty frame when the area is empty.
    void cutTo(OrbFrame& cut, const platform::Rectangle& area, double offsetX, double offsetY) const;
    // The parent's pixels drawn into the target through `_matrix`, clipped to where `frame` lands.
    void drawFrame(platform::BitmapData& target) const;
};
