#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "platform/display/BitmapData.h"
#include "runtime/Reflect.h"

// Pixel operations on bitmaps: colour replacement and a sheet of pre-rotated copies of a brush.
// Colours are 32-bit ARGB (OrbColor). Main thread only: generateRotations builds its transforms
// in the shared scratch `matrix`.
class OrbBitmapDataUtil : public rt::Object {
    RT_CLASS(OrbBitmapDataUtil);

public:
    using BitmapRef = rt::Ref<platform::BitmapData>;
    using Points = std::vector<OrbPoint::Ref>;

    // Scratch transform of generateRotations; holds the last transform it built.
    static OrbMatrix& matrix();

    // Every pixel exactly equal to `color` (alpha included) becomes `newColor`, scanned row by row
    // over the bitmap or over `area` (its position and size truncated, the size limited to the
    // bitmap's; positions outside the bitmap are skipped). Result: with `fetchPositions`, the
    // replaced positions as pooled points in row-major order (owned by the caller); otherwise an
    // empty list when something was replaced and none when nothing was.
    static std::optional<Points> replaceColor(platform::BitmapData& bitmap, int32_t color, int32_t newColor,
                                              bool fetchPositions = false, const OrbRect* area = nullptr);

    // A new transparent sheet of square cells, the side the brush's larger side (× 1.5 with
    // `autoBuffer`), in rows = ⌊√rotations⌋ and columns = ⌈rotations / rows⌉. Cell k (row-major)
    // holds the brush turned clockwise by k × 360 / rotations degrees about its centre, centred in
    // the cell, drawn with `antiAliasing` as smoothing. Fewer than 1 rotation counts as 1.
    static BitmapRef generateRotations(const platform::BitmapData& brush, int32_t rotations = 16,
                                       bool antiAliasing = false, bool autoBuffer = false);
};
