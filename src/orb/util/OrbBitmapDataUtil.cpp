/*
 * Works on whole bitmaps pixel by pixel or strip by strip: blending, comparing, recolouring,
 * spreading a sheet's frames apart and drawing a sheet of rotated copies. Spreading frames runs in
 * two stages, first copying each frame to its new place and then letting copyBorderPixels stretch
 * the frame edges into the gaps, so both must compute positions through the same frameStep. The
 * rotation sheet uses the one shared scratch matrix. The script bindings at the end turn pointers
 * into references and supply default arguments.
 */
#include "orb/util/OrbBitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orb/util/OrbColor.h"
#include "platform/geom/PointObject.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/ScriptWork.h"
#include "runtime/SizeCheck.h"

using platform::BitmapData;
using platform::Point;
using platform::Rectangle;

namespace {

// A negative start moves to 0: the area shrinks by as much and the paired coordinate on the
// other bitmap moves by as much the other way.
void moveToZero(double& start, double& size, double& paired) {
    // With start -5, size 20 and paired 2, the result is start 0, size 15 and paired 7. The far
    // edge, start plus size, stays at 15.
    if (start >= 0) return;
    paired -= start;
    size += start;
    start = 0;
}

// From one frame's place to the next's with its spacing and both borders, wrapping as a 32-bit
// integer as the frames' other integer terms do.
int32_t frameStep(int32_t frame, int32_t space, int32_t border) {
    // A frame of 32 with spacing 2 and border 1 gives a step of 36.
    return rt::wrapAdd(rt::wrapAdd(frame, space), rt::wrapMul(2, border));
}

}  // namespace

// Made on first use and then shared by every caller, so its contents last only until the next one;
// reset it with identity before building a transform.
OrbMatrix& OrbBitmapDataUtil::matrix() {
    static const rt::Ref<OrbMatrix> scratch = rt::make<OrbMatrix>();
    return *scratch;
}

// Weighs the two channels by multiplier and 256 minus multiplier, so 256 gives the source and 0
// the destination. Source 200, destination 100 and multiplier 64 give (12800 + 19200) / 256 = 125.
// A multiplier outside 0 to 256 can give a result outside 0 to 255, which is why merge bounds it
// afterwards.
int32_t OrbBitmapDataUtil::mergeColorComponent(int32_t source, int32_t destination, int32_t multiplier) {
    const int32_t sum = rt::wrapAdd(rt::wrapMul(source, multiplier), rt::wrapMul(destination, rt::wrapSub(256, multiplier)));
    return rt::toInt32(sum / 256.0);
}

