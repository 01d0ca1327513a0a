/*
 * Holds what draw batches have in common: their links, the release of long chains, the draw-call
 * count and the script bindings. A subclass draws in its own `render` and then calls this one,
 * which adds to the static `drawCalls`. `reset` readies an item for another batch, while `dispose`
 * also clears its kind.
 */
#include "orb/graphics/tile/OrbDrawBaseItem.h"

#include <utility>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/graphics/OrbGraphic.h"

int32_t OrbDrawBaseItem::drawCalls = 0;

namespace {

// Frees the items of a chain whose last reference is `head`, one after the other: each item's
// links are taken before it goes, so a chain of any length never frees its items recursively.
void releaseChain(rt::Ref<OrbDrawBaseItem> head) {
    std::vector<rt::Ref<OrbDrawBaseItem>> pending;
    pending.push_back(std::move(head));
    while (!pending.empty()) {
        rt::Ref<OrbDrawBaseItem> item = std::move(pending.back());
        pending.pop_back();
        // The local reference counts as one, so a count above 1 means something else still holds
        // the item. It then stays alive with its links untouched.
        if (!item || item->refCount() > 1) continue;
        // Once both links are moved out, the item dies at the end of this pass with nothing to
        // follow, so its destructor does not start another `releaseChain`.
        pending.push_back(std::move(item->next));
        pending.push_back(std::move(item->nextTyped));
    }
}

}  // namespace

OrbDrawBaseItem::~OrbDrawBaseItem() {
    if (next) releaseChain(std::move(next));
    if (nextTyped) releaseChain(std::move(nextTyped));
}

void OrbDrawBaseItem::reset() {
    graphics = nullptr;
    antialiasing = false;
    nextTyped = nullptr;
    next = nullptr;
}

void OrbDrawBaseItem::dispose() {
    graphics = nullptr;
    next = nullptr;
    // `reset` leaves the kind alone, since a reused item keeps it.
    type.reset();
    nextTyped = nullptr;
}

void OrbDrawBaseItem::render(OrbCamera*) { ++drawCalls; }

// Does nothing by default; a batch kind that takes quads overrides it.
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
