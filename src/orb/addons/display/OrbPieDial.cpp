/*
 * Shows an amount from 0 to 1 as a pie, by choosing a frame from a sheet rendered in advance. The
 * sheet is a near-square grid of cells, each holding the full shape with its alpha cut by a mask
 * of the swept angle. Sheets are cached under a key made of their parameters, so equal dials share
 * one. Frame 0 is the full pie rather than the empty one, which both setting the amount and
 * drawing rely on. The constructor therefore builds the sheet first and sets the amount
 * afterwards, as that needs the frame count.
 */
#include "orb/addons/display/OrbPieDial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/util/OrbSpriteUtil.h"
#include "runtime/Record.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

struct Grid {
    int32_t side, rows, cols;
};

// Sizes from a script (negative, huge) give a grid without overflow; `fits` says whether its
// sheet can be made.
Grid gridOf(int32_t radius, int32_t frames) {
    frames = std::max(frames, 1);
    // Example: 36 frames give 6 rows and 6 columns; 10 frames give 4 rows and 3 columns, leaving
    // two cells over.
    const int32_t rows = int32_t(std::ceil(std::sqrt(double(frames))));
    return {rt::saturate<int32_t>(2.0 * radius), rows, int32_t(std::ceil(double(frames) / rows))};
}

bool fits(const Grid& grid, int32_t maxSide) {
    // The products are taken as doubles, so a huge radius or frame count fails the test instead of
    // overflowing.
    return grid.side > 0 && double(grid.cols) * grid.side <= maxSide && double(grid.rows) * grid.side <= maxSide;
}

const char* nameOf(OrbPieDialShape shape) { return shape == OrbPieDialShape::SQUARE ? "SQUARE" : "CIRCLE"; }

}  // namespace

OrbPieDial::OrbPieDial(double x, double y, int32_t radius, uint32_t color, int32_t frames, OrbPieDialShape shape,
                       bool clockwise, int32_t innerRadius)
    : OrbSprite(x, y) {
    makePieDialGraphic(std::max(radius, 1), color, std::max(frames, 1), shape, clockwise, innerRadius);
    set_amount(1);
}

double OrbPieDial::set_amount(double value) {
    // NaN is caught first, because clamp would let it through and converting it to an integer
    // below is undefined.
    amount = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
    // With 36 frames, 0.5 picks frame 18 and 0.99 picks 35. An amount of 1 gives 36, one past the
    // last frame, so the next line sends it to frame 0, the full pie.
    animation->set_frameIndex(int32_t(amount * pieFrames));
    if (amount == 1) animation->set_frameIndex(0);
    return amount;
}

void OrbPieDial::draw() {
    // No frame holds an empty pie, so an amount of 0 is shown by drawing nothing.
    if (amount == 0) return;
    OrbSprite::draw();
}

void OrbPieDial::makePieDialGraphic(int32_t radius, uint32_t color, int32_t frames, OrbPieDialShape shape,
                                    bool clockwise, int32_t innerRadius) {
    pieFrames = frames;
    const Grid grid = gridOf(radius, frames);
    // A sheet that would be too large is skipped quietly: pieFrames is already set, but no graphic
    // is loaded.
    if (!fits(grid, MAX_SHEET_SIDE)) return;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", color);
    // The key has to name everything that shapes the pixels. A new parameter left out of it would
    // make different dials share one cached sheet.
    const std::string key = std::string("pie_dial_") + hex + "_" + std::to_string(radius) + "_" + std::to_string(frames) +
                            "_" + nameOf(shape) + "_" + (clockwise ? "true" : "false") + "_" + std::to_string(innerRadius);
    if (!OrbG::bitmap->checkCache(key))
        OrbG::bitmap->add(rt::Value(makePieDialGraphicSub(radius, color, frames, shape, clockwise, innerRadius)), true, key);
    loadGraphic(rt::Value(key), true, grid.side, grid.side);
}