// Blends an area of the source into dest, each channel with its own multiplier. The rectangle and
// the point are clipped in place, so the caller's values may differ after the call, even when
// nothing is drawn.
void OrbBitmapDataUtil::merge(const BitmapData& source, Rectangle& rect, BitmapData& dest, Point& point,
                              int32_t redMultiplier, int32_t greenMultiplier, int32_t blueMultiplier,
                              int32_t alphaMultiplier) {
    const double sourceWidth = source.width(), sourceHeight = source.height();
    const double destWidth = dest.width(), destHeight = dest.height();
    if (point.x >= destWidth || point.y >= destHeight || rect.x >= sourceWidth || rect.y >= sourceHeight ||
        rect.x + rect.width <= 0 || rect.y + rect.height <= 0)
        return;
    // Clip to the source, then move the destination point onto the destination.
    while (rect.x + rect.width > sourceWidth || rect.y + rect.height > sourceHeight || rect.x < 0 || rect.y < 0 ||
           point.x < 0 || point.y < 0) {
        // The far edges are cut first; the shifts below keep them where they are, so they cannot
        // push the area past the source again.
        if (rect.x + rect.width > sourceWidth) rect.width = sourceWidth - rect.x;
        if (rect.y + rect.height > sourceHeight) rect.height = sourceHeight - rect.y;
        moveToZero(rect.x, rect.width, point.x);
        moveToZero(rect.y, rect.height, point.y);
        // Moving a negative source start to 0 also moves the point right or down, which can carry
        // it off the destination.
        if (point.x >= destWidth || point.y >= destHeight) return;
        // Here the roles are swapped: a point at -3 moves to 0, the area loses 3 and the source
        // start advances by 3, so the hidden part is skipped rather than shifted into view.
        moveToZero(point.x, rect.width, rect.x);
        moveToZero(point.y, rect.height, rect.y);
    }
    if (rect.width <= 0 || rect.height <= 0) return;

    // Rounds halves up, so 2.5 becomes 3. It comes after clipping, and a width under 0.5 becomes 0
    // and draws nothing.
    auto rounded = [](double v) { return rt::toInt32(std::floor(v + 0.5)); };
    const int32_t startX = rounded(rect.x), startY = rounded(rect.y), width = rounded(rect.width),
                  height = rounded(rect.height), destX = rounded(point.x), destY = rounded(point.y);
    // The order must match the shifts in the loop below: alpha at bit 24, then red at 16, green at
    // 8 and blue at 0.
    const int32_t multipliers[] = {alphaMultiplier, redMultiplier, greenMultiplier, blueMultiplier};
    dest.lock();
    for (int32_t i = 0; i < width; ++i) {
        for (int32_t j = 0; j < height; ++j) {
            const uint32_t s = source.getPixel32(startX + i, startY + j), d = dest.getPixel32(destX + i, destY + j);
            uint32_t merged = 0;
            for (int k = 0; k < 4; ++k) {
                const int shift = 24 - 8 * k;
                const int32_t channel = mergeColorComponent(int32_t((s >> shift) & 0xFF), int32_t((d >> shift) & 0xFF),
                                                            multipliers[k]);
                merged |= uint32_t(OrbColor::boundChannel(channel)) << shift;
            }
            dest.setPixel32(destX + i, destY + j, merged);
        }
    }
    dest.unlock();
}

// Returns a number when there is no difference picture to give: 0 for equal bitmaps, -3 for
// different widths, -4 for different heights. Otherwise it returns a new bitmap of the same size
// in which equal pixels stay 0. Widths are tested first, so bitmaps that differ in both give -3.
rt::Value OrbBitmapDataUtil::compare(const BitmapData& bitmap1, const BitmapData& bitmap2) {
    if (&bitmap1 == &bitmap2) return rt::Value(0);
    if (bitmap1.width() != bitmap2.width()) return rt::Value(-3);
    if (bitmap1.height() != bitmap2.height()) return rt::Value(-4);
    auto result = rt::make<BitmapData>(bitmap1.width(), bitmap1.height(), true, 0);
    bool different = false;
    for (int x = 0; x < bitmap1.width(); ++x) {
        for (int y = 0; y < bitmap1.height(); ++y) {
            const int32_t p1 = int32_t(bitmap1.getPixel32(x, y)), p2 = int32_t(bitmap2.getPixel32(x, y));
            if (p1 == p2) continue;
            different = true;
            using C = OrbColor;
            // A difference in colour takes precedence and hides any difference in alpha. Only when
            // the 24-bit colours agree, as for 0x80112233 and 0xFF112233, is the pixel white with
            // the alpha difference as its alpha.
            const int32_t diff =
                C::to24Bit(p1) != C::to24Bit(p2)
                    ? C::fromRGB(getDiff(C::get_red(p1), C::get_red(p2)), getDiff(C::get_green(p1), C::get_green(p2)),
                                 getDiff(C::get_blue(p1), C::get_blue(p2)))
                    : C::fromRGB(255, 255, 255, getDiff(C::get_alpha(p1), C::get_alpha(p2)));
            result->setPixel32(x, y, uint32_t(diff));
        }
    }
    return different ? rt::Value(result) : rt::Value(0);
}

