#include "orb/graphics/tile/OrbDrawBaseItem.h"

#include "orb/OrbCamera.h"

int32_t OrbDrawBaseItem::drawCalls = 0;

void OrbDrawBaseItem::render(OrbCamera*) { ++drawCalls; }

RT_REFLECT(OrbDrawBaseItem, "orb.graphics.tile.OrbDrawBaseItem", rt::Object) {
    r.field("next", &OrbDrawBaseItem::next);
    r.method("render", &OrbDrawBaseItem::render);
    r.staticField("drawCalls", &OrbDrawBaseItem::drawCalls);
}
