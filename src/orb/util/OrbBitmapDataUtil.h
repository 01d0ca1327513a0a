#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "platform/display/BitmapData.h"
#include "runtime/Reflect.h"
#include "runtime/Numbers.h"

// Pixel operations on bitmaps: per-channel merging, comparison, colour replacement, re-laying a
// grid of frames with spacing and repeated edge pixels, and a sheet of pre-rotated copies of a
// brush. Colours are 32-bit ARGB (OrbColor). Main thread only: generateRotations builds its
// transforms in the shared scratch `matrix`.
class OrbBitmapDataUtil : public rt::Object {
    RT_CLASS(OrbBitmapDataUtil);

public:
    using BitmapRef = rt::Ref<platform::BitmapData>;
    using Points = std::vector<OrbPoint::Ref>;

    // Scratch transform of generateRotations; holds the last transform it built.
    static OrbMatrix& matrix();

    // Blends `sourceRect` of `source` into `dest` at `destPoint`, each channel
    // mergeColorComponent(source, destination, that channel's multiplier), clamped. The rectangle
    // and point are first clipped to both bitmaps in place (the caller keeps the clipped values);
    // an area wholly outside changes nothing.
    static void merge(const platform::BitmapData& source, platform::Rectangle& sourceRect, platform::BitmapData& dest,
                      platform::Point& destPoint, int32_t redMultiplier, int32_t greenMultiplier,
                      int32_t blueMultiplier, int32_t alphaMultiplier);
    // (source × multiplier + destination × (256 − multiplier)) / 256, truncated.
    static int32_t mergeColorComponent(int32_t source, int32_t destination, int32_t multiplier);
    // 0 when the bitmaps are the same object or no pixel differs, -3 when the widths differ, -4
    // when the heights differ; otherwise a new bitmap of the differences: where red, green or blue
    // differ an opaque pixel of their getDiff, where only alpha differs white with the alpha's
    // getDiff, elsewhere 0.
    static rt::Value compare(const platform::BitmapData& bitmap1, const platform::BitmapData& bitmap2);
    // a − b, plus 256 when negative.
    static int32_t getDiff(int32_t value1, int32_t value2) {
        const int32_t diff = rt::wrapSub(value1, value2);
        return diff < 0 ? diff + 256 : diff;
    }
    // Bytes of 32-bit pixels.
    static double getMemorySize(const platform::BitmapData& bitmap) {
        return double(bitmap.width()) * bitmap.height() * 4;
    }

    // Every pixel exactly equal to `color` (alpha included) becomes `newColor`, scanned row by row
    // over the bitmap or over `area` (its position and size truncated, the size limited to the
    // bitmap's; positions outside the bitmap are skipped). Result: with `fetchPositions`, the
    // replaced positions as pooled points in row-major order (owned by the caller); otherwise an
    // empty list when something was replaced and none when nothing was.
    static std::optional<Points> replaceColor(platform::BitmapData& bitmap, int32_t color, int32_t newColor,
                                              bool fetchPositions = false, const OrbRect* area = nullptr);

    // A new bitmap holding the frames of `region` (default the whole bitmap), cut in cells of
    // `frameSize` (default the region's size), laid out with `spacing` between frames and `border`
    // pixels around each, which repeat the frame's edge pixels. Absent spacing and border are 0;
    // a frame size below 1 makes no frames.
    static BitmapRef addSpacesAndBorders(const platform::BitmapData& bitmap, const OrbPoint::Ref& frameSize = nullptr,
                                         const OrbPoint::Ref& spacing = nullptr, const OrbPoint::Ref& border = nullptr,
                                         const OrbRect* region = nullptr);
    // Fills the border columns and rows around each frame of a laid-out sheet with copies of the
    // frame's edge pixels (the corners with its corner pixels); gives the bitmap back.
    static platform::BitmapData& copyBorderPixels(platform::BitmapData& bitmap, int32_t frameWidth, int32_t frameHeight,
                                                  int32_t spaceX, int32_t spaceY, int32_t borderX, int32_t borderY,
                                                  int32_t horizontalFrames, int32_t verticalFrames);

    // A new transparent sheet of square cells, the side the brush's larger side (× 1.5 with
    // `autoBuffer`), in rows = ⌊√rotations⌋ and columns = ⌈rotations / rows⌉. Cell k (row-major)
    // holds the brush turned clockwise by k × 360 / rotations degrees about its centre, centred in
    // the cell, drawn with `antiAliasing` as smoothing. Fewer than 1 rotation counts as 1.
    static BitmapRef generateRotations(const platform::BitmapData& brush, int32_t rotations = 16,
                                       bool antiAliasing = false, bool autoBuffer = false);
};