// The frame count and the direction are unnamed because they do not affect the full shape.
rt::Ref<OrbSprite> OrbPieDial::makeFullFrame(int32_t radius, uint32_t color, int32_t, OrbPieDialShape shape, bool,
                                             int32_t innerRadius) {
    const int32_t side = rt::saturate<int32_t>(2.0 * radius);
    // A hole larger than the shape counts as no hole.
    const int32_t inner = innerRadius > radius ? 0 : innerRadius;
    auto full = rt::make<OrbSprite>();
    full->makeGraphic(side, side, 0, true);
    platform::BitmapData& pixels = *full->get_pixels();
    if (shape == OrbPieDialShape::SQUARE) {
        pixels.fillRect(pixels.rect(), color);
        // Filling with 0 makes the hole transparent: radius 20 and inner radius 5 clear the square
        // from 15 to 25.
        if (inner > 0) pixels.fillRect({double(radius - inner), double(radius - inner), 2.0 * inner, 2.0 * inner}, 0);
    } else if (inner < 1) {
        OrbSpriteUtil::drawCircle(full, -1, -1, radius, color);
    } else {
        // The ring's coverage, drawn white on black, becomes the alpha of a plain colour fill.
        auto coverage = rt::make<platform::BitmapData>(side, side, false, kBlack);
        const auto smooth = rt::make<rt::Record>();
        smooth->set("smoothing", true);
        OrbSpriteUtil::drawCircle(full, -1, -1, radius, kWhite, nullptr, smooth);
        // The black disc over the white one leaves a white ring. With smoothing its edges are
        // grey, and the red channel copied below turns those greys into partial alpha.
        OrbSpriteUtil::drawCircle(full, -1, -1, inner, kBlack, nullptr, smooth);
        coverage->copyPixels(pixels, pixels.rect(), {0, 0}, true);
        pixels.fillRect(pixels.rect(), color);
        pixels.copyChannel(*coverage, coverage->rect(), {0, 0}, platform::BitmapData::RED, platform::BitmapData::ALPHA);
        coverage->dispose();
    }
    return full;
}

rt::Ref<platform::BitmapData> OrbPieDial::makePieDialGraphicSub(int32_t radius, uint32_t color, int32_t frames,
                                                                 OrbPieDialShape shape, bool clockwise,
                                                                 int32_t innerRadius) {
    const Grid grid = gridOf(radius, frames);
    // A direct call with a size that does not fit ends in an error, before any bitmap is made.
    if (!fits(grid, MAX_SHEET_SIDE)) throw rt::Error(rt::Value("Invalid BitmapData."));
    frames = std::max(frames, 1);
    const int32_t W = grid.side;
    // White in the mask means visible. Clockwise, a white sweep grows over black; the other way, a
    // black sweep shrinks over white.
    const uint32_t base = clockwise ? kBlack : kWhite, sweepColor = clockwise ? kWhite : kBlack;
    rt::Ref<OrbSprite> full = makeFullFrame(radius, color, frames, shape, clockwise, innerRadius);
    platform::BitmapData& shapePixels = *full->get_pixels();
    auto work = rt::make<OrbSprite>();
    work->makeGraphic(W, W, 0, true);
    auto mask = rt::make<platform::BitmapData>(grid.cols * W, grid.rows * W, false, base);
    auto result = rt::make<platform::BitmapData>(grid.cols * W, grid.rows * W, true, 0);
    auto direction = rt::make<OrbBasePoint>(0, -1);
    const double step = 360.0 / frames * (clockwise ? 1 : -1);
    // With 4 frames the clockwise sweeps are 0, 90, 180, 270, and the others 360, 270, 180, 90.
    // Frame 1 therefore shows a quarter either way: right of twelve o'clock, or left of it.
    double sweep = clockwise ? 0 : 360;
    std::array<platform::Point, 5> points;
    for (int32_t i = 0; i < frames; ++i) {
        const platform::Point cell{double(i % grid.cols * W), double(i / grid.cols * W)};
        result->copyPixels(shapePixels, shapePixels.rect(), cell);
        if (i == 0) {
            // Frame 0 is left whole in both directions, since a full amount uses it.
            mask->fillRect({0, 0, double(W), double(W)}, kWhite);
        } else {
            drawSweep(sweep, *direction, *work, points, W, W, base, sweepColor);
            mask->copyPixels(*work->get_pixels(), {0, 0, double(W), double(W)}, cell);
        }
        // The angle and the direction must advance together, for frame 0 as well, or the filled
        // quadrants and the edge would disagree. Y grows downward, so a positive turn runs
        // clockwise: 90 degrees takes (0, -1) to (1, 0).
        sweep += step;
        const double t = step * std::numbers::pi / 180, dx = direction->x, dy = direction->y;
        direction->set(dx * std::cos(t) - dy * std::sin(t), dx * std::sin(t) + dy * std::cos(t));
    }
    full->destroy();
    work->destroy();
    // Each pixel keeps the shape's colour; its alpha is the shape's times the mask's.
    for (int32_t y = 0; y < result->height(); ++y)
        for (int32_t x = 0; x < result->width(); ++x) {
            const uint32_t pixel = result->getPixel32(x, y);
            // The mask is grey, so its red byte alone gives the coverage: 128 × 128 / 255 is 64.
            const uint32_t alpha = (pixel >> 24) * ((mask->getPixel32(x, y) >> 16) & 0xFF) / 255;
            result->setPixel32(x, y, (alpha << 24) | (pixel & 0xFFFFFF));
        }
    mask->dispose();
    return result;
}

