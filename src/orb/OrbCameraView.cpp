/*
 * Tests points and rectangles against the camera's view and maps coordinates for drawing. The
 * point, vector and rectangle transforms change their argument in place, and only when blitting;
 * transformObject applies scale and scroll whatever the renderer.
 */
#include "orb/OrbCamera.h"

#include "orb/OrbCameraScale.h"
#include "orb/OrbG.h"
#include "platform/display/DisplayObject.h"

rt::Ref<OrbRect> OrbCamera::getViewMarginRect(rt::Ref<OrbRect> rect) const {
    if (!rect) rect = OrbRect::get();
    rect->set(get_viewMarginLeft(), get_viewMarginTop(), get_viewWidth(), get_viewHeight());
    return rect;
}

bool OrbCamera::containsPoint(const rt::Ref<OrbBasePoint>& point, double width, double height) const {
    OrbBasePoint& p = rt::deref(point);
    const bool contained = overlapsView(p.x, p.y, width, height);
    // Comes after the last read of the point, as a weak point is given up here.
    p.putWeak();
    return contained;
}

bool OrbCamera::containsRect(const rt::Ref<OrbRect>& rect) const {
    OrbRect& r = rt::deref(rect);
    const bool contained = overlapsView(r.x, r.y, r.width, r.height);
    r.putWeak();
    return contained;
}

OrbBasePoint* OrbCamera::transformPoint(OrbBasePoint* point) const {
    OrbBasePoint& p = rt::deref(point);
    if (OrbG::renderBlit) {
        // The margin comes off before the zoom: x 100 with margin 20 and zoom 2 becomes 160, not
        // 180.
        p.set_x(p.x - viewMarginX);
        p.set_y(p.y - viewMarginY);
        if (_useBlitMatrix) {
            p.set_x(p.x * zoom);
            p.set_y(p.y * zoom);
        }
    }
    return point;
}

OrbBasePoint* OrbCamera::transformVector(OrbBasePoint* vector) const {
    OrbBasePoint& v = rt::deref(vector);
    // A vector has no position, so no margin is taken off.
    if (OrbG::renderBlit && _useBlitMatrix) {
        v.set_x(v.x * zoom);
        v.set_y(v.y * zoom);
    }
    return vector;
}

OrbRect* OrbCamera::transformRect(OrbRect* rect) const {
    OrbRect& r = rt::deref(rect);
    if (OrbG::renderBlit) {
        r.x -= viewMarginX;
        r.y -= viewMarginY;
        if (_useBlitMatrix) {
            r.x *= zoom;
            r.y *= zoom;
            r.width *= zoom;
            r.height *= zoom;
        }
    }
    return rect;
}

platform::DisplayObject* OrbCamera::transformObject(platform::DisplayObject* object) const {
    platform::DisplayObject& o = rt::deref(object);
    o.scaleX *= totalScaleX;
    o.scaleY *= totalScaleY;
    o.x -= scroll->x * totalScaleX;
    o.y -= scroll->y * totalScaleY;
    // Keeps the zoom centred: at stage scale 1, a 640 wide camera with scaleX 2 and initialZoom 1
    // shifts the object left by 320.
    o.x -= 0.5 * width * (scaleX - initialZoom) * stageScaleX();
    o.y -= 0.5 * height * (scaleY - initialZoom) * stageScaleY();
    return object;
}
