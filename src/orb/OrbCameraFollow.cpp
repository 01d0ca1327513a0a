/*
 * Moves the camera's scroll after a target and keeps it within bounds. follow chooses the dead
 * zone, a rectangle in camera coordinates inside which the target moves without pulling the
 * scroll. updateFollow derives _scrollTarget from it and brings scroll there, at once or by
 * easing. bindScrollPos does the clamping, both for updateScroll and for screen-by-screen
 * following. A target has to be set before updateFollow or snapToTarget, since both dereference
 * it.
 */
#include "orb/OrbCamera.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"

namespace {

// The easing fraction that means "jump": one whole step at the update rate.
double fullLerp() { return 60.0 / OrbG::updateFramerate; }

}  // namespace

void OrbCamera::follow(const rt::Ref<OrbObject>& target, std::optional<OrbCameraFollowStyle> style,
                       std::optional<double> lerp) {
    const OrbCameraFollowStyle chosen = style.value_or(OrbCameraFollowStyle::LOCKON);
    this->style = chosen;
    this->target = target;
    set_followLerp(lerp.value_or(fullLerp()));
    // Forgets where the previous target was; otherwise the lead would be reckoned across the two
    // targets and throw the scroll off.
    _lastTargetPosition = nullptr;

    const double W = width, H = height;
    switch (chosen) {
        case OrbCameraFollowStyle::LOCKON:
        case OrbCameraFollowStyle::PLATFORMER: {
            double w = W / 8, h = H / 3;
            if (chosen == OrbCameraFollowStyle::LOCKON) {
                w = target ? target->get_width() : 0;
                h = target ? target->get_height() : 0;
            }
            // LOCKON in a 640 by 480 camera with a 32 by 32 target gives x 304 and y 216, which is
            // 224 less a quarter of 32.
            deadzone = OrbRect::get((W - w) * 0.5, (H - h) * 0.5 - h * 0.25, w, h);
            break;
        }
        case OrbCameraFollowStyle::TOPDOWN:
        case OrbCameraFollowStyle::TOPDOWN_TIGHT: {
            // A 640 by 480 camera gets a square of 160 at (240, 160), or one of 80 when tight.
            const double s = std::max(W, H) * (chosen == OrbCameraFollowStyle::TOPDOWN ? 0.25 : 0.125);
            deadzone = OrbRect::get((W - s) * 0.5, (H - s) * 0.5, s, s);
            break;
        }
        case OrbCameraFollowStyle::SCREEN_BY_SCREEN:
            deadzone = OrbRect::get(0, 0, W, H);
            break;
        case OrbCameraFollowStyle::NO_DEAD_ZONE:
            deadzone = nullptr;
            break;
    }
}

void OrbCamera::snapToTarget() {
    // This may ease only part of the way, so the copy below covers the rest.
    updateFollow();
    scroll->set(_scrollTarget->x, _scrollTarget->y);
}

void OrbCamera::focusOn(const rt::Ref<OrbBasePoint>& point) {
    OrbBasePoint& p = rt::deref(point);
    // The point becomes the centre: (500, 400) in a 640 by 480 camera scrolls to (180, 160).
    scroll->set(p.x - width * 0.5, p.y - height * 0.5);
    p.putWeak();
}

// The upper limit is the value at which updateFollow jumps: 1 at 60 updates a second, 0.5 at 120.
double OrbCamera::set_followLerp(double value) { return followLerp = std::min(std::max(value, 0.0), fullLerp()); }

// An unset bound leaves its side open. The current scroll is clamped at once, without waiting for
// the next update.
void OrbCamera::setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                                std::optional<double> maxY) {
    minScrollX = minX;
    maxScrollX = maxX;
    minScrollY = minY;
    maxScrollY = maxY;
    updateScroll();
}

void OrbCamera::setScrollBoundsRect(double x, double y, double width, double height, bool updateWorld) {
    if (updateWorld) OrbG::worldBounds->set(x, y, width, height);
    // These are the parameters, which hide the camera's own width and height.
    setScrollBounds(x, x + width, y, y + height);
}

