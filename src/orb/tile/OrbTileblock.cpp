#include "orb/tile/OrbTileblock.h"

OrbTileblock::OrbTileblock(int32_t x, int32_t y, int32_t width, int32_t height) : OrbSprite(x, y) {
    makeGraphic(width, height, 0, true);
    set_active(false);
    set_immovable(true);
    set_moves(false);
}

RT_REFLECT(OrbTileblock, "orb.tile.OrbTileblock", OrbSprite) {
    r.construct([](rt::Args a) { return rt::make<OrbTileblock>(a.integer(0), a.integer(1), a.integer(2), a.integer(3)); });
}
