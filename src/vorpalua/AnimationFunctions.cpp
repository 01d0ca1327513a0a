/*
 * Registers callbacks that find an object by the name a script gives and then act on it, mostly
 * through reflection, so that methods are looked up by name at run time. How the name is resolved
 * differs: some callbacks use `ObjectLookup::direct`, the resizing ones share `taggedSprite`, and
 * the camera, blend and centring ones use `tagFirst` with a required kind. Failure differs too:
 * some log a red line, others only answer false or nil.
 */
#include "vorpalua/AnimationFunctions.h"

#include <array>

#include "backend/TextUtil.h"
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

// The fixed-size array lives in the caller for the whole call, so the span over it stays valid.
template <std::size_t N>
rt::Value call(const rt::Value& target, const char* method, const std::array<rt::Value, N>& args) {
    return rt::callMethod(target, method, std::span<const rt::Value>(args));
}

void missing(const std::string& text) { GroobaLua::luaTrace(text, false, false, GroobaLua::kRed); }

// The sprite of a tag whatever the tag holds (a value of another kind fails), else by path.
rt::Value taggedSprite(const std::string& name, const char* function) {
    const rt::Value tagged = ObjectLookup::tag(name);
    if (!tagged.isNull()) {
        // An occupied tag hides the path: when it holds something other than a sprite, this raises
        // an error and the path is not tried.
        if (!tagged.as<OrbSprite>()) rt::throwNullReference();
        return tagged;
    }
    const rt::Value found = ObjectLookup::path(name);
    // The null returned after the log line tells the caller to do nothing more; `function` only
    // names the Lua function in that message.
    if (!found.as<OrbSprite>()) {
        missing(std::string(function) + ": Couldnt find object: " + name);
        return rt::Value();
    }
    return found;
}

// The resizing callbacks pass their fourth argument here, true by default; with false a script can
// resize several times and call `updateHitbox` itself at the end.
void afterResize(const rt::Value& sprite, bool hitbox) {
    if (hitbox) rt::callMethod(sprite, "updateHitbox", {});
}

}  // namespace

