/*
 * Puts a sprite's own vector drawing into each pass of the container: it is drawn before the
 * children, so they cover it, and its bounds are joined to theirs.
 */
#include "platform/display/Sprite.h"

#include "platform/display/GraphicsBounds.h"

namespace platform {

Sprite::Sprite() : graphics_(rt::make<Graphics>()) {}

void Sprite::drawContent(Renderer& renderer, const RenderState& state) {
    if (!graphics_->empty()) renderer.drawGraphics(*graphics_, state.drawState());
    DisplayObjectContainer::drawContent(renderer, state);
}

bool Sprite::ownContentHit(const Point& stagePoint) const {
    if (graphics_->empty()) return false;
    // The hit area is the bounding box in stage coordinates, not the drawn shape, so a bare corner
    // of a circle's box counts as hit.
    BoundsAccumulator bounds;
    addGraphicsBounds(*graphics_, concatenatedMatrix(), bounds);
    return !bounds.empty() && bounds.rect().contains(stagePoint.x, stagePoint.y);
}

void Sprite::addContentBounds(const Matrix& toTarget, BoundsAccumulator& bounds) const {
    addGraphicsBounds(*graphics_, toTarget, bounds);
    DisplayObjectContainer::addContentBounds(toTarget, bounds);
}


RT_REFLECT(Sprite, "openfl.display.Sprite", DisplayObjectContainer) {
    r.construct([](rt::Args) { return rt::make<Sprite>(); });
    r.property("graphics", &Sprite::graphics);
}

}  // namespace platform
