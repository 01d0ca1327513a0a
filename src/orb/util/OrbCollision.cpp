/*
 * Tests two sprites for overlap on their drawn pixels, builds wall blocks around a camera and
 * finds where a line segment crosses the edge of a rectangle. The overlap test cuts the shared
 * part of both screen boxes out of two bitmaps into byte buffers and compares the alphas there.
 * Its working objects sit in one static struct, from which drawnCopy takes its matrix too, so one
 * check must finish before another starts. The segment functions release weak arguments, so a
 * caller must not use those afterwards.
 */
#include "orb/util/OrbCollision.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/math/OrbMath.h"
#include "orb/math/OrbMatrix.h"
#include "orb/tile/OrbTileblock.h"
#include "orb/util/OrbBitmapDataPool.h"
#include "runtime/Error.h"

namespace {

// Scratch objects of pixelPerfectCheck, made once and reused by every call.
struct Scratch {
    // boundsA and boundsB start as the sprites' screen boxes and are later overwritten with the
    // rectangles to read from each bitmap.
    rt::Ref<OrbRect> boundsA = rt::make<OrbRect>(), boundsB = rt::make<OrbRect>(), intersect = rt::make<OrbRect>();
    // matrixA and matrixB only carry a translation, the offset of the overlap within each box;
    // testMatrix belongs to drawnCopy.
    OrbMatrix matrixA, matrixB, testMatrix;
    platform::Rectangle flashRect;
    std::vector<uint8_t> bytesA, bytesB;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

// At angle 0 and scale 1 a frame can be read as it is. A scale of -1 counts as advanced too.
bool advanced(const OrbSprite& s) {
    return s.angle != 0 || !(s.scale->x == 1) || !(s.scale->y == 1);
}

// The sprite's frame drawn as shown (origin, angle, scale) into a pooled bitmap of its bounds.
rt::Ref<platform::BitmapData> drawnCopy(const OrbSprite& sprite, const platform::BitmapData& frame,
                                        const OrbRect& bounds) {
    // The order matters: the origin moves to 0,0 so that turning and scaling act about it, then
    // goes to the middle of the bitmap. With origin (8, 8) and bounds of 24 by 24, frame pixel (8,
    // 8) lands on (12, 12).
    OrbMatrix& m = scratch().testMatrix;
    m.identity();
    m.translate(-sprite.origin->x, -sprite.origin->y);
    m.rotate(sprite.angle * std::numbers::pi / 180);
    m.scale(sprite.scale->x, sprite.scale->y);
    m.translate(bounds.width * 0.5, bounds.height * 0.5);
    // Fractions of a pixel are cut, so bounds 24.7 wide give 24 columns. The caller has to put the
    // bitmap back in the pool.
    auto copy = OrbBitmapDataPool::get(int32_t(std::floor(bounds.width)), int32_t(std::floor(bounds.height)), true, 0);
    copy->draw(frame, m, false);
    return copy;
}

// Alpha of pixel `i` of a sample, 0 where the frame did not reach.
uint8_t alphaAt(const std::vector<uint8_t>& bytes, size_t i) { return 4 * i < bytes.size() ? bytes[4 * i] : 0; }

}  // namespace

bool OrbCollision::pixelPerfectCheck(const rt::Ref<OrbSprite>& contact, const rt::Ref<OrbSprite>& target,
                                     int32_t alphaTolerance, rt::Ref<OrbCamera> camera) {
    OrbSprite& a = rt::deref(contact);
    OrbSprite& b = rt::deref(target);
    Scratch& s = scratch();
    const bool isAdvanced = advanced(a) || advanced(b);
    a.getScreenBounds(s.boundsA, camera);
    b.getScreenBounds(s.boundsB, camera);
    s.intersect->set(0, 0, 0, 0);
    s.boundsA->intersection(s.boundsB, s.intersect);
    // An overlap thinner than one pixel is a miss. No pooled bitmap has been taken yet, so there
    // is none to put back.
    if (s.intersect->width < 1 || s.intersect->height < 1) return false;

    // With boundsA at x 10 and the overlap at x 25, tx becomes -15, and the sample is later read
    // from column 15 of A's bitmap.
    s.matrixA.identity();
    s.matrixA.translate(-(s.intersect->x - s.boundsA->x), -(s.intersect->y - s.boundsA->y));
    s.matrixB.identity();
    s.matrixB.translate(-(s.intersect->x - s.boundsB->x), -(s.intersect->y - s.boundsB->y));

    a.drawFrame();
    b.drawFrame();
    rt::Ref<platform::BitmapData> testA = a.framePixels, testB = b.framePixels;
    const int32_t overlapWidth = int32_t(s.intersect->width), overlapHeight = int32_t(s.intersect->height);
    // One turned or scaled sprite is enough to have both drawn, so that both samples come from
    // bitmaps laid out like the screen boxes.
    if (isAdvanced) {
        testA = drawnCopy(a, rt::deref(testA), *s.boundsA);
        testB = drawnCopy(b, rt::deref(testB), *s.boundsB);
    }

    // This must come after drawnCopy, which still needs the full boxes. Both rectangles get the
    // same size, so one index stands for the same spot in both samples.
    s.boundsA->set(int32_t(-s.matrixA.tx), int32_t(-s.matrixA.ty), overlapWidth, overlapHeight);
    s.boundsB->set(int32_t(-s.matrixB.tx), int32_t(-s.matrixB.ty), overlapWidth, overlapHeight);
    s.flashRect = {s.boundsA->x, s.boundsA->y, s.boundsA->width, s.boundsA->height};
    rt::deref(testA).getPixels(s.flashRect, s.bytesA);
    s.flashRect = {s.boundsB->x, s.boundsB->y, s.boundsB->width, s.boundsB->height};
    rt::deref(testB).getPixels(s.flashRect, s.bytesB);

    // Even pixels first, then odd ones: a hit in a solid area is found within a few reads.
    const size_t n = size_t(overlapWidth) * size_t(overlapHeight);
    // Both alphas must reach the tolerance at the same pixel. With a tolerance of 0, each pixel
    // passes, so an overlap of one pixel is a hit.
    auto hitAt = [&](size_t pixel) {
        return alphaAt(s.bytesA, pixel) >= alphaTolerance && alphaAt(s.bytesB, pixel) >= alphaTolerance;
    };
    bool hit = false;
    // For n = 5 this loop reads pixels 0, 2 and 4 and the next one 1 and 3; the rounding up covers
    // the last pixel of an odd count.
    for (size_t i = 0; i < (n + 1) / 2 && !hit; ++i) hit = hitAt(2 * i);
    for (size_t i = 0; i < n / 2 && !hit; ++i) hit = hitAt(2 * i + 1);

    // Only the drawn copies go back. Otherwise testA and testB are the sprites' own framePixels,
    // which the pool must not hand out.
    if (isAdvanced) {
        OrbBitmapDataPool::put(testA);
        OrbBitmapDataPool::put(testB);
    }
    return hit;
}

bool OrbCollision::pixelPerfectPointCheck(int32_t pointX, int32_t pointY, const rt::Ref<OrbSprite>& target,
                                          int32_t alphaTolerance) {
    OrbSprite& sprite = rt::deref(target);
    // The frame is drawn here only under renderTile, whereas pixelPerfectCheck draws it in both
    // modes.
    if (OrbG::renderTile) sprite.drawFrame();
    return sprite.pixelsOverlapPoint(OrbPoint::weak(pointX, pointY), alphaTolerance, nullptr);
}

rt::Ref<OrbTypedGroup<OrbTileblock>> OrbCollision::createCameraWall(const rt::Ref<OrbCamera>& camera,
                                                                    bool placeOutside, int32_t thickness,
                                                                    bool adjustWorldBounds) {
    const OrbCamera& c = rt::deref(camera);
    const double x = c.x, y = c.y, t = thickness;
    const int32_t w = c.width, h = c.height;
    auto block = [](double bx, double by, int32_t bw, int32_t bh) {
        return rt::make<OrbTileblock>(int32_t(std::floor(bx)), int32_t(std::floor(by)), bw, bh);
    };
    rt::Ref<OrbTileblock> walls[4];
    if (placeOutside) {
        // Top and bottom reach over the corners. A 320 by 240 camera at 0,0 with thickness 10 gets
        // a left wall at (-10, 0) of 10 by 240 and a top wall at (-10, -10) of 340 by 10.
        walls[0] = block(x - t, y, thickness, h);
        walls[1] = block(x + w, y, thickness, h);
        walls[2] = block(x - t, y - t, w + 2 * thickness, thickness);
        walls[3] = block(x - t, y + h, w + 2 * thickness, thickness);
    } else {
        // Here the side walls are shortened so as not to overlap top and bottom: with the same
        // numbers the left wall is at (0, 10), 10 by 220.
        walls[0] = block(x, y + t, thickness, h - 2 * thickness);
        walls[1] = block(x + w - t, y + t, thickness, h - 2 * thickness);
        walls[2] = block(x, y, w, thickness);
        walls[3] = block(x, y + h - t, w, thickness);
    }
    // The bounds set here include the walls themselves in both placements.
    if (adjustWorldBounds) {
        if (placeOutside) rt::deref(OrbG::worldBounds).set(x - t, y - t, w + 2 * t, h + 2 * t);
        else rt::deref(OrbG::worldBounds).set(x, y, w, h);
    }
    auto group = rt::make<OrbTypedGroup<OrbTileblock>>();
    for (const auto& wall : walls) group->add(wall.get());
    return group;
}

OrbPoint::Ref OrbCollision::calcRectEntry(const rt::Ref<OrbRect>& rect, const OrbPoint::Ref& start,
                                          const OrbPoint::Ref& end, OrbPoint::Ref result) {
    // These references are read only before the putWeak calls below.
    const OrbRect& r = rt::deref(rect);
    const OrbBasePoint& s = rt::deref(start);
    const OrbBasePoint& e = rt::deref(end);
    const double left = r.x, right = r.x + r.width, top = r.y, bottom = r.y + r.height;
    bool hit = true;
    double hx = 0, hy = 0;
    if (OrbMath::pointInOrbRect(s.x, s.y, rect)) {
        hx = s.x, hy = s.y;
    } else if ((s.y < top && e.y < top) || (s.y > bottom && e.y > bottom) || (s.x > right && e.x > right) ||
               (s.x < left && e.x < left)) {
        hit = false;
    } else if (s.x == e.x) {
        // A vertical segment has no slope to divide by. Its start is above or below the rectangle
        // here, as the earlier branches took the other cases.
        hx = s.x, hy = s.y < top ? top : bottom;
    } else {
        // The line's height at the left and right edges decides the rest. From (-10, -5) to (10,
        // 15), m is 1 and the intercept 5, so a 10 by 10 rectangle at 0,0 is entered at (0, 5).
        const double m = (s.y - e.y) / (s.x - e.x), intercept = s.y - m * s.x;
        const double leftY = intercept + m * left, rightY = intercept + m * right;
        if ((leftY < top && rightY < top) || (leftY > bottom && rightY > bottom)) {
            hit = false;
        } else {
            const double edgeY = e.x > s.x ? leftY : rightY, edgeX = e.x > s.x ? left : right;
            // If the line passes the near side edge above or below the rectangle, it enters
            // through the top or bottom. Dividing by m works, since a level line would have been
            // rejected above.
            if (edgeY < top) hx = (top - intercept) / m, hy = top;
            else if (edgeY > bottom) hx = (bottom - intercept) / m, hy = bottom;
            else hx = edgeX, hy = edgeY;
        }
    }
    rt::deref(rect).putWeak();
    rt::deref(start).putWeak();
    rt::deref(end).putWeak();
    // On a miss a given result keeps its old values.
    if (!hit) return nullptr;
    if (!result) return OrbPoint::get(hx, hy);
    result->set_x(hx);
    result->set_y(hy);
    return result;
}

OrbPoint::Ref OrbCollision::calcRectExit(const rt::Ref<OrbRect>& rect, const OrbPoint::Ref& start,
                                         const OrbPoint::Ref& end, OrbPoint::Ref result) {
    // An end point inside the rectangle is therefore given back as the exit.
    return calcRectEntry(rect, end, start, std::move(result));
}

RT_REFLECT(OrbCollision, "orb.util.OrbCollision", rt::Object) {
    // The braces hold defaults for the last parameters, here alphaTolerance 1 and a null camera.
    r.staticMethod("pixelPerfectCheck", &OrbCollision::pixelPerfectCheck, {1, rt::Value()});
    r.staticMethod("pixelPerfectPointCheck", &OrbCollision::pixelPerfectPointCheck, {1});
    r.staticMethod("createCameraWall", &OrbCollision::createCameraWall, {false});
    r.staticMethod("calcRectEntry", &OrbCollision::calcRectEntry, {rt::Value()});
    r.staticMethod("calcRectExit", &OrbCollision::calcRectExit, {rt::Value()});
}