// Copies the frames of a sheet, or of a region of it, into a new larger bitmap with room for
// borders and spacing, then fills the borders. Without a region the whole bitmap is used, without
// a frame size the whole area is one frame, and missing spacing or border counts as 0.
OrbBitmapDataUtil::BitmapRef OrbBitmapDataUtil::addSpacesAndBorders(const BitmapData& bitmap,
                                                                    const OrbPoint::Ref& frameSize,
                                                                    const OrbPoint::Ref& spacing,
                                                                    const OrbPoint::Ref& border, const OrbRect* region) {
    const platform::Rectangle area = region ? region->copyToFlash() : bitmap.rect();
    const int32_t frameWidth = rt::toInt32(frameSize ? frameSize->x : area.width);
    const int32_t frameHeight = rt::toInt32(frameSize ? frameSize->y : area.height);
    // Only whole frames count: a width of 100 with frames of 32 gives 3. A frame size of 0 or less
    // gives no frames instead of a division by zero.
    auto count = [](double size, int32_t frame) { return frame > 0 ? rt::toInt32(size / frame) : 0; };
    const int32_t columns = count(area.width, frameWidth), rows = count(area.height, frameHeight);
    const int32_t spaceX = spacing ? rt::toInt32(spacing->x) : 0, spaceY = spacing ? rt::toInt32(spacing->y) : 0;
    const int32_t borderX = border ? rt::toInt32(border->x) : 0, borderY = border ? rt::toInt32(border->y) : 0;
    // The integer terms wrap as 32-bit integers before they are added to the region's size.
    auto extra = [](int32_t frames, int32_t space, int32_t border) {
        // Spacing lies only between frames, while each frame has a border on both sides. Three
        // frames with spacing 2 and border 1 add 2 * 2 + 6 * 1 = 10, so a width of 100 becomes
        // 110.
        return rt::wrapAdd(rt::wrapMul(frames - 1, space), rt::wrapMul(rt::wrapMul(2, frames), border));
    };
    const int32_t extraWidth = extra(columns, spaceX, borderX), extraHeight = extra(rows, spaceY, borderY);
    auto result = rt::make<BitmapData>(rt::toInt32(area.width + extraWidth), rt::toInt32(area.height + extraHeight),
                                       true, 0);
    rt::ScriptWork work;
    {
        // The enclosing block ends this lock before copyBorderPixels takes its own on the same
        // bitmap.
        const BitmapData::Locked locked(*result);
        for (int32_t i = 0; i < columns; ++i) {
            for (int32_t j = 0; j < rows; ++j, work.step(size_t(std::max(frameWidth, 1)) * std::max(frameHeight, 1))) {
                // With frames of 32, spacing 2 and border 1, columns land at x = 1, 37 and 73. The
                // index is widened to double first, so the product does not overflow a 32-bit
                // integer.
                result->copyPixels(bitmap,
                                   {area.x + double(i) * frameWidth, area.y + double(j) * frameHeight, double(frameWidth),
                                    double(frameHeight)},
                                   {double(i) * frameStep(frameWidth, spaceX, borderX) + borderX,
                                    double(j) * frameStep(frameHeight, spaceY, borderY) + borderY});
            }
        }
    }
    copyBorderPixels(*result, frameWidth, frameHeight, spaceX, spaceY, borderX, borderY, columns, rows);
    return result;
}

