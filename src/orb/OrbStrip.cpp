/*
 * Builds, draws and tears down a sprite whose picture is a triangle mesh, and registers it for
 * scripts. Drawing sends the whole mesh once to each camera that is visible and exists. Destroying
 * nulls the vertices, so a later draw returns early.
 */
#include "orb/OrbStrip.h"

#include "orb/OrbCamera.h"
#include "orb/math/OrbPoint.h"
#include "runtime/EntriesOf.h"
#include "runtime/Error.h"

// The vectors exist before the sprite's construction runs.
OrbStrip::OrbStrip(double x, double y, const rt::Value& graphic) : OrbSprite(rt::NoInit{}) {
    constructSprite(x, y, graphic);
}

void OrbStrip::destroy() {
    vertices.reset();
    indices.reset();
    uvtData.reset();
    colors.reset();
    OrbSprite::destroy();
}

void OrbStrip::draw() {
    if (alpha == 0 || !graphic || !vertices) return;
    const rt::Ref<rt::Array> cameras = get_cameras();
    static const std::vector<int32_t> noInts;
    static const std::vector<double> noDoubles;
    for (OrbCamera& listed : rt::entriesOf<OrbCamera>(cameras)) {
        const rt::Ref<OrbCamera> camera(&listed);
        if (!camera->visible || !camera->exists) continue;
        // Worked out afresh for each camera, since the subtraction below changes _point in place.
        getScreenPosition(_point, camera);
        OrbPoint::subtractPoint(_point, offset);
        camera->drawTriangles(graphic, *vertices, indices ? *indices : noInts, uvtData ? *uvtData : noDoubles,
                              colors ? *colors : noInts, _point.get(), blend, repeat, antialiasing,
                              colorTransform.get(), shader);
    }
}

RT_REFLECT(OrbStrip, "orb.OrbStrip", OrbSprite) {
    r.construct([](rt::Args a) { return rt::make<OrbStrip>(a.num(0), a.num(1), a.value(2)); });
    r.field("vertices", &OrbStrip::vertices);
    r.field("indices", &OrbStrip::indices);
    r.field("uvtData", &OrbStrip::uvtData);
    r.field("colors", &OrbStrip::colors);
    r.field("repeat", &OrbStrip::repeat);
    r.method("destroy", &OrbStrip::destroy);
    r.method("draw", &OrbStrip::draw);
}
