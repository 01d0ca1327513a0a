#pragma once

#include "orb/addons/transition/TransitionEffect.h"

// The "tiles" transition: a grid of OrbTransitionSprite tiles over the region, each starting
// after a delay that grows along the direction, so covering or uncovering sweeps across as a
// wave of growing or shrinking shapes. Complete once every tile has reached the end status
// (tiles whose picture could not be loaded do not count).
class TransitionTiles : public TransitionEffect {
    RT_CLASS(TransitionTiles);

public:
    // Tiles more than this make no grid.
    static constexpr double MAX_TILES = 65536;

    // A data record without a tile description gets {asset: null, width: 32, height: 32}. A tile
    // size that is not positive, or a grid above MAX_TILES, makes no tiles.
    explicit TransitionTiles(rt::Ref<TransitionData> data);

    rt::Ref<OrbTypedSpriteGroup> _grpSprites;
    // The direction is (0, 0).
    bool _isCenter = false;

    void start(int32_t status) override;
    void setStatus(int32_t status) override;
    void update(double elapsed) override;
    void destroy() override;
};