// Repeats the outermost pixels of each frame outwards into its border, changing the bitmap in
// place. The frame sizes, spacing, border and counts must describe a layout like the one
// addSpacesAndBorders makes, since the edges are found by calculation and not by looking at
// pixels.
BitmapData& OrbBitmapDataUtil::copyBorderPixels(BitmapData& bitmap, int32_t frameWidth, int32_t frameHeight,
                                                int32_t spaceX, int32_t spaceY, int32_t borderX, int32_t borderY,
                                                int32_t horizontalFrames, int32_t verticalFrames) {
    const double width = bitmap.width(), height = bitmap.height();
    // A script's counts may reach far past the bitmap: only the copies from an edge inside it to
    // a place inside it are made (the others change nothing), looking at the budget as they go.
    const auto copiesInside = [](int32_t border, double room) { return int32_t(std::clamp<double>(room, 0, border)); };
    rt::ScriptWork work;
    const BitmapData::Locked locked(bitmap);
    for (int32_t i = 0; i < horizontalFrames; ++i) {
        work.step();
        // The first and last pixel columns of the frame itself, inside its border: for frames of
        // 32, spacing 2 and border 1, the second frame has 37 and 68.
        const double left = double(i) * frameStep(frameWidth, spaceX, borderX) + borderX;
        const double right = left + frameWidth - 1;
        // Strips run the full height of the bitmap. With a border of 5 and left at 3 only three
        // copies are made, to x = 2, 1 and 0. Each copy reads the frame's edge, never an earlier
        // copy.
        if (left >= 0 && left < width)
            for (int32_t j = 0, n = copiesInside(borderX, left); j < n; ++j, work.step(size_t(height)))
                bitmap.copyPixels(bitmap, {left, 0, 1, height}, {left - j - 1, 0});
        if (right >= 0 && right < width)
            for (int32_t j = 0, n = copiesInside(borderX, width - right - 1); j < n; ++j, work.step(size_t(height)))
                bitmap.copyPixels(bitmap, {right, 0, 1, height}, {right + j + 1, 0});
    }
    // Rows must come after columns: these strips span the full width, so they pick up the side
    // borders just filled and carry them into the corners.
    for (int32_t i = 0; i < verticalFrames; ++i) {
        work.step();
        const double top = double(i) * frameStep(frameHeight, spaceY, borderY) + borderY;
        const double bottom = top + frameHeight - 1;
        if (top >= 0 && top < height)
            for (int32_t j = 0, n = copiesInside(borderY, top); j < n; ++j, work.step(size_t(width)))
                bitmap.copyPixels(bitmap, {0, top, width, 1}, {0, top - j - 1});
        if (bottom >= 0 && bottom < height)
            for (int32_t j = 0, n = copiesInside(borderY, height - bottom - 1); j < n; ++j, work.step(size_t(width)))
                bitmap.copyPixels(bitmap, {0, bottom, width, 1}, {0, bottom + j + 1});
    }
    return bitmap;
}

// Replaces pixels whose full 32-bit value, alpha included, equals the given colour. With
// fetchPositions the result is always a list, empty if nothing matched. Without it the result only
// signals a change: an empty list if a pixel was replaced, nothing otherwise.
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
    // The sums are made in 64 bits so a far-off start cannot overflow. In a bitmap 100 wide, an
    // area at x = 90 with width 20 scans 90 to 99, and one at x = -5 scans 0 to 14.
    const int64_t left = std::max<int64_t>(startX, 0), right = std::min<int64_t>(int64_t(startX) + columns, bitmap.width());
    bool changed = false;
    bitmap.lock();
    for (int64_t y = top; y < bottom; ++y) {
        for (int64_t x = left; x < right; ++x) {
            if (bitmap.getPixel32(int(x), int(y)) != uint32_t(color)) continue;
            bitmap.setPixel32(int(x), int(y), uint32_t(newColor));
            changed = true;
            // Positions are in bitmap coordinates, not relative to the area, and are listed row by
            // row.
            if (positions) positions->push_back(OrbPoint::get(double(x), double(y)));
        }
    }
    bitmap.unlock();
    if (changed && !positions) positions.emplace();
    return positions;
}

// Draws the brush once per cell of a grid, turned a step further each time, filling rows from left
// to right. Cells are square, with the brush's longer side as their size.
OrbBitmapDataUtil::BitmapRef OrbBitmapDataUtil::generateRotations(const BitmapData& brush, int32_t rotations,
                                                                  bool antiAliasing, bool autoBuffer) {
    // One drawing a rotation: a count from a script is bounded before the sheet is made.
    constexpr int32_t MAX_ROTATIONS = 1 << 16;
    // At least one rotation is needed, as both the row count and the angle step are used in or
    // come from divisions by it.
    rotations = std::max(rt::checkSize(rotations, MAX_ROTATIONS, "rotations"), 1);
    int32_t size = std::max(brush.width(), brush.height());
    // A turned square needs up to its diagonal, about 1.414 times its side, so half as much again
    // leaves room for the corners.
    if (autoBuffer) size = rt::toInt32(size * 1.5);
    const int32_t rows = rt::toInt32(std::sqrt(double(rotations)));
    // Rounding up makes the grid hold every rotation: 16 gives 4 by 4, while 10 gives 3 rows of 4.
    // All cells are drawn, so in the second case the last two, at 360 and 396 degrees, repeat the
    // first two.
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
            // The order matters: the brush's centre goes to the origin, the turn is made about it,
            // and only then is it moved to the centre of its cell. A 10 by 10 brush without a
            // buffer has its third column centred at x = 25.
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

// Gives the bindings one way to turn a script's bitmap argument into the reference the C++ methods
// take.
BitmapData& bitmapOf(BitmapData* bitmap) { return rt::deref(bitmap); }

}  // namespace

