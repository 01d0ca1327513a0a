/*
 * Draws a checkerboard of cell rows from one small strip, together with its separators and vortex
 * lines. The constructor loads the strip and makes the two line sprites. Row count, spacing and
 * loadGrid lead to recalcHeight, which sets the height that the separators and vortex lines depend
 * on. While drawing, the sprite's own y, vertical scale, offset and current animation serve as
 * working state for each row; y and the animation are put back before the lines are drawn over the
 * rows.
 */
#include "states/editors/chart/ChartingGridSprite.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/addons/display/OrbGridOverlay.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/ClassInfo.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// The editor's cell size.
double gridSize() { return ChartingState::GRID_SIZE; }

// A grid longer than this many rows is drawn as this many (far more than any view holds).
constexpr double kMostRows = 1e6;
// As many vortex lines at most, however close their spacing.
constexpr int32_t kMostVortexLines = 100000;

rt::Ref<rt::Array> frameList(int32_t frame) { return rt::make<rt::Array>(std::initializer_list<rt::Value>{frame}); }

}  // namespace

// Runs no set-up of its own, so both line sprites stay null; updateStripes and draw test for that.
ChartingGridSprite::ChartingGridSprite(rt::NoInit) : OrbSprite(rt::NoInit{}) {}

ChartingGridSprite::ChartingGridSprite(int32_t columns, uint32_t color1, uint32_t color2) : OrbSprite(rt::NoInit{}) {
    // The base was built with NoInit, so its set-up runs here, before scrollFactor and scale are
    // used.
    constructSprite(0, 0);
    this->columns = columns;
    scrollFactor->x = 0;
    active = false;
    scale->set(gridSize(), gridSize());
    // This reaches updateStripes while `stripe` is still null, hence the second call at the end of
    // the constructor. It also has to come before the vortex line copies `width`.
    loadGrid(color1, color2);

    vortexLine = rt::make<OrbSprite>();
    vortexLine->makeGraphic(1, 1, 0xFFFFFFFF);
    vortexLine->scale->x = width;
    vortexLine->scrollFactor->x = 0;
    vortexLine->set_color(0xFF660000);
    vortexLine->updateHitbox();

    stripe = rt::make<OrbSprite>();
    stripe->makeGraphic(1, 1, 0xFFFFFFFF);
    stripe->scrollFactor->x = 0;
    stripe->set_color(0xFF000000);
    updateStripes();
}

void ChartingGridSprite::loadGrid(uint32_t color1, uint32_t color2) {
    // A strip needs at least one pixel; a grid of no columns shows one.
    const int32_t stripWidth = std::max(1, columns);
    // The image is two pixels high and cut into frames one pixel high, so frame 0 is the upper row
    // and frame 1 the lower one.
    loadGraphic(rt::Value(OrbGridOverlay::createGrid(1, 1, stripWidth, 2, true, color1, color2)), true, stripWidth, 1);
    animation->add("odd", frameList(0), 30, false);
    animation->add("even", frameList(1), 30, false);
    animation->play("even", true);
    updateHitbox();
    // Comes after updateHitbox, which works from the one-row frame, so that the whole grid's
    // height is what remains.
    recalcHeight();
}

void ChartingGridSprite::recalcHeight() {
    // No gap follows the last row: 16 rows of 40 with a spacing of 2 give 16 * 42 - 2 = 670.
    height = rows * (gridSize() + spacing) - spacing;
    updateStripes();
}

double ChartingGridSprite::set_rows(double value) {
    rows = value;
    recalcHeight();
    return rows;
}

int32_t ChartingGridSprite::set_spacing(int32_t value) {
    spacing = value;
    recalcHeight();
    return spacing;
}

void ChartingGridSprite::updateStripes() {
    if (!stripe || !stripe->exists) return;
    // _drawStripes sets only x, so after the grid has moved its separators follow once this method
    // has run.
    stripe->y = y;
    stripe->setGraphicSize(2, height);
    stripe->updateHitbox();
}

void ChartingGridSprite::_drawStripes() {
    if (!stripes || !stripe) return;
    stripe->set_cameras(get_cameras());
    // Walks a copy, so a change to `stripes` during a draw cannot invalidate the loop.
    for (const rt::Value& entry : std::vector<rt::Value>(stripes->items)) {
        const int32_t column = entry.toInt();
        stripe->x = column == 0 ? x : x + column * gridSize() - stripe->width * 0.5;
        stripe->draw();
    }
}

