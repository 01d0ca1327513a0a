/*
 * Works out where a node of the display list lies, how large it is and how it is drawn, by
 * combining its own placement with that of its ancestors. Bounds, coordinate conversion and hit
 * tests walk up the parents through concatenatedMatrix(). Drawing runs the other way: render()
 * merges the parent's RenderState with the object's own values and hands the result to
 * drawContent() or drawFiltered().
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/geom/PointObject.h"
#include "platform/geom/RectangleObject.h"
#include "platform/geom/Transform.h"

namespace platform {

void DisplayObject::setAlpha(double value) { colorTransform.alphaMultiplier = std::clamp(value, 0.0, 1.0); }

Matrix DisplayObject::matrix() const {
    // Without rotation the entries are exact and no trigonometry is needed. At 90 degrees with
    // scaleX 2, a local step of 1 along x becomes a step of 2 along the parent's y.
    if (rotation == 0) return Matrix{scaleX, 0, 0, scaleY, x, y};
    const double radians = rotation * std::numbers::pi / 180;
    const double cs = std::cos(radians), sn = std::sin(radians);
    return Matrix{cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Matrix DisplayObject::contentMatrix() const {
    if (!scrollRect) return matrix();
    // The offset comes before the object's own scale. With scrollRect x 30, scaleX 2 and x 100,
    // local 35 becomes 5, then 10, then 110 in the parent.
    Matrix m{1, 0, 0, 1, -scrollRect->x, -scrollRect->y};
    m.concat(matrix());
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    // Ancestors contribute contentMatrix() because this object is part of their scrolled content;
    // its own scroll offset moves only what lies inside it, so the walk starts from matrix().
    for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->contentMatrix());
    return m;
}

rt::Ref<Transform> DisplayObject::transform() { return rt::make<Transform>(rt::Ref<DisplayObject>(this)); }

Point DisplayObject::localToGlobal(const Point& local) const {
    const Matrix m = concatenatedMatrix();
    return {m.transformX(local.x, local.y), m.transformY(local.x, local.y)};
}

Point DisplayObject::globalToLocal(const Point& global) const {
    Matrix m = concatenatedMatrix();
    m.invert();
    return {m.transformX(global.x, global.y), m.transformY(global.x, global.y)};
}

double DisplayObject::mouseX() const { return stage_ ? globalToLocal(stage_->mousePosition()).x : 0; }
double DisplayObject::mouseY() const { return stage_ ? globalToLocal(stage_->mousePosition()).y : 0; }

void DisplayObject::addBounds(const Matrix& toTarget, BoundsAccumulator& bounds) const {
    // A scroll rectangle alone decides the size, at the origin where it is shown; content reaching
    // past it does not count.
    if (scrollRect)
        bounds.add(Rectangle{0, 0, scrollRect->width, scrollRect->height}, toTarget);
    else
        addContentBounds(toTarget, bounds);
}

Rectangle DisplayObject::boundsUnder(const Matrix& toTarget) const {
    BoundsAccumulator bounds;
    addBounds(toTarget, bounds);
    return bounds.rect();
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    if (!targetSpace || targetSpace == this) return boundsUnder(Matrix());
    // Goes up to the root and back down into the target. With this object at x 50 and an unscaled
    // target at x 20 in the same parent, local 0 maps to 30.
    Matrix toTarget = concatenatedMatrix();
    Matrix fromTarget = targetSpace->concatenatedMatrix();
    fromTarget.invert();
    toTarget.concat(fromTarget);
    return boundsUnder(toTarget);
}

double DisplayObject::width() const { return boundsUnder(matrix()).width; }
double DisplayObject::height() const { return boundsUnder(matrix()).height; }

void DisplayObject::setWidth(double value) {
    // Measured without the object's own scale: content 50 wide set to 100 gives scaleX 2, whatever
    // scaleX was. Empty content keeps its scale, as there is nothing to divide by.
    if (const double own = boundsUnder(Matrix()).width; own > 0) scaleX = value / own;
}

void DisplayObject::setHeight(double value) {
    if (const double own = boundsUnder(Matrix()).height; own > 0) scaleY = value / own;
}

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

void DisplayObject::joinStage(Stage* stage) {
    stage_ = stage;
    dispatchEvent(rt::make<Event>(Event::ADDED_TO_STAGE));
    // A listener may have taken the object off the stage again; its children must then not join.
    if (stage_ == stage) childrenJoinStage(stage);
}

void DisplayObject::leaveStage() {
    dispatchEvent(rt::make<Event>(Event::REMOVED_FROM_STAGE));
    childrenLeaveStage();
    stage_ = nullptr;
}

// Tests the upright box around the content on the stage, not its pixels. The answer is at most
// CONTENT, with the target left alone; an enclosing container may then offer itself as the target.
DisplayObject::PointerHit DisplayObject::pointerHit(const Point& stagePoint, DisplayObject*&) {
    if (!visible) return PointerHit::NONE;
    BoundsAccumulator bounds;
    addContentBounds(concatenatedMatrix(), bounds);
    return !bounds.empty() && bounds.rect().contains(stagePoint.x, stagePoint.y) ? PointerHit::CONTENT : PointerHit::NONE;
}

void DisplayObject::render(Renderer& renderer, const RenderState& parentState) {
    if (visible) madeBy.work([&] { drawWithin(renderer, parentState); });
}

void DisplayObject::drawWithin(Renderer& renderer, const RenderState& parentState) {
    RenderState state;
    state.matrix = matrix();
    state.matrix.concat(parentState.matrix);
    state.color = parentState.color;
    state.color.concat(colorTransform);
    // A multiplier of 0 can still show something when the offset adds alpha, so both must be 0 or
    // less to skip drawing.
    if (state.color.alphaMultiplier <= 0 && state.color.alphaOffset <= 0) return;
    // NORMAL means "as the parent": a NORMAL child in an ADD container draws with ADD.
    state.blend = blendMode != BlendMode::NORMAL ? blendMode : parentState.blend;
    state.clipped = parentState.clipped;
    state.clip = parentState.clip;
    const Matrix toStage = state.matrix;
    if (scrollRect) {
        // The clip is the scroll rectangle's box on the stage (its bounding box when rotated).
        BoundsAccumulator box;
        box.add(Rectangle{0, 0, scrollRect->width, scrollRect->height}, state.matrix);
        // Nested clips intersect, so a descendant can narrow the visible area but never widen it.
        state.clip = state.clipped ? box.rect().intersection(state.clip) : box.rect();
        state.clipped = true;
        if (state.clip.isEmpty()) return;
        // Applied only after the clip is computed, since the clip's box stays at the object's
        // origin while the content slides beneath it. toStage keeps the matrix without this
        // offset.
        Matrix scrolled{1, 0, 0, 1, -scrollRect->x, -scrollRect->y};
        scrolled.concat(state.matrix);
        state.matrix = scrolled;
    }
    if (const rt::Array* list = filters.asArray(); list && !list->items.empty())
        drawFiltered(renderer, state, toStage, parentState, *list);
    else
        drawContent(renderer, state);
}


RT_REFLECT(DisplayObject, "openfl.display.DisplayObject", EventDispatcher) {
    r.field("name", &DisplayObject::name);
    r.field("x", &DisplayObject::x);
    r.field("y", &DisplayObject::y);
    r.field("scaleX", &DisplayObject::scaleX);
    r.field("scaleY", &DisplayObject::scaleY);
    r.field("rotation", &DisplayObject::rotation);
    r.field("visible", &DisplayObject::visible);
    r.field("blendMode", &DisplayObject::blendMode);
    r.field("filters", &DisplayObject::filters);
    r.property("alpha", &DisplayObject::alpha, &DisplayObject::setAlpha);
    r.property("width", &DisplayObject::width, &DisplayObject::setWidth);
    r.property("height", &DisplayObject::height, &DisplayObject::setHeight);
    r.property("parent", &DisplayObject::parent);
    r.property("stage", &DisplayObject::stage);
    r.property("mouseX", &DisplayObject::mouseX);
    r.property("mouseY", &DisplayObject::mouseY);
    r.field("scrollRect", &DisplayObject::scrollRect);
    r.property("transform", &DisplayObject::transform);
    r.method("localToGlobal", &DisplayObject::localToGlobal);
    r.method("globalToLocal", &DisplayObject::globalToLocal);
    r.method("getBounds", &DisplayObject::getBounds);
}

}  // namespace platform
