/*
 * Rotates and scales one selected sprite through four markers at the corners of its outline.
 * `activate` picks the target from the window's selection; each `update` then places the mouse,
 * outline and markers in screen coordinates, looks for a press on a marker and carries on the
 * action it started. An action remembers the mouse position and scale it began with, so every step
 * is computed from the start instead of adding up. `draw` paints from the markers left by the
 * latest update.
 */
#include "orb/system/debug/interaction/tools/Transform.h"

#include <cmath>
#include <cstdio>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/math/OrbAngle.h"
#include "orb/math/OrbMath.h"
#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "orb/system/debug/interaction/tools/GraphicTransformCursorDefault.h"
#include "orb/system/debug/interaction/tools/GraphicTransformCursorRotate.h"
#include "orb/system/debug/interaction/tools/GraphicTransformCursorScaleX.h"
#include "orb/system/debug/interaction/tools/GraphicTransformCursorScaleXY.h"
#include "orb/system/debug/interaction/tools/GraphicTransformCursorScaleY.h"
#include "orb/system/debug/interaction/tools/GraphicTransformTool.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbSpriteUtil.h"
#include "runtime/Function.h"
#include "runtime/Error.h"

namespace {
// The main camera's scroll; subtracting it from a world position gives the screen position used
// for the mouse, outline and tooltip.
const OrbBasePoint& cameraScroll() { return rt::deref(rt::deref(OrbG::camera).scroll); }
}  // namespace

rt::Ref<Tool> Transform::init(const rt::Ref<Interaction>& brain) {
    Tool::init(brain);
    _name = "Transform";
    setButton(rt::Value(GraphicTransformTool::staticClass()));
    setCursor(rt::make<GraphicTransformCursorDefault>());
    Interaction& b = this->brain();
    b.registerCustomCursor(CURSOR_ROTATE, rt::make<GraphicTransformCursorRotate>());
    b.registerCustomCursor(CURSOR_SCALE_X, rt::make<GraphicTransformCursorScaleX>());
    b.registerCustomCursor(CURSOR_SCALE_Y, rt::make<GraphicTransformCursorScaleY>());
    b.registerCustomCursor(CURSOR_SCALE_XY, rt::make<GraphicTransformCursorScaleXY>());
    // Tied to no object and empty: `showTooltip` places it and fills in the text during an action.
    _tooltip = Tooltip::add(nullptr, "");
    // Without wrapping, lines break only at the "\n" in the texts.
    rt::deref(rt::deref(_tooltip).textField).setWordWrap(false);
    // One point per corner, clockwise from the top left. They are made once and then moved, as
    // `marker` expects all four to exist.
    for (int i = 0; i < 4; ++i) rt::deref(_markers).push(rt::Value(rt::make<OrbBasePoint>()));
    // Needs `_tooltip` to exist already, because it hides it.
    stopAction();
    // A state switch drops the target; the listener stays for the rest of the run.
    stateSwitched_ = rt::Value(rt::makeFunction("dropTarget", 0, [link = toolLink_](std::span<const rt::Value>) {
        // The listener may outlive the tool, so the link's target is checked first. The cast holds
        // because this link was made by this very `Transform`.
        if (link->target) static_cast<Transform&>(*link->target)._target = nullptr;
        return rt::Value();
    }));
    rt::deref(OrbG::signals).preStateSwitch->add(stateSwitched_);
    return rt::Ref<Tool>(this);
}

void Transform::activate() {
    // A target from an earlier activation is dropped even if nothing is selected now.
    _target = nullptr;
    Interaction& b = brain();
    OrbTypedGroup<OrbObject>& selection = rt::deref(b.selectedItems);
    if (selection.length == 0) return;
    for (const rt::Value& v : rt::deref(selection.members).items) {
        auto* member = v.as<OrbObject>();
        // Looks for the first selected object that has a scroll factor and is on screen; the
        // markers of one off screen could not be reached.
        if (!member || !rt::deref(member).scrollFactor || !rt::deref(member).isOnScreen()) continue;
        // Gives null for an object that is not an `OrbSprite`; `update` and `draw` then do
        // nothing.
        _target = dynamic_cast<OrbSprite*>(member);
        break;
    }
    // The tool draws its own outline, so the window's selection outlines are turned off until
    // `deactivate`.
    b.shouldDrawItemsSelection = false;
}

void Transform::deactivate() { brain().shouldDrawItemsSelection = true; }

