/*
 * Registers the callbacks through which a script steers the play state's camera and reads the
 * mouse. Arguments are taken by position from LuaArgs, with a fallback text where one is given
 * beside the index. Scroll callbacks act straight on the default camera, while target and follow
 * point callbacks reach the play state by name through reflection. A missing play state, camera,
 * or mouse raises a null reference error instead of being ignored.
 */
#include "vorpalua/CameraFunctions.h"

#include <array>

#include "backend/CoolUtil.h"
#include "backend/TextUtil.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/mouse/OrbMouseButton.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/Error.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"

namespace {

// Throws before a null pointer can be wrapped, so follow and cameraSetTarget always have an object
// to call on.
rt::Value game() {
    if (!PlayState::instance) rt::throwNullReference();
    return rt::Value(static_cast<const rt::Object*>(PlayState::instance));
}

// Looked up afresh on each call and returned by reference, so an assignment moves whatever camera
// is the default at that moment.
OrbBasePoint& scroll() { return rt::deref(rt::deref(OrbG::camera).scroll); }

rt::Value follow() { return rt::getProperty(game(), "camFollow"); }

OrbCamera& named(const LuaArgs& a) { return rt::deref(LuaUtils::cameraFromString(a.text(0, "null"))); }

// Case and outer spaces don't matter: " Right " picks the right button. Any text other than
// "middle" or "right" falls back to the left one, misspellings included.
const OrbMouseButton& button(const LuaArgs& a) {
    const OrbMouse& mouse = rt::deref(OrbG::mouse);
    const std::string name = TextUtil::toLower(TextUtil::trim(a.text(0, "left")));
    return rt::deref(name == "middle" ? mouse._middleButton : name == "right" ? mouse._rightButton : mouse._leftButton);
}

rt::Value mouseAxis(const LuaArgs& a, bool x) {
    const rt::Ref<OrbBasePoint> at = rt::deref(OrbG::mouse).getScreenPosition(LuaUtils::cameraFromString(a.text(0, "game")));
    return rt::Value(x ? at->x : at->y);
}

}  // namespace

void CameraFunctions::implement(GroobaLua& script) {
    script.addCallback("cameraSetTarget", [](const LuaArgs& a) {
        const std::string target = TextUtil::toLower(TextUtil::trim(a.text(0, "")));
        // The empty default and any unlisted name end in moveCamera with false; "Dad " becomes
        // "dad" and passes true.
        if (target == "gf" || target == "girlfriend") rt::callMethod(game(), "moveCameraToGirlfriend", {});
        else rt::callMethod(game(), "moveCamera", std::array{rt::Value(target == "dad" || target == "opponent")});
        return rt::Value();
    });
    script.addCallback("setCameraScroll", [](const LuaArgs& a) {
        // Scripts speak of the point at the middle of the view, but scroll holds its corner. At a
        // width of 1280, an x of 1000 is stored as 360, and getCameraScrollX adds the 640 back.
        scroll().x = a.number(0) - OrbG::width * 0.5;
        scroll().y = a.number(1) - OrbG::height * 0.5;
        return rt::Value();
    });
    script.addCallback("setCameraFollowPoint", [](const LuaArgs& a) {
        rt::callMethod(follow(), "setPosition", std::array{rt::Value(a.number(0)), rt::Value(a.number(1))});
        return rt::Value();
    });
    script.addCallback("addCameraScroll", [](const LuaArgs& a) {
        // A relative move needs no half-size correction, since it would cancel out.
        scroll().x += a.number(0);
        scroll().y += a.number(1);
        return rt::Value();
    });
    script.addCallback("addCameraFollowPoint", [](const LuaArgs& a) {
        const rt::Value point = follow();
        rt::setProperty(point, "x", rt::getProperty(point, "x").toFloat() + a.number(0));
        rt::setProperty(point, "y", rt::getProperty(point, "y").toFloat() + a.number(1));
        return rt::Value();
    });
    script.addCallback("getCameraScrollX", [](const LuaArgs&) { return rt::Value(scroll().x + OrbG::width * 0.5); });
    script.addCallback("getCameraScrollY", [](const LuaArgs&) { return rt::Value(scroll().y + OrbG::height * 0.5); });
    script.addCallback("getCameraFollowX", [](const LuaArgs&) { return rt::getProperty(follow(), "x"); });
    script.addCallback("getCameraFollowY", [](const LuaArgs&) { return rt::getProperty(follow(), "y"); });
    script.addCallback("cameraShake", [](const LuaArgs& a) {
        named(a).shake(a.number(1), a.number(2));
        return rt::Value();
    });
    script.addCallback("cameraFlash", [](const LuaArgs& a) {
        named(a).flash(static_cast<uint32_t>(CoolUtil::colorFromString(a.text(1, "null"))), a.number(2), {}, a.boolean(3));
        return rt::Value();
    });
    script.addCallback("cameraFade", [](const LuaArgs& a) {
        // The script's fifth argument is handed over ahead of its fourth, which goes last; keep
        // this crossing when touching either.
        named(a).fade(static_cast<uint32_t>(CoolUtil::colorFromString(a.text(1, "null"))), a.number(2), a.boolean(4), {},
                      a.boolean(3));
        return rt::Value();
    });
    script.addCallback("mouseClicked", [](const LuaArgs& a) { return rt::Value(button(a).get_justPressed()); });
    script.addCallback("mousePressed", [](const LuaArgs& a) { return rt::Value(button(a).get_pressed()); });
    script.addCallback("mouseReleased", [](const LuaArgs& a) { return rt::Value(button(a).get_justReleased()); });
    script.addCallback("getMouseX", [](const LuaArgs& a) { return mouseAxis(a, true); });
    script.addCallback("getMouseY", [](const LuaArgs& a) { return mouseAxis(a, false); });
}