RT_REFLECT(OrbBitmapDataUtil, "orb.util.OrbBitmapDataUtil", rt::Object) {
    // Scripts get the shared scratch object itself, so what they write to it is overwritten by the
    // next generateRotations.
    r.staticProperty("matrix", [] { return rt::Ref<OrbMatrix>(&OrbBitmapDataUtil::matrix()); });
    r.staticMethod("merge", [](BitmapData* source, platform::RectangleObject* sourceRect, BitmapData* dest,
                              platform::PointObject* destPoint, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
        OrbBitmapDataUtil::merge(bitmapOf(source), rt::deref(sourceRect), bitmapOf(dest), rt::deref(destPoint), red,
                                 green, blue, alpha);
    });
    r.staticMethod("mergeColorComponent", &OrbBitmapDataUtil::mergeColorComponent);
    r.staticMethod("compare", [](BitmapData* bitmap1, BitmapData* bitmap2) {
        return OrbBitmapDataUtil::compare(bitmapOf(bitmap1), bitmapOf(bitmap2));
    });
    r.staticMethod("getDiff", &OrbBitmapDataUtil::getDiff);
    r.staticMethod("getMemorySize", [](BitmapData* bitmap) { return OrbBitmapDataUtil::getMemorySize(bitmapOf(bitmap)); });
    // With only a bitmap given, the defaults make one frame of the whole picture without gaps, so
    // the result is a copy.
    r.staticMethod(
        "addSpacesAndBorders",
        [](BitmapData* bitmap, const OrbPoint::Ref& frameSize, const OrbPoint::Ref& spacing, const OrbPoint::Ref& border,
           OrbRect* region) {
            return OrbBitmapDataUtil::addSpacesAndBorders(bitmapOf(bitmap), frameSize, spacing, border, region);
        },
        {rt::Value(), rt::Value(), rt::Value(), rt::Value()});
    r.staticMethod("copyBorderPixels", [](BitmapData* bitmap, int32_t frameWidth, int32_t frameHeight, int32_t spaceX,
                                          int32_t spaceY, int32_t borderX, int32_t borderY, int32_t horizontalFrames,
                                          int32_t verticalFrames) {
        // Wraps the returned reference, so scripts get back the same bitmap they passed in and not
        // a copy.
        return OrbBitmapDataUtil::BitmapRef(&OrbBitmapDataUtil::copyBorderPixels(bitmapOf(bitmap), frameWidth, frameHeight, spaceX, spaceY,
                                                               borderX, borderY, horizontalFrames, verticalFrames));
    });
    r.staticMethod(
        "replaceColor",
        [](BitmapData* bitmap, int32_t color, int32_t newColor, bool fetchPositions, OrbRect* area) {
            return OrbBitmapDataUtil::replaceColor(bitmapOf(bitmap), color, newColor, fetchPositions, area);
        },
        {false, rt::Value()});
    // The defaults give 16 rotations in a 4 by 4 grid, 22.5 degrees apart, without smoothing or
    // extra room.
    r.staticMethod(
        "generateRotations",
        [](BitmapData* brush, int32_t rotations, bool antiAliasing, bool autoBuffer) {
            return OrbBitmapDataUtil::generateRotations(bitmapOf(brush), rotations, antiAliasing, autoBuffer);
        },
        {16, false, false});
}