OrbBasePoint* OrbCamera::bindScrollPos(OrbBasePoint* scrollPos) {
    OrbBasePoint& p = rt::deref(scrollPos);
    // The zoom hides part of the camera on each side; the bounds widen by it.
    const double hiddenX = (zoom - 1) * width / (2 * zoom);
    const double hiddenY = (zoom - 1) * height / (2 * zoom);
    double px = p.x, py = p.y;
    // At zoom 2 a 640 wide camera hides 160 on each side, so a minimum of 0 allows a scroll of
    // -160. The maximum is applied last and wins when the bounds are narrower than the view.
    if (minScrollX) px = std::max(px, *minScrollX - hiddenX);
    if (maxScrollX) px = std::min(px, *maxScrollX + hiddenX - width);
    if (minScrollY) py = std::max(py, *minScrollY - hiddenY);
    if (maxScrollY) py = std::min(py, *maxScrollY + hiddenY - height);
    p.set(px, py);
    return scrollPos;
}

void OrbCamera::updateScroll() { bindScrollPos(scroll.get()); }

void OrbCamera::updateFollow() {
    OrbObject& followed = rt::deref(target);
    const double W = width, H = height;
    if (!deadzone) {
        followed.getMidpoint(_point);
        _point->set(_point->x + targetOffset->x, _point->y + targetOffset->y);
        targetOffset->putWeak();
        _scrollTarget->set(_point->x - W * 0.5, _point->y - H * 0.5);
    } else {
        const double tx = followed.x + targetOffset->x;
        const double ty = followed.y + targetOffset->y;
        const double tw = followed.get_width(), th = followed.get_height();
        if (style == OrbCameraFollowStyle::SCREEN_BY_SCREEN) {
            double sx = _scrollTarget->x, sy = _scrollTarget->y;
            // The target has to be wholly out of view on a side before the scroll moves, and one
            // call moves it by one view at most on each axis.
            if (tx >= scroll->x + W - viewMarginX) sx += get_viewWidth();
            else if (tx + tw < scroll->x + viewMarginX) sx -= get_viewWidth();
            if (ty >= scroll->y + H - viewMarginY) sy += get_viewHeight();
            else if (ty + th < scroll->y + viewMarginY) sy -= get_viewHeight();
            _scrollTarget->set(sx, sy);
            bindScrollPos(_scrollTarget.get());
        } else {
            // The right and bottom sides are applied last, so they win for a target larger than
            // the dead zone.
            double sx = _scrollTarget->x, sy = _scrollTarget->y;
            // A target 16 wide at x 400, with a dead zone 32 wide at x 304, keeps sx between 80
            // and 96. A value already in that range stays, which is the slack the dead zone gives.
            sx = std::min(sx, tx - deadzone->x);
            sx = std::max(sx, tx + tw - deadzone->x - deadzone->width);
            sy = std::min(sy, ty - deadzone->y);
            sy = std::max(sy, ty + th - deadzone->y - deadzone->height);
            _scrollTarget->set(sx, sy);
        }
        if (dynamic_cast<OrbSprite*>(&followed)) {
            // The first call only records the position, so the lead starts from a movement of 0.
            if (!_lastTargetPosition) _lastTargetPosition = OrbBasePoint::get(followed.x, followed.y);
            _scrollTarget->set(_scrollTarget->x + (followed.x - _lastTargetPosition->x) * followLead->x,
                               _scrollTarget->y + (followed.y - _lastTargetPosition->y) * followLead->y);
            _lastTargetPosition->set(followed.x, followed.y);
        }
    }
    if (followLerp >= fullLerp()) {
        scroll->set(_scrollTarget->x, _scrollTarget->y);
    } else {
        const double f = followLerp * fullLerp();
        scroll->set(scroll->x + (_scrollTarget->x - scroll->x) * f, scroll->y + (_scrollTarget->y - scroll->y) * f);
    }
}