void Transform::update() {
    if (!isActive() || !_target) return;
    Interaction& b = brain();
    const OrbBasePoint& at = rt::deref(b.orbPointer);
    // Converted to screen coordinates so that it can be compared with the markers.
    rt::deref(_mouseCursor).set(at.x - cameraScroll().x, at.y - cameraScroll().y);
    updateTargetArea();
    updateMarkersPosition();
    // Comes after the markers have been moved, so a press is tested against where the target is
    // now.
    handleInteractionsWithMarkersUI();
    if (!_actionHappening) return;
    // Runs before the release is looked at, so the mouse position on the last turn still counts.
    updateAction();
    if (b.pointerJustReleased) stopAction();
}

// A reference to the stored point itself, so `set` on it moves the marker.
OrbBasePoint& Transform::marker(int32_t index) const {
    return rt::deref(rt::deref(_markers).get(index).as<OrbBasePoint>());
}

void Transform::updateTargetArea() {
    OrbRect& area = rt::deref(_targetArea);
    if (!_target) {
        area.x = area.y = area.width = area.height = 0;
        return;
    }
    area.x = rt::deref(_target).x - cameraScroll().x;
    area.y = rt::deref(_target).y - cameraScroll().y;
    area.width = rt::deref(_target).width;
    area.height = rt::deref(_target).height;
}

// The padding is added on every side, hence twice in the width and height. A target at screen
// (100, 50), 40 by 20, with padding p has its bottom right marker at (140 + p, 70 + p).
void Transform::updateMarkersPosition() {
    const OrbRect& area = rt::deref(_targetArea);
    const double x = area.x - OUTLINE_PADDING, y = area.y - OUTLINE_PADDING;
    const double w = area.width + OUTLINE_PADDING * 2, h = area.height + OUTLINE_PADDING * 2;
    marker(0).set(x, y);
    marker(1).set(x + w, y);
    marker(2).set(x + w, y + h);
    marker(3).set(x, y + h);
    if (rt::deref(_target).angle != 0) updateMarkersRotation(w, h);
}

// Turns the markers about the centre of the padded outline. It relies on the caller having just
// set them unrotated, since marker 0 must be the top left corner.
void Transform::updateMarkersRotation(double width, double height) {
    const double a = rt::deref(_target).angle * M_PI / 180;
    // The centre is taken before the loop, which moves marker 0 first.
    const double cx = marker(0).x + width * 0.5, cy = marker(0).y + height * 0.5;
    const double c = OrbMath::fastCos(a), s = OrbMath::fastSin(a);
    for (int32_t i = 0; i < rt::deref(_markers).length(); ++i) {
        OrbBasePoint& m = marker(i);
        const double dx = m.x - cx, dy = m.y - cy;
        // At 90 degrees a corner at (-10, -5) from the centre goes to about (5, -10): clockwise on
        // screen, where y points down.
        m.set(cx + dx * c - dy * s, cy + dx * s + dy * c);
    }
}

void Transform::handleInteractionsWithMarkersUI() {
    // The cursor stays as it was at the start of the action, even when the mouse moves away from
    // the marker.
    if (_actionHappening) return;
    std::string name;
    const OrbBasePoint& mouse = rt::deref(_mouseCursor);
    for (int32_t i = 0; i < rt::deref(_markers).length(); ++i) {
        const OrbBasePoint& m = marker(i);
        // A marker's active zone is a circle around its point.
        if (std::hypot(mouse.x - m.x, mouse.y - m.y) > MARKER_INTERACTION_DISTANCE) continue;
        // When several markers are in reach, the last one names the cursor while hovering, but on
        // a press the first one takes the action and ends the loop.
        name = getCursorNameByMarker(i);
        if (brain().pointerJustPressed) {
            startAction(i);
            break;
        }
    }
    if (!name.empty()) setCursorInUse(name);
    else useDefaultCursor();
}

// Any other index gives the empty string, which the caller turns into the tool's own cursor.
std::string Transform::getCursorNameByMarker(int32_t marker) {
    switch (marker) {
        case MARKER_ROTATE: return CURSOR_ROTATE;
        case MARKER_SCALE_X: return CURSOR_SCALE_X;
        case MARKER_SCALE_XY: return CURSOR_SCALE_XY;
        case MARKER_SCALE_Y: return CURSOR_SCALE_Y;
        default: return "";
    }
}

