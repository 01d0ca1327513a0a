/*
 * Lays out a grid of tile sprites in the constructor and passes each start and status change on to
 * them. After a start, update looks over the tiles on each frame and asks for the delayed finish
 * once none is still on its way. Size, colour, frame rate and delay are fixed at construction, so
 * later changes to the transition data do not reach tiles already made.
 */
#include "orb/addons/transition/TransitionTiles.h"

#include <algorithm>
#include <cmath>

#include "orb/addons/transition/OrbTransitionSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/ClassInfo.h"
#include "runtime/Record.h"

namespace {

// Members of the group that are not transition tiles are passed over.
template <class F>
void forEachTile(OrbTypedSpriteGroup& tiles, F fn) {
    for (const rt::Value& member : tiles.group->members->items)
        if (auto* tile = member.as<OrbTransitionSprite>()) fn(*tile);
}

}  // namespace

TransitionTiles::TransitionTiles(rt::Ref<TransitionData> data)
    : TransitionEffect(std::move(data)), _grpSprites(rt::make<OrbTypedSpriteGroup>()) {
    TransitionData& d = *_data;
    // The default is written into the data, so another effect built from the same record finds it
    // too.
    if (d.tileData.isNull())
        d.tileData = rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
            {"asset", {}}, {"width", 32}, {"height", 32}}));
    const rt::Value& tile = d.tileData;
    const rt::Value asset = rt::getField(tile, "asset");
    const rt::Value widthField = rt::getField(tile, "width"), heightField = rt::getField(tile, "height");
    const rt::Value rateField = rt::getField(tile, "frameRate");
    const double tileWidth = widthField.isNull() ? 32 : widthField.toFloat();
    const double tileHeight = heightField.isNull() ? 32 : heightField.toFloat();
    const OrbRect& region = *d.region;
    // Rounded up so that a partial tile still covers the edge: 1280 by 720 with tiles of 32 gives
    // 40 columns and 23 rows.
    const double columns = std::ceil(region.width / tileWidth), rows = std::ceil(region.height / tileHeight);
    // Sizes from data: a grid that cannot be laid out, or would be huge, is left empty.
    const bool laidOut = tileWidth >= 1 && tileHeight >= 1 && std::isfinite(columns) && std::isfinite(rows) &&
                         std::max(columns, 0.0) * std::max(rows, 0.0) <= MAX_TILES;
    // The longer side sets the step. A duration of 1 over 40 columns gives 0.025, so with
    // direction (1, 0) the last column starts at 0.975. With (1, 1) the 23 rows add their own
    // delay and the last tile starts at 1.525.
    const double step = d.duration / std::max(columns, rows);
    const double xDelay = step * std::abs(d.direction->x), yDelay = step * std::abs(d.direction->y);
    int32_t stepX = int32_t(tileWidth), stepY = int32_t(tileHeight);
    int32_t startX = int32_t(region.x), startY = int32_t(region.y);
    // A negative direction begins at the far edge and steps back, so delays can still grow with
    // the loop counters. For a width of 1280 and tiles of 32 the first column is at 1248 and the
    // fortieth at 0.
    if (d.direction->x < 0) {
        stepX = -stepX;
        startX += int32_t(region.width + stepX);
    }
    if (d.direction->y < 0) {
        stepY = -stepY;
        startY += int32_t(region.height + stepY);
    }
    const int32_t frameRate = rateField.isNull() ? 40 : rateField.toInt();
    double y = startY;
    // `laidOut` is tested first, so an infinite or NaN row count is never converted to an integer.
    for (int32_t iy = 0; laidOut && iy < int32_t(rows); ++iy) {
        double delay = iy * yDelay;
        double x = startX;
        for (int32_t ix = 0; ix < int32_t(columns); ++ix) {
            auto sprite = rt::make<OrbTransitionSprite>(x, y, delay, asset, int32_t(tileWidth), int32_t(tileHeight), frameRate);
            sprite->set_color(d.color);
            sprite->scrollFactor->set(0, 0);
            _grpSprites->add(sprite.get());
            x += stepX;
            delay += xDelay;
        }
        y += stepY;
    }
    add(_grpSprites.get());
    _isCenter = d.direction->x == 0 && d.direction->y == 0;
}

void TransitionTiles::start(int32_t status) {
    TransitionEffect::start(status);
    forEachTile(*_grpSprites, [status](OrbTransitionSprite& tile) { tile.start(status); });
}

void TransitionTiles::setStatus(int32_t status) {
    TransitionEffect::setStatus(status);
    forEachTile(*_grpSprites, [status](OrbTransitionSprite& tile) { tile.setStatus(status); });
}

void TransitionTiles::update(double elapsed) {
    TransitionEffect::update(elapsed);
    if (!_started) return;
    for (const rt::Value& member : _grpSprites->group->members->items) {
        const auto* tile = member.as<OrbTransitionSprite>();
        // A tile whose picture did not load has no animation to settle it: it does not hold
        // the transition, and with it the state switch, back for ever.
        if (!tile || !tile->animation->exists("full")) continue;
        // A tile without a status does not hold the finish back. A grid with no tiles at all
        // completes on the first update after the start.
        if (tile->status != TransitionStatus::NONE && tile->status != _endStatus) return;
    }
    // Cleared first, so later updates do not ask for the finish again.
    _started = false;
    delayThenFinish();
}

// The group is null from here on, and start and setStatus dereference it, so neither may follow.
void TransitionTiles::destroy() {
    TransitionEffect::destroy();
    _grpSprites = nullptr;
}

RT_REFLECT(TransitionTiles, "orb.addons.transition.TransitionTiles", TransitionEffect) {
    r.construct([](rt::Args a) { return rt::make<TransitionTiles>(rt::Ref(a.object<TransitionData>(0))); });
    r.field("_grpSprites", &TransitionTiles::_grpSprites);
    r.field("_isCenter", &TransitionTiles::_isCenter);
}
