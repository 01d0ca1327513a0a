/*
 * Converts a pointer's global screen position into positions for a camera and tests it against
 * objects and groups. `setGlobalScreenPositionUnsafe` stores the primary position and calls
 * `updatePositions`, which refreshes the truncated main-camera values. The other queries compute
 * from the global position when called and keep fractions. The static `_cachedPoint` is scratch
 * space that the next world position or overlap test overwrites, so its contents must be used at
 * once.
 */
#include "orb/input/OrbPointer.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbGroup.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/util/LabelValuePair.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

rt::Ref<OrbBasePoint> OrbPointer::_cachedPoint = rt::make<OrbBasePoint>(0, 0);

namespace {
// With neither a camera passed nor `OrbG::camera` set, this raises the null-reference error.
const OrbCamera& cameraOr(const rt::Ref<OrbCamera>& camera) { return rt::deref(camera ? camera : OrbG::camera); }
rt::Ref<OrbBasePoint> pointOr(rt::Ref<OrbBasePoint> point) { return point ? point : OrbBasePoint::get(); }
}  // namespace

void OrbPointer::screenPosition(const OrbCamera& camera, OrbBasePoint& into) const {
    // Zooming keeps the middle of the view in place. For zoom 2, initial zoom 1, width 320 and
    // camera x 0, a global x of 160 stays (160 + 160) / 2 = 160, while 100 becomes (160 + 100) / 2
    // = 130.
    const double zoomed = camera.zoom - camera.initialZoom;
    into.set_x((zoomed * (camera.width * 0.5) + (_globalScreenX - camera.x)) / camera.zoom);
    into.set_y((zoomed * (camera.height * 0.5) + (_globalScreenY - camera.y)) / camera.zoom);
}

void OrbPointer::worldPosition(const OrbCamera& camera, OrbBasePoint& into) const {
    OrbBasePoint& cached = *_cachedPoint;
    screenPosition(camera, cached);
    const OrbBasePoint& scroll = rt::deref(camera.scroll);
    // `into` may be the scratch point itself, as in `updatePositions`: each coordinate is read
    // before it is overwritten.
    into.set_x(cached.x + scroll.x);
    into.set_y(cached.y + scroll.y);
}

// Gives the stored, truncated main-camera position, so it is only as fresh as the last
// `updatePositions`.
rt::Ref<OrbBasePoint> OrbPointer::getPosition(rt::Ref<OrbBasePoint> point) const {
    point = pointOr(std::move(point));
    point->set_x(x);
    point->set_y(y);
    return point;
}

rt::Ref<OrbBasePoint> OrbPointer::getScreenPosition(rt::Ref<OrbCamera> camera, rt::Ref<OrbBasePoint> point) const {
    const OrbCamera& c = cameraOr(camera);
    point = pointOr(std::move(point));
    screenPosition(c, *point);
    return point;
}

rt::Ref<OrbBasePoint> OrbPointer::getWorldPosition(rt::Ref<OrbCamera> camera, rt::Ref<OrbBasePoint> point) const {
    const OrbCamera& c = cameraOr(camera);
    point = pointOr(std::move(point));
    worldPosition(c, *point);
    return point;
}

rt::Ref<OrbBasePoint> OrbPointer::getPositionInCameraView(rt::Ref<OrbCamera> camera,
                                                          rt::Ref<OrbBasePoint> point) const {
    const OrbCamera& c = cameraOr(camera);
    point = pointOr(std::move(point));
    // Unlike `screenPosition`, this does not centre the zoom; it adds the camera's view margin
    // instead.
    point->set_x((_globalScreenX - c.x) / c.zoom + c.viewMarginX);
    point->set_y((_globalScreenY - c.y) / c.zoom + c.viewMarginY);
    return point;
}

bool OrbPointer::overlaps(OrbBasic* objectOrGroup, rt::Ref<OrbCamera> camera) const {
    if (const OrbGroup* group = OrbGroup::resolveGroup(objectOrGroup)) {
        bool any = false;
        // The length is read at each step, so members added or removed by a test are taken into
        // account. An empty group gives false.
        const rt::Ref<rt::Array> members = group->members;
        for (int32_t i = 0; i < members->length(); ++i)
            if (auto* member = members->items[static_cast<size_t>(i)].as<OrbBasic>(); member && member->exists)
                any = overlaps(member, camera) || any;  // every member is tested, also after a hit
        return any;
    }
    auto* object = dynamic_cast<OrbObject*>(objectOrGroup);
    if (!object) rt::throwNullReference();
    // The position is computed before the camera is moved into the call. A null camera is passed
    // on as null, while the position already uses `OrbG::camera`.
    worldPosition(cameraOr(camera), *_cachedPoint);
    return object->overlapsPoint(_cachedPoint, true, std::move(camera));
}

void OrbPointer::setGlobalScreenPositionUnsafe(double x, double y) {
    const OrbBasePoint& scale = rt::deref(rt::deref(OrbG::scaleMode).scale);
    // With a scale of 2, a window x of 645 gives 322.5 and is stored as 322. Both coordinates must
    // be stored before the refresh, which derives everything from them.
    _globalScreenX = rt::toInt32(x / scale.x);
    _globalScreenY = rt::toInt32(y / scale.y);
    updatePositions();
}

void OrbPointer::updatePositions() {
    const OrbCamera& camera = rt::deref(OrbG::camera);
    OrbBasePoint& cached = *_cachedPoint;
    screenPosition(camera, cached);
    // The screen values must be copied out here, because the world position below is written into
    // the same scratch point.
    screenX = rt::toInt32(cached.x);
    screenY = rt::toInt32(cached.y);
    worldPosition(camera, cached);
    x = rt::toInt32(cached.x);
    y = rt::toInt32(cached.y);
}

std::string OrbPointer::toString() const {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}

RT_REFLECT(OrbPointer, "orb.input.OrbPointer", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbPointer>(); });
    r.field("x", &OrbPointer::x);
    r.field("y", &OrbPointer::y);
    r.field("screenX", &OrbPointer::screenX);
    r.field("screenY", &OrbPointer::screenY);
    r.field("_globalScreenX", &OrbPointer::_globalScreenX);
    r.field("_globalScreenY", &OrbPointer::_globalScreenY);
    r.staticField("_cachedPoint", &OrbPointer::_cachedPoint);
    r.method("overlaps", &OrbPointer::overlaps, {rt::Value()});
    r.method("getPosition", &OrbPointer::getPosition, {rt::Value()});
    r.method("getWorldPosition", &OrbPointer::getWorldPosition, {rt::Value(), rt::Value()});
    r.method("getScreenPosition", &OrbPointer::getScreenPosition, {rt::Value(), rt::Value()});
    r.method("getPositionInCameraView", &OrbPointer::getPositionInCameraView, {rt::Value(), rt::Value()});
    r.method("setGlobalScreenPositionUnsafe", &OrbPointer::setGlobalScreenPositionUnsafe);
    r.method("updatePositions", &OrbPointer::updatePositions);
    r.method("toString", &OrbPointer::toString);
}