void ChartingGridSprite::drawRow(double index) {
    // With 2.5 rows, index 2 leaves 0.5, so that row is drawn 20 pixels high instead of 40.
    const double part = std::min(rows - index, 1.0);
    // An empty or unmeasurable row has nothing to show.
    if (!(part > 0)) return;
    scale->y = part * gridSize();
    // Scaling grows the one-pixel frame around its middle. At a height of 40 the offset is -19.5,
    // which keeps the row's top at y.
    offset->y = (scale->y - 1) * -0.5;
    OrbSprite::draw();
}

void ChartingGridSprite::reserveRowsInView() {
    const rt::Ref<rt::Array> cameras = get_cameras();
    if (!cameras) return;
    // The view holds a partial row at each end besides the whole ones.
    const double inView = std::ceil(OrbG::height / (gridSize() + spacing)) + 2;
    // 16 rows in a view 720 high give min(16, 18 + 2) = 16. The last limit keeps the cast in range
    // when the row pitch is close to zero.
    const auto quads = static_cast<int32_t>(std::min({std::ceil(std::min(rows, kMostRows)), inView, kMostRows}));
    for (const rt::Value& entry : cameras->items) {
        auto* camera = entry.as<OrbCamera>();
        // Room is made only in the batch the camera is filling now, and only if it draws this
        // grid's graphic.
        if (!camera || !camera->_headTiles || camera->_currentDrawItem != camera->_headTiles) continue;
        if (camera->_headTiles->graphics == graphic) camera->_headTiles->reserveQuads(quads);
    }
}

void ChartingGridSprite::draw() {
    const rt::Ref<OrbCamera> camera = get_camera();
    const double scrollY = camera ? camera->scroll->y : 0;
    if (!visible || alpha == 0 || y - scrollY >= OrbG::height) return;

    // Relies on "even" being the current animation, as loadGrid and the end of the row loop leave
    // it.
    drawRow(0);
    if (rows > 1) {
        // The first row opened the batch the others join: it takes room for every row in view
        // before they are added, so that none of them grows it.
        reserveRowsInView();
        const double startY = y;
        // Rounded up so that a partial row counts: 2.5 rows give 3, and drawRow trims the last.
        const double count = std::ceil(std::min(rows, kMostRows));
        for (double i = 1; i < count; ++i) {
            y += gridSize() + spacing;
            if (y - scrollY >= OrbG::height) break;
            animation->play(std::fmod(i, 2) == 1 ? "odd" : "even", true);
            drawRow(i);
        }
        animation->play("even", true);
        y = startY;
    }
    _drawStripes();
    if (rows <= 1 || !vortexLineEnabled || !vortexLine || !(vortexLineSpace > 0)) return;
    vortexLine->set_cameras(get_cameras());
    vortexLine->x = x;
    // With a spacing of 160 and a height of 640 the lines fall at 159, 319, 479 and 639 below the
    // top.
    vortexLine->y = y - 1;
    for (int32_t drawn = 0; drawn < kMostVortexLines; ++drawn) {
        const double previous = vortexLine->y;
        vortexLine->y += vortexLineSpace;
        // A spacing too small to move the line ends the walk as well.
        if (vortexLine->y >= y + height || vortexLine->y == previous) break;
        vortexLine->draw();
    }
}

RT_REFLECT(ChartingGridSprite, "states.editors.content.ChartingGridSprite", OrbSprite) {
    using C = ChartingGridSprite;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.integer(0), a.has(1) ? rt::Convert<uint32_t>::fromValue(a.value(1)) : 0xFFE6E6E6u,
                           a.has(2) ? rt::Convert<uint32_t>::fromValue(a.value(2)) : 0xFFD8D8D8u);
    });
    // Script writes go through set_rows and so update the height; C++ code that assigns `rows`
    // directly has to call recalcHeight itself.
    r.property("rows", &C::rows, nullptr, &C::set_rows);
    // A plain field: a new column count reaches the strip at the next loadGrid.
    r.field("columns", &C::columns);
    r.property("spacing", &C::spacing, nullptr, &C::set_spacing);
    r.field("stripe", &C::stripe);
    r.field("stripes", &C::stripes);
    r.field("vortexLine", &C::vortexLine);
    r.field("vortexLineEnabled", &C::vortexLineEnabled);
    r.field("vortexLineSpace", &C::vortexLineSpace);
    r.method("loadGrid", &C::loadGrid);
    r.method("recalcHeight", &C::recalcHeight);
    r.method("set_rows", &C::set_rows);
    r.method("set_spacing", &C::set_spacing);
    r.method("updateStripes", &C::updateStripes);
    r.method("_drawStripes", &C::_drawStripes);
    r.method("draw", &C::draw);
}