void AnimationFunctions::implement(GroobaLua& script) {
    script.addCallback("addAnimationByPrefix", [](const LuaArgs& a) {
        const rt::Value sprite = ObjectLookup::direct(a.text(0, "null"));
        // A missing sprite, or one without an animation controller, answers false without a log
        // line.
        if (!sprite.as<OrbSprite>() || rt::getProperty(sprite, "animation").isNull()) return rt::Value(false);
        const std::string name = a.text(1, "null");
        call(rt::getProperty(sprite, "animation"), "addByPrefix",
             std::array{rt::Value(name), rt::Value(a.text(2, "null")), rt::Value(a.number(3, 24)), rt::Value(a.boolean(4, true))});
        // Comes after `addByPrefix` so that the name handed over is already registered.
        LuaUtils::playIfIdle(sprite, name);
        return rt::Value(true);
    });
    script.addCallback("addAnimation", [](const LuaArgs& a) {
        // A null prefix marks the form that takes frames alone. `addAnimationByIndices` passes a
        // prefix as its third argument, which moves the later ones along by one, and it does not
        // loop by default, while this one does.
        return rt::Value(LuaUtils::addAnimByIndices(a.text(0, "null"), a.text(1, "null"), rt::Value(), a.any(2),
                                                    a.number(3, 24), a.boolean(4, true)));
    });
    script.addCallback("addAnimationByIndices", [](const LuaArgs& a) {
        return rt::Value(LuaUtils::addAnimByIndices(a.text(0, "null"), a.text(1, "null"), rt::Value(a.text(2, "null")),
                                                    a.any(3), a.number(4, 24), a.boolean(5, false)));
    });
    script.addCallback("playAnim", [](const LuaArgs& a) {
        const rt::Value target = ObjectLookup::direct(a.text(0, "null"));
        const std::array args{rt::Value(a.text(1, "null")), rt::Value(a.boolean(2)), rt::Value(a.boolean(3)),
                              rt::Value(a.integer(4))};
        // The order matters: an object's own `playAnim` wins, then an `anim` member, and the plain
        // animation controller comes last. All three take the same arguments, so one array serves
        // them.
        if (rt::hasField(target, "playAnim")) call(target, "playAnim", args);
        else if (const rt::Value atlas = rt::getProperty(target, "anim"); !atlas.isNull()) call(atlas, "play", args);
        else call(rt::getProperty(target, "animation"), "play", args);
        return rt::Value(true);
    });
    script.addCallback("addOffset", [](const LuaArgs& a) {
        const rt::Value target = ObjectLookup::direct(a.text(0, "null"));
        if (target.isNull() || !rt::hasField(target, "addOffset")) return rt::Value(false);
        call(target, "addOffset", std::array{rt::Value(a.text(1, "null")), rt::Value(a.number(2)), rt::Value(a.number(3))});
        return rt::Value(true);
    });
    script.addCallback("setScrollFactor", [](const LuaArgs& a) {
        const std::string name = a.text(0, "null");
        const std::array factor{rt::Value(a.number(1)), rt::Value(a.number(2))};
        // A tag comes before a field of the target instance. The tagged value is used whatever its
        // kind, but the field must be an `OrbObject`; when neither is found, nothing happens and
        // nothing is logged.
        if (const rt::Value tagged = ObjectLookup::tag(name); !tagged.isNull()) {
            call(rt::getProperty(tagged, "scrollFactor"), "set", factor);
        } else if (const rt::Value field = rt::getProperty(LuaUtils::getTargetInstance(), name); field.as<OrbObject>()) {
            call(rt::getProperty(field, "scrollFactor"), "set", factor);
        }
        return rt::Value();
    });
    script.addCallback("setGraphicSize", [](const LuaArgs& a) {
        if (const rt::Value sprite = taggedSprite(a.text(0, "null"), "setGraphicSize"); !sprite.isNull()) {
            call(sprite, "setGraphicSize", std::array{rt::Value(a.number(1)), rt::Value(a.number(2))});
            afterResize(sprite, a.boolean(3, true));
        }
        return rt::Value();
    });
    script.addCallback("scaleObject", [](const LuaArgs& a) {
        if (const rt::Value sprite = taggedSprite(a.text(0, "null"), "scaleObject"); !sprite.isNull()) {
            // Writes the scale point directly, so the hitbox needs its own refresh: with 2 and 2
            // the scale becomes (2, 2), and `updateHitbox` follows unless the fourth argument is
            // false.
            call(rt::getProperty(sprite, "scale"), "set", std::array{rt::Value(a.number(1)), rt::Value(a.number(2))});
            afterResize(sprite, a.boolean(3, true));
        }
        return rt::Value();
    });
    script.addCallback("updateHitbox", [](const LuaArgs& a) {
        if (const rt::Value sprite = taggedSprite(a.text(0, "null"), "updateHitbox"); !sprite.isNull())
            afterResize(sprite, true);
        return rt::Value();
    });
    script.addCallback("setObjectCamera", [](const LuaArgs& a) {
        const std::string name = a.text(0, "null");
        const rt::Value target = ObjectLookup::tagFirst(name, ObjectLookup::is<OrbBasic>);
        if (!target.as<OrbBasic>()) {
            missing("setObjectCamera: Object " + name + " doesn't exist!");
            return rt::Value(false);
        }
        const rt::Ref<OrbCamera> camera = LuaUtils::cameraFromString(a.text(1, "game"));
        // Replaces the whole camera list with a single entry, so cameras assigned earlier are
        // dropped; without a second argument the name "game" is looked up.
        rt::setProperty(target, "cameras", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camera)})));
        return rt::Value(true);
    });
    script.addCallback("setBlendMode", [](const LuaArgs& a) {
        const std::string name = a.text(0, "null");
        // The cast turns both a failed lookup and an object of another kind into null, so one test
        // covers them.
        OrbSprite* sprite = ObjectLookup::tagFirst(name, ObjectLookup::is<OrbSprite>).as<OrbSprite>();
        if (!sprite) {
            missing("setBlendMode: Object " + name + " doesn't exist!");
            return rt::Value(false);
        }
        sprite->set_blend(LuaUtils::blendModeFromString(a.text(1, "")));
        return rt::Value(true);
    });
    script.addCallback("screenCenter", [](const LuaArgs& a) {
        const std::string name = a.text(0, "null");
        OrbObject* object = ObjectLookup::tagFirst(name, ObjectLookup::is<OrbObject>).as<OrbObject>();
        if (!object) {
            missing("screenCenter: Object " + name + " doesn't exist!");
            return rt::Value();
        }
        // After trimming and lowercasing, " X " counts as "x". Only exactly "x" or "y" limits the
        // move to one axis; other text centres on both.
        const std::string axes = TextUtil::toLower(TextUtil::trim(a.text(1, "xy")));
        // An object 200 wide on a 1280 wide screen lands at (1280 - 200) / 2 = 540. The fields are
        // assigned directly, so `set_x` and `set_y` are not called.
        if (axes != "y") object->x = (OrbG::width - object->get_width()) / 2;
        if (axes != "x") object->y = (OrbG::height - object->get_height()) / 2;
        return rt::Value();
    });
}
