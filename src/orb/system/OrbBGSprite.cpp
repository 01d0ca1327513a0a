/*
 * Draws a one-pixel graphic, made in the constructor, stretched over the view of each camera that
 * is visible and exists.
 */
#include "orb/system/OrbBGSprite.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/EntriesOf.h"

OrbBGSprite::OrbBGSprite() : OrbSprite(0, 0) {
    makeGraphic(1, 1, 0xFFFFFFFF, true, OrbG::bitmap->getUniqueKey("bg_graphic_"));
    scrollFactor->set_x(0);
    scrollFactor->set_y(0);
}

void OrbBGSprite::draw() {
    if (!frame) return;  // no frames (a script may have taken them): nothing to draw
    for (OrbCamera& camera : rt::entriesOf<OrbCamera>(get_cameras())) {
        if (!camera.visible || !camera.exists) continue;
        _matrix->identity();
        // On a 1×1 graphic the scale factors are the drawn size in pixels: a camera 640 wide with
        // a viewMarginX of 20 gives 600.
        _matrix->scale(camera.width - 2 * camera.viewMarginX, camera.height - 2 * camera.viewMarginY);
        camera.drawPixels(frame.get(), nullptr, *_matrix, colorTransform.get());
    }
}

RT_REFLECT(OrbBGSprite, "orb.system.OrbBGSprite", OrbSprite) {
    r.construct([](rt::Args) { return rt::make<OrbBGSprite>(); });
    r.method("draw", &OrbBGSprite::draw);
}
