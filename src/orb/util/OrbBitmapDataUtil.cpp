#include "orb/util/OrbBitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/Error.h"
#include "runtime/Numbers.h"

using platform::BitmapData;

OrbMatrix& OrbBitmapDataUtil::matrix() {
    static const rt::Ref<OrbMatrix> scratch = rt::make<OrbMatrix>();
    return *scratch;
}

std::optional<OrbBitmapDataUtil::Points> OrbBitmapDataUtil::replaceColor(BitmapData& bitmap, int32_t color,
                                                                         int32_t newColor, bool fetchPositions,
                                                                         const OrbRect* area) {
    std::optional<Points> positions;
    if (fetchPositions) positions.emplace();
    int32_t startX = 0, startY = 0, columns = bitmap.width(), rows = bitmap.height();
    if (area) {
        startX = rt::toInt32(area->x);
        startY = rt::toInt32(area->y);
        columns = std::min(rt::toInt32(area->width), columns);
        rows = std::min(rt::toInt32(area->height), rows);
    }
    // Only the part of the scan inside the bitmap can match.
    const int64_t top = std::max<int64_t>(startY, 0), bottom = std::min<int64_t>(int64_t(startY) + rows, bitmap.height());
    const int64_t left = std::max<int64_t>(startX, 0), right = std::min<int64_t>(int64_t(startX) + columns, bitmap.width());
    bool changed = false;
    bitmap.lock();
    for (int64_t y = top; y < bottom; ++y) {
        for (int64_t x = left; x < right; ++x) {
            if (bitmap.getPixel32(int(x), int(y)) != uint32_t(color)) continue;
            bitmap.setPixel32(int(x), int(y), uint32_t(newColor));
            changed = true;
            if (positions) positions->push_back(OrbPoint::get(double(x), double(y)));
        }
    }
    bitmap.unlock();
    if (changed && !positions) positions.emplace();
    return positions;
}

OrbBitmapDataUtil::BitmapRef OrbBitmapDataUtil::generateRotations(const BitmapData& brush, int32_t rotations,
                                                                  bool antiAliasing, bool autoBuffer) {
    rotations = std::max(rotations, 1);
    int32_t size = std::max(brush.width(), brush.height());
    if (autoBuffer) size = rt::toInt32(size * 1.5);
    const int32_t rows = rt::toInt32(std::sqrt(double(rotations)));
    const int32_t columns = rt::toInt32(std::ceil(double(rotations) / rows));
    const double step = 360.0 / rotations;
    auto result = rt::make<BitmapData>(size * columns, size * rows, true, 0);

    const int32_t halfWidth = rt::toInt32(brush.width() * 0.5), halfHeight = rt::toInt32(brush.height() * 0.5);
    const int32_t centerX = rt::toInt32(size * 0.5);
    int32_t centerY = centerX;
    double angle = 0;
    OrbMatrix& m = matrix();
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            m.identity();
            m.translate(-halfWidth, -halfHeight);
            m.rotate(angle * std::numbers::pi / 180);
            m.translate(size * column + centerX, centerY);
            angle += step;
            result->draw(brush, m, antiAliasing);
        }
        centerY += size;
    }
    return result;
}

namespace {

BitmapData& bitmapOf(BitmapData* bitmap) { return rt::deref(bitmap); }

}  // namespace

RT_REFLECT(OrbBitmapDataUtil, "orb.util.OrbBitmapDataUtil", rt::Object) {
    r.staticProperty("matrix", [] { return rt::Ref<OrbMatrix>(&OrbBitmapDataUtil::matrix()); });
    r.staticMethod(
        "replaceColor",
        [](BitmapData* bitmap, int32_t color, int32_t newColor, bool fetchPositions, OrbRect* area) {
            return OrbBitmapDataUtil::replaceColor(bitmapOf(bitmap), color, newColor, fetchPositions, area);
        },
        {false, rt::Value()});
    r.staticMethod(
        "generateRotations",
        [](BitmapData* brush, int32_t rotations, bool antiAliasing, bool autoBuffer) {
            return OrbBitmapDataUtil::generateRotations(bitmapOf(brush), rotations, antiAliasing, autoBuffer);
        },
        {16, false, false});
}
