/*
 * Gives game objects their default behaviour: a numbered identity, four flags written through
 * virtual setters, and a choice between an own camera list and the shared default one. kill,
 * revive and destroy go through those setters, so a subclass that overrides one sees the change.
 * The own list stays null until a camera or a list is assigned, and destroy drops it again.
 */
#include "orb/OrbBasic.h"

#include "orb/OrbCamera.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/ScriptChanges.h"

int32_t OrbBasic::idEnumerator = 0;

OrbBasic::OrbBasic() : ID(idEnumerator) {
    // Wraps instead of overflowing: after 2147483647 comes -2147483648, so ids are not always
    // positive.
    idEnumerator = rt::wrapAdd(idEnumerator, 1);
    noticeChanges();
}

void OrbBasic::destroy() {
    set_exists(false);
    _cameras = nullptr;
}

// Unlike destroy, this clears `alive` as well and keeps the camera list, so revive has only the
// two flags to restore.
void OrbBasic::kill() {
    set_alive(false);
    set_exists(false);
}

void OrbBasic::revive() {
    // Revived by the game's code in a script's call (a group's members revived), the members are
    // rewritten natively: the record of what scripts change sees them first.
    rt::ScriptChanges::membersWriting(*this);
    set_alive(true);
    set_exists(true);
}

void OrbBasic::update(double) {}

void OrbBasic::draw() {}

bool OrbBasic::set_visible(bool value) { return visible = value; }
bool OrbBasic::set_active(bool value) { return active = value; }
bool OrbBasic::set_exists(bool value) { return exists = value; }
bool OrbBasic::set_alive(bool value) { return alive = value; }

// An empty own list counts as none here, while get_cameras returns it as it is. With no default
// list either, the call throws.
rt::Ref<OrbCamera> OrbBasic::get_camera() {
    const rt::Array* list = _cameras && _cameras->length() > 0 ? _cameras.get() : OrbCamera::_defaultCameras.get();
    if (!list) rt::throwNullReference();
    return rt::Ref<OrbCamera>(list->get(0).as<OrbCamera>());
}

// Replaces only the first entry of an own list: [A, B] given C becomes [C, B]. The array is
// changed in place, so whoever else holds it sees the new camera.
rt::Ref<OrbCamera> OrbBasic::set_camera(rt::Ref<OrbCamera> camera) {
    // A list shared with the default cameras (an object given `get_cameras` of another) is not
    // written into: that would make the camera every object's default.
    if (!_cameras || _cameras == OrbCamera::_defaultCameras)
        _cameras = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camera)});
    else _cameras->set(0, rt::Value(camera));
    return camera;
}

rt::Ref<rt::Array> OrbBasic::get_cameras() { return _cameras ? _cameras : OrbCamera::_defaultCameras; }

rt::Ref<rt::Array> OrbBasic::set_cameras(rt::Ref<rt::Array> cameras) { return _cameras = std::move(cameras); }

std::string OrbBasic::toString() const {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("active", active), LabelValuePair::weak("visible", visible),
                                          LabelValuePair::weak("alive", alive), LabelValuePair::weak("exists", exists)});
}

// Script writes to the four flags go through the setters; ID and orbType are plain fields.
RT_REFLECT(OrbBasic, "orb.OrbBasic", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbBasic>(); });
    r.field("ID", &OrbBasic::ID);
    r.property("active", &OrbBasic::active, nullptr, &OrbBasic::set_active);
    r.property("visible", &OrbBasic::visible, nullptr, &OrbBasic::set_visible);
    r.property("alive", &OrbBasic::alive, nullptr, &OrbBasic::set_alive);
    r.property("exists", &OrbBasic::exists, nullptr, &OrbBasic::set_exists);
    r.field("orbType", &OrbBasic::orbType);
    r.field("_cameras", &OrbBasic::_cameras);
    r.property("camera", &OrbBasic::get_camera, &OrbBasic::set_camera);
    r.property("cameras", &OrbBasic::get_cameras, &OrbBasic::set_cameras);
    r.method("destroy", &OrbBasic::destroy);
    r.method("kill", &OrbBasic::kill);
    r.method("revive", &OrbBasic::revive);
    r.method("update", &OrbBasic::update);
    r.method("draw", &OrbBasic::draw);
    r.method("toString", &OrbBasic::toString);
    r.staticField("idEnumerator", &OrbBasic::idEnumerator);
}
