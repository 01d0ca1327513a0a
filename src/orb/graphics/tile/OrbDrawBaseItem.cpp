#include "orb/graphics/tile/OrbDrawBaseItem.h"

#include "orb/OrbCamera.h"
#include "orb/graphics/OrbGraphic.h"

int32_t OrbDrawBaseItem::drawCalls = 0;

OrbDrawBaseItem::~OrbDrawBaseItem() = default;

void OrbDrawBaseItem::reset() {
    graphics = nullptr;
    antialiasing = false;
    nextTyped = nullptr;
    next = nullptr;
}

void OrbDrawBaseItem::dispose() {
    graphics = nullptr;
    next = nullptr;
    type.reset();
    nextTyped = nullptr;
}

void OrbDrawBaseItem::render(OrbCamera*) { ++drawCalls; }

void OrbDrawBaseItem::addQuad(const OrbFrame&, const platform::Matrix&, const platform::ColorTransform*) {}

RT_REFLECT(OrbDrawBaseItem, "orb.graphics.tile.OrbDrawBaseItem", rt::Object) {
    r.field("nextTyped", &OrbDrawBaseItem::nextTyped);
    r.field("next", &OrbDrawBaseItem::next);
    r.field("graphics", &OrbDrawBaseItem::graphics);
    r.field("antialiasing", &OrbDrawBaseItem::antialiasing);
    r.field("colored", &OrbDrawBaseItem::colored);
    r.field("hasColorOffsets", &OrbDrawBaseItem::hasColorOffsets);
    r.field("blending", &OrbDrawBaseItem::blending);
    r.field("blend", &OrbDrawBaseItem::blend);
    r.field("type", &OrbDrawBaseItem::type);
    r.property("numVertices", &OrbDrawBaseItem::get_numVertices);
    r.property("numTriangles", &OrbDrawBaseItem::get_numTriangles);
    r.method("reset", &OrbDrawBaseItem::reset);
    r.method("dispose", &OrbDrawBaseItem::dispose);
    r.method("render", &OrbDrawBaseItem::render);
    r.method("get_numVertices", &OrbDrawBaseItem::get_numVertices);
    r.method("get_numTriangles", &OrbDrawBaseItem::get_numTriangles);
    r.staticField("drawCalls", &OrbDrawBaseItem::drawCalls);
    r.staticMethod("blendToInt", &OrbDrawBaseItem::blendToInt);
}