// Paints the swept angle from twelve o'clock clockwise, as full quadrants plus one polygon for the
// part left over. A sweep of 200 fills the right half and leaves 20 degrees to the polygon.
void OrbPieDial::drawSweep(double sweep, const OrbBasePoint& direction, OrbSprite& target,
                           std::array<platform::Point, 5>& points, int32_t width, int32_t height, uint32_t baseColor,
                           uint32_t sweepColor) {
    const double hw = width * 0.5, hh = height * 0.5, w = width, h = height;
    // The tip lies a full width from the centre. A square cell's corner is about 0.71 widths away,
    // so the edge crosses the whole cell in every direction.
    const platform::Point centre{hw, hh}, tip{hw + w * direction.x, hh + h * direction.y};
    platform::BitmapData& pixels = *target.get_pixels();
    pixels.fillRect(pixels.rect(), baseColor);
    const auto fill = [&](double x, double y, double rw, double rh) { pixels.fillRect({x, y, rw, rh}, sweepColor); };
    points[0] = centre;
    if (sweep >= 90) fill(hw, 0, hw, sweep >= 180 ? h : hh);
    if (sweep >= 270) fill(0, hh, hw, hh);
    // A sweep of 360 would give 8, past the corner table, so it is held at 7.
    const int octant = std::clamp(int(sweep / 45), 0, 7);
    // The edge runs from twelve o'clock along the quadrant's rim, round its corner in the odd
    // octants, to the tip on the sweep direction.
    const platform::Point starts[4] = {{hw, 0}, {w, hh}, {hw, h}, {0, hh}};
    const platform::Point corners[4] = {{w, 0}, {w, h}, {0, h}, {0, 0}};
    points[1] = starts[octant / 2];
    // An even octant needs one point fewer, so the centre is repeated to fill the five places.
    if (octant % 2 == 0) points[2] = tip, points[3] = centre;
    else points[2] = corners[octant / 2], points[3] = tip;
    points[4] = centre;
    auto vertices = rt::make<rt::Array>();
    for (const platform::Point& p : points) vertices->items.push_back(rt::Value(OrbBasePoint::get(p.x, p.y)));
    OrbSpriteUtil::drawPolygon(rt::Ref<OrbSprite>(&target), vertices, sweepColor);
    // The points go back to their pool after the polygon has been drawn from them, not earlier.
    for (const rt::Value& v : vertices->items) v.as<OrbBasePoint>()->put();
}

RT_REFLECT(OrbPieDial, "orb.addons.display.OrbPieDial", OrbSprite) {
    r.construct([](rt::Args a) {
        const OrbPieDialShape shape =
            a.has(5) ? rt::Convert<OrbPieDialShape>::fromValue(a.value(5)) : OrbPieDialShape::CIRCLE;
        return rt::make<OrbPieDial>(a.num(0), a.num(1), a.integer(2), (a.has(3) ? rt::Convert<uint32_t>::fromValue(a.value(3)) : 0xFFFFFFFF), a.integer(4, 36),
                                    shape, a.flag(6, true), a.integer(7, 0));
    });
    // Scripts read the field directly but write through set_amount, so their values are clamped
    // and the frame follows.
    r.property("amount", &OrbPieDial::amount, nullptr, &OrbPieDial::set_amount);
    r.field("pieFrames", &OrbPieDial::pieFrames);
    r.method("makePieDialGraphic", &OrbPieDial::makePieDialGraphic);
    r.method("makePieDialGraphicSub", &OrbPieDial::makePieDialGraphicSub);
    r.method("makeFullFrame", &OrbPieDial::makeFullFrame);
}