void Transform::startAction(int32_t marker) {
    if (_actionHappening) return;
    _actionHappening = true;
    _actionMarker = marker;
    const OrbBasePoint& at = rt::deref(brain().orbPointer);
    // Screen coordinates, like `_mouseCursor`, from which the scale action subtracts this point.
    rt::deref(_actionStartPoint).set(at.x - cameraScroll().x, at.y - cameraScroll().y);
    // `this->` is needed because the parameter `marker` hides the method of that name.
    const rt::Ref<OrbBasePoint> corner(&this->marker(0));
    _actionTargetStartAngle = OrbAngle::angleBetweenPoint(rt::Ref<OrbSprite>(&rt::deref(_target)), corner, true);
    const OrbBasePoint& scale = rt::deref(rt::deref(_target).scale);
    // Copies the numbers, as the target's own scale point is changed during the action.
    rt::deref(_actionTargetStartScale).set(scale.x, scale.y);
}

void Transform::updateAction() {
    // The marker is -1 while no action is running.
    if (!_actionHappening || _actionMarker < 0) return;
    if (_actionMarker == MARKER_ROTATE) updateRotateAction();
    else updateScaleAction();
}

void Transform::updateRotateAction() {
    OrbSprite& target = rt::deref(_target);
    // The angle from the target to the pointer, less the one stored by `startAction`: 30 against a
    // stored -15 gives 45 degrees.
    target.set_angle(OrbAngle::angleBetweenPoint(_target, brain().orbPointer, true) - _actionTargetStartAngle);
    showTooltip("deg: " + formatFloat(target.angle) + "\nrad: " + formatFloat(target.angle * M_PI / 180));
}

// The sign of the mouse's movement on each axis, as 1 or -1; no movement counts as 1.
void Transform::updateScaleActionDirection() {
    const OrbBasePoint& mouse = rt::deref(_mouseCursor);
    const OrbBasePoint& start = rt::deref(_actionStartPoint);
    rt::deref(_actionScaleDirection).set(mouse.x - start.x >= 0 ? 1 : -1, mouse.y - start.y >= 0 ? 1 : -1);
}

void Transform::updateScaleAction() {
    updateScaleActionDirection();
    const OrbBasePoint& mouse = rt::deref(_mouseCursor);
    const OrbBasePoint& start = rt::deref(_actionStartPoint);
    const OrbBasePoint& direction = rt::deref(_actionScaleDirection);
    // Size times sign gives the signed movement again: 30 pixels to the left is 30 * -1 = -30.
    const double dx = std::fabs(mouse.x - start.x) * direction.x, dy = std::fabs(mouse.y - start.y) * direction.y;
    OrbSprite& target = rt::deref(_target);
    OrbBasePoint& scale = rt::deref(target.scale);
    const OrbBasePoint& startScale = rt::deref(_actionTargetStartScale);
    // `RESIZE_STEP` pixels change the scale by 1: from 1, a drag of half that distance to the
    // right gives 1.5. The XY marker passes both tests and changes both axes.
    if (_actionMarker == MARKER_SCALE_X || _actionMarker == MARKER_SCALE_XY) scale.set_x(startScale.x + dx / RESIZE_STEP);
    if (_actionMarker == MARKER_SCALE_XY || _actionMarker == MARKER_SCALE_Y) scale.set_y(startScale.y + dy / RESIZE_STEP);
    // Follows the new scale, and precedes the tooltip, which reads the width and height.
    target.updateHitbox();
    // Set after `updateHitbox`, so the origin ends at the centre of the unscaled frame whatever
    // that call did to it.
    rt::deref(target.origin).set(target.frameWidth * 0.5, target.frameHeight * 0.5);
    showTooltip("w: " + formatFloat(target.width) + "\nh: " + formatFloat(target.height));
}

void Transform::stopAction() {
    _actionHappening = false;
    _actionMarker = -1;
    // Hidden at the end of every action; the next one shows it again through `showTooltip`.
    rt::deref(_tooltip).setVisible(false);
}

void Transform::showTooltip(const std::string& text) {
    TooltipOverlay& tooltip = rt::deref(_tooltip);
    if (!tooltip.visible) tooltip.setVisible(true);
    // Follows the target's position on screen, not the mouse.
    tooltip.x = rt::deref(_target).x - cameraScroll().x;
    tooltip.y = rt::deref(_target).y - cameraScroll().y;
    tooltip.setText(text);
}

std::string Transform::formatFloat(double value) {
    // The debugger's own precision if there is one, otherwise 3 decimals.
    const int32_t precision = OrbG::debugger ? OrbG::debugger->precision : 3;
    char text[32];
    // "%.15g" drops trailing zeros and binary rounding noise: 12.5 stays "12.5" and pi / 4 at
    // precision 3 is "0.785". The longest result is well under 32 characters.
    std::snprintf(text, sizeof text, "%.15g", OrbMath::roundDecimal(value, precision));
    return text;
}

