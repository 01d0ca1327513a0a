/*
 * Registers script functions that find a display object by name and then read or change it. The
 * order functions resolve the object first and its container second; either step gives null after
 * a debug-mode message, which the caller turns into -1 or into doing nothing. The overlap, pixel,
 * midpoint and screen position functions answer a fixed default, with no message of their own,
 * when the lookup fails. No object is remembered between calls: names are resolved anew each time.
 */
#include "vorpalua/DrawOrderFunctions.h"

#include <algorithm>
#include <array>

#include "orb/OrbBasic.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"
#include "runtime/Error.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/ObjectLookup.h"

namespace {

// With both flags false the text shows only while the last called script has luaDebugMode on.
void missing(const std::string& text) { GroobaLua::luaTrace(text, false, false, GroobaLua::kRed); }

// The container of the order functions: a property of the target instance when named, else the
// open script sub-state or the target instance. Null after the group message.
rt::Value container(const char* function, const LuaArgs& a, size_t groupArg) {
    // The fallback applies only without a group argument; a group name that finds nothing gives
    // null instead of the default container.
    if (!a.has(groupArg)) {
        const rt::Value custom = LuaUtils::staticOf("vorpalua.CustomSubstate", "instance");
        return custom.isNull() ? LuaUtils::getTargetInstance() : custom;
    }
    const std::string group = a.text(groupArg, "null");
    const rt::Value found = rt::getProperty(LuaUtils::getTargetInstance(), group);
    if (found.isNull()) missing(std::string(function) + ": Group " + group + " doesn't exist!");
    return found;
}

// An array is its own list; otherwise the holder's members property is read. The result refers to
// that list and is not a copy, so the holder must stay alive while it is used.
const rt::Array& listOf(const rt::Value& holder) {
    if (const rt::Array* list = holder.asArray()) return *list;
    return rt::deref(rt::getProperty(holder, "members").asArray());
}

int32_t indexIn(const rt::Array& list, const rt::Value& item) {
    // The first equal entry counts: in [a, b, c] the item c gives 2, and an absent item gives -1.
    const auto at = std::find(list.items.begin(), list.items.end(), item);
    return at == list.items.end() ? -1 : static_cast<int32_t>(at - list.items.begin());
}

rt::Value objectOf(const LuaArgs& a, const char* function) {
    const std::string name = a.text(0, "null");
    const rt::Value object = ObjectLookup::direct(name);
    // The cast fails for a null value as well as for a value of another type, so both get the same
    // message.
    if (!object.as<OrbBasic>()) {
        missing(std::string(function) + ": Object " + name + " doesn't exist!");
        return rt::Value();
    }
    return object;
}

// Reads a number from the object at the path in the first argument; a path that leads to no T
// gives 0.
template <class T, class F>
rt::Value onPath(const LuaArgs& a, F&& read) {
    T* found = ObjectLookup::path(a.text(0, "null")).as<T>();
    return rt::Value(found ? read(*found) : 0.0);
}

}  // namespace

void DrawOrderFunctions::implement(GroobaLua& script) {
    script.addCallback("getObjectOrder", [](const LuaArgs& a) {
        const rt::Value object = objectOf(a, "getObjectOrder");
        if (object.isNull()) return rt::Value(-1);
        const rt::Value holder = container("getObjectOrder", a, 1);
        return rt::Value(holder.isNull() ? -1 : indexIn(listOf(holder), object));
    });
    script.addCallback("setObjectOrder", [](const LuaArgs& a) {
        const rt::Value object = objectOf(a, "setObjectOrder");
        if (object.isNull()) return rt::Value();
        const rt::Value holder = container("setObjectOrder", a, 2);
        if (holder.isNull()) return rt::Value();
        if (rt::Array* list = holder.asArray()) {
            // Removed before the position is clamped, so the index counts in the shortened list:
            // moving a to 5 in [a, b, c] leaves [b, c], clamps 5 to 2 and gives [b, c, a]. A
            // negative position becomes 0.
            list->items.eraseAll(object);
            const auto at = std::clamp<int32_t>(a.integer(1), 0, list->length());
            list->items.insert(list->items.begin() + at, object);
        } else {
            // The same order, remove and then insert, through the group's own methods; here the
            // position is handed over unclamped.
            rt::callMethod(holder, "remove", std::array{object, rt::Value(true)});
            rt::callMethod(holder, "insert", std::array{rt::Value(a.integer(1)), object});
        }
        return rt::Value();
    });
    script.addCallback("objectsOverlap", [](const LuaArgs& a) {
        const rt::Value first = ObjectLookup::tagOrField(a.text(0, "null"), ObjectLookup::is<OrbBasic>);
        const rt::Value second = ObjectLookup::tagOrField(a.text(1, "null"), ObjectLookup::is<OrbBasic>);
        if (first.isNull() || second.isNull()) return rt::Value(false);
        return rt::Value(OrbG::overlap(&rt::deref(first.as<OrbBasic>()), &rt::deref(second.as<OrbBasic>())));
    });
    script.addCallback("getPixelColor", [](const LuaArgs& a) {
        const rt::Value sprite = ObjectLookup::path(a.text(0, "null"));
        // As a signed 32-bit integer this value reaches the script as -16777216.
        if (!sprite.as<OrbSprite>()) return rt::Value(static_cast<int32_t>(0xFF000000));
        const rt::Value pixels = rt::getProperty(sprite, "pixels");
        if (pixels.isNull()) rt::throwNullReference();
        return rt::callMethod(pixels, "getPixel32", std::array{rt::Value(a.integer(1)), rt::Value(a.integer(2))});
    });
    script.addCallback("getMidpointX", [](const LuaArgs& a) {
        return onPath<OrbObject>(a, [](OrbObject& o) { return o.x + o.get_width() / 2; });
    });
    script.addCallback("getMidpointY", [](const LuaArgs& a) {
        return onPath<OrbObject>(a, [](OrbObject& o) { return o.y + o.get_height() / 2; });
    });
    script.addCallback("getGraphicMidpointX", [](const LuaArgs& a) {
        // Based on the frame size, where getMidpointX uses the object's width. Dividing by 2.0
        // keeps the half: x 10 with a frame 51 wide gives 35.5.
        return onPath<OrbSprite>(a, [](OrbSprite& s) { return s.x + s.frameWidth / 2.0; });
    });
    script.addCallback("getGraphicMidpointY", [](const LuaArgs& a) {
        return onPath<OrbSprite>(a, [](OrbSprite& s) { return s.y + s.frameHeight / 2.0; });
    });
    // The lambda copies the pointer axis, which stays valid for later calls because it points to a
    // string literal.
    for (const char* axis : {"x", "y"}) {
        const std::string name = std::string("getScreenPosition") + (axis[0] == 'x' ? "X" : "Y");
        script.addCallback(name, [axis](const LuaArgs& a) {
            const rt::Value object = ObjectLookup::path(a.text(0, "null"));
            if (!object.as<OrbObject>()) return rt::Value(0.0);
            const rt::Value camera(LuaUtils::cameraFromString(a.text(1, "game")));
            return rt::getProperty(rt::callMethod(object, "getScreenPosition", std::array{rt::Value(), camera}), axis);
        });
    }
}