void Transform::draw() {
    const rt::Ref<platform::Graphics> gfx = brain().getDebugGraphics();
    // `_target` survives `deactivate`, so without the `isActive` test its outline would still be
    // drawn under another tool.
    if (!gfx || !_target || !isActive()) return;
    drawTargetAreaOutline(gfx);
    drawMarkers(gfx);
    if (OrbG::renderBlit) rt::deref(rt::deref(OrbG::camera).buffer).draw(*gfx);
}

void Transform::markerLineStyle(platform::Graphics& gfx) { gfx.lineStyle(0.9, 0xFF00FF, 1); }

void Transform::drawTargetAreaOutline(const rt::Ref<platform::Graphics>& gfx) {
    platform::Graphics& g = rt::deref(gfx);
    markerLineStyle(g);
    g.moveTo(marker(0).x, marker(0).y);
    // The first `lineTo` goes to the starting point itself; the others follow the markers around,
    // and the line after the loop closes the outline.
    for (int32_t i = 0; i < rt::deref(_markers).length(); ++i) g.lineTo(marker(i).x, marker(i).y);
    g.lineTo(marker(0).x, marker(0).y);
}

void Transform::drawMarkers(const rt::Ref<platform::Graphics>& gfx) {
    platform::Graphics& g = rt::deref(gfx);
    markerLineStyle(g);
    g.beginFill(0xFF00FF, 1);
    for (int32_t i = 0; i < rt::deref(_markers).length(); ++i) {
        const OrbBasePoint& m = marker(i);
        // Marker 0 is a circle; the others are squares, shifted by half their size to be centred
        // on the corner.
        if (i == 0) g.drawCircle(m.x, m.y, 2.7);
        else g.drawRect(m.x - MARKER_SIZE / 2, m.y - MARKER_SIZE / 2, MARKER_SIZE, MARKER_SIZE);
    }
    g.endFill();
}

RT_REFLECT(Transform, "orb.system.debug.interaction.tools.Transform", Tool) {
    r.construct([](rt::Args) { return rt::make<Transform>(); });
    // These constants are registered by name alone, with no value or pointer passed along.
    for (const char* name : {"OUTLINE_PADDING", "MARKER_SIZE", "MARKER_INTERACTION_DISTANCE", "RESIZE_STEP", "CURSOR_ROTATE",
                             "CURSOR_SCALE_X", "CURSOR_SCALE_Y", "CURSOR_SCALE_XY", "MARKER_ROTATE", "MARKER_SCALE_X",
                             "MARKER_SCALE_XY", "MARKER_SCALE_Y"})
        r.opaqueStatic(name);
    r.field("_actionTargetStartScale", &Transform::_actionTargetStartScale);
    r.field("_actionTargetStartAngle", &Transform::_actionTargetStartAngle);
    r.field("_actionStartPoint", &Transform::_actionStartPoint);
    r.field("_actionHappening", &Transform::_actionHappening);
    r.field("_actionMarker", &Transform::_actionMarker);
    r.field("_actionScaleDirection", &Transform::_actionScaleDirection);
    r.field("_tooltip", &Transform::_tooltip);
    r.field("_markers", &Transform::_markers);
    r.field("_target", &Transform::_target);
    r.field("_targetArea", &Transform::_targetArea);
    r.field("_mouseCursor", &Transform::_mouseCursor);
    r.method("init", &Transform::init);
    r.method("update", &Transform::update);
    r.method("draw", &Transform::draw);
    r.method("activate", &Transform::activate);
    r.method("deactivate", &Transform::deactivate);
    r.method("updateTargetArea", &Transform::updateTargetArea);
    r.method("updateMarkersPosition", &Transform::updateMarkersPosition);
    r.method("updateMarkersRotation", &Transform::updateMarkersRotation);
    r.method("handleInteractionsWithMarkersUI", &Transform::handleInteractionsWithMarkersUI);
    r.sharedMethod("getCursorNameByMarker", &Transform::getCursorNameByMarker);
    r.method("startAction", &Transform::startAction);
    r.method("updateAction", &Transform::updateAction);
    r.method("updateRotateAction", &Transform::updateRotateAction);
    r.method("updateScaleActionDirection", &Transform::updateScaleActionDirection);
    r.method("updateScaleAction", &Transform::updateScaleAction);
    r.method("stopAction", &Transform::stopAction);
    r.method("showTooltip", &Transform::showTooltip);
    r.sharedMethod("formatFloat", &Transform::formatFloat);
    r.method("drawTargetAreaOutline", &Transform::drawTargetAreaOutline);
    r.method("drawMarkers", &Transform::drawMarkers);
}
