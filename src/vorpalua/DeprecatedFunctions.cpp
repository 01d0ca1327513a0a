/*
 * Registers old callback names that do their work through reflection and shared helpers. Most
 * lambdas warn first, then look the tag up in the script variables map and act on the object
 * found. A missing tag is answered differently from one callback to the next: some return an empty
 * value, some return false, and two also trace a message. Scripts may depend on these differences,
 * so keep them when merging code.
 */
#include "vorpalua/DeprecatedFunctions.h"

#include <array>

#include "backend/CoolUtil.h"
#include "backend/MusicBeatState.h"
#include "backend/TextUtil.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/ObjectLookup.h"

namespace {

void deprecated(const std::string& function, const std::string& instead) {
    GroobaLua::luaTrace(function + " is deprecated! Use " + instead + " instead", false, true);
}

// The size is deduced, so argument lists of different lengths can be passed. The span only views
// args, which the caller keeps alive until the call returns.
template <std::size_t N>
rt::Value call(const rt::Value& target, const char* method, const std::array<rt::Value, N>& args) {
    return rt::callMethod(target, method, std::span<const rt::Value>(args));
}

const rt::StringMap& variables() { return rt::deref(MusicBeatState::getVariables()); }

// The value of a tag present in the map (a present null fails), or nothing.
bool tagged(const std::string& tag, rt::Value& value) {
    // Reading the value alone could not tell an absent tag from a present null. Absent gives false
    // and leaves value untouched; present null throws.
    if (!variables().exists(tag)) return false;
    value = variables().get(tag);
    if (value.isNull()) rt::throwNullReference();
    return true;
}

// Throws for anything but a script sprite and otherwise hands the value back, so it can be wrapped
// around the target of a property read.
rt::Value scriptSprite(const rt::Value& value) {
    if (!ObjectLookup::isScriptSprite(value)) rt::throwNullReference();
    return value;
}

rt::Ref<rt::Array> indices(const std::string& text) {
    auto list = rt::make<rt::Array>();
    // A piece that is no number becomes 0 instead of being dropped, so "0,1,x" gives 0, 1, 0 and
    // later entries keep their positions.
    for (const std::string& piece : LuaUtils::split(TextUtil::trim(text), ',')) list->push(rt::parseInt(piece).value_or(0));
    return list;
}

// Throws when no music is loaded, so the fade callbacks fail before they reach their warning.
OrbSound& music() { return rt::deref(rt::deref(OrbG::sound).music); }

}  // namespace

void DeprecatedFunctions::implement(GroobaLua& script) {
    script.addCallback("addAnimationByIndicesLoop", [](const LuaArgs& a) {
        deprecated("addAnimationByIndicesLoop", "addAnimationByIndices");
        // The fourth argument is forwarded unconverted, unlike in luaSpriteAddAnimationByIndices,
        // which parses it from text. The rate falls back to 24.
        return rt::Value(LuaUtils::addAnimByIndices(a.text(0, "null"), a.text(1, "null"), rt::Value(a.text(2, "null")),
                                                    a.any(3), a.integer(4, 24), true));
    });
    script.addCallback("objectPlayAnimation", [](const LuaArgs& a) {
        deprecated("objectPlayAnimation", "playAnim");
        const std::string name = a.text(0, "null");
        // The fixed false fills a slot for which scripts have no argument, between their third and
        // fourth.
        const std::array args{rt::Value(a.text(1, "null")), rt::Value(a.boolean(2)), rt::Value(false), rt::Value(a.integer(3))};
        const rt::Value value = ObjectLookup::tag(name);
        // A tag wins over a property of the same name on the target instance. A property that is
        // not an OrbSprite turns into null through the cast, so the callback returns false.
        const rt::Value target = value.isNull() ? rt::Value(rt::getProperty(LuaUtils::getTargetInstance(), name).as<OrbSprite>()) : value;
        if (target.isNull()) return rt::Value(false);
        call(rt::getProperty(target, "animation"), "play", args);
        return rt::Value(true);
    });
    script.addCallback("characterPlayAnim", [](const LuaArgs& a) {
        deprecated("characterPlayAnim", "playAnim");
        const std::string who = TextUtil::toLower(a.text(0, "null"));
        // Case is ignored but spaces are not: "DAD" finds dad, while " dad" ends at boyfriend like
        // every other unlisted name.
        const char* field = who == "dad" ? "dad" : who == "gf" || who == "girlfriend" ? "gf" : "boyfriend";
        const rt::Value character = rt::getProperty(rt::Value(static_cast<const rt::Object*>(PlayState::instance)), field);
        const std::string name = a.text(1, "null");
        // An absent character or an unknown animation name is passed over silently; playAnim is
        // reached only when both exist.
        if (!character.isNull() && call(character, "hasAnimation", std::array{rt::Value(name)}).toBool())
            call(character, "playAnim", std::array{rt::Value(name), rt::Value(a.boolean(2))});
        return rt::Value();
    });
    script.addCallback("luaSpriteMakeGraphic", [](const LuaArgs& a) {
        deprecated("luaSpriteMakeGraphic", "makeGraphic");
        // No sprite check here: makeGraphic is looked up by name on whatever object the tag holds.
        if (rt::Value value; tagged(a.text(0, "null"), value))
            call(value, "makeGraphic", std::array{rt::Value(a.integer(1)), rt::Value(a.integer(2)),
                                                  rt::Value(CoolUtil::colorFromString(a.text(3, "null")))});
        return rt::Value();
    });
    script.addCallback("luaSpriteAddAnimationByPrefix", [](const LuaArgs& a) {
        deprecated("luaSpriteAddAnimationByPrefix", "addAnimationByPrefix");
        if (rt::Value value; tagged(a.text(0, "null"), value)) {
            const std::string name = a.text(1, "null");
            call(rt::getProperty(scriptSprite(value), "animation"), "addByPrefix",
                 std::array{rt::Value(name), rt::Value(a.text(2, "null")), rt::Value(a.integer(3, 24)), rt::Value(a.boolean(4, true))});
            // Has to follow addByPrefix, because the name must be registered before it can be
            // played.
            LuaUtils::playIfIdle(value, name);
        }
        return rt::Value();
    });
    script.addCallback("luaSpriteAddAnimationByIndices", [](const LuaArgs& a) {
        deprecated("luaSpriteAddAnimationByIndices", "addAnimationByIndices");
        if (rt::Value value; tagged(a.text(0, "null"), value)) {
            const std::string name = a.text(1, "null");
            // Indices arrive as comma-separated text. The last flag is fixed at false, whereas the
            // prefix version reads it from the script and defaults to true.
            call(rt::getProperty(scriptSprite(value), "animation"), "addByIndices",
                 std::array{rt::Value(name), rt::Value(a.text(2, "null")), rt::Value(indices(a.text(3, ""))),
                            rt::Value(""), rt::Value(a.integer(4, 24)), rt::Value(false)});
            LuaUtils::playIfIdle(value, name);
        }
        return rt::Value();
    });
    script.addCallback("luaSpritePlayAnimation", [](const LuaArgs& a) {
        deprecated("luaSpritePlayAnimation", "playAnim");
        if (rt::Value value; tagged(a.text(0, "null"), value))
            call(rt::getProperty(value, "animation"), "play", std::array{rt::Value(a.text(1, "null")), rt::Value(a.boolean(2))});
        return rt::Value();
    });
    script.addCallback("setLuaSpriteCamera", [](const LuaArgs& a) {
        deprecated("setLuaSpriteCamera", "setObjectCamera");
        const std::string tag = a.text(0, "null");
        rt::Value value;
        if (!tagged(tag, value)) {
            GroobaLua::luaTrace("Lua sprite with tag: " + tag + " doesn't exist!");
            return rt::Value(false);
        }
        const rt::Value camera(LuaUtils::cameraFromString(a.text(1, "")));
        // Replaces the whole camera list with a single entry, so cameras assigned earlier are
        // lost.
        rt::setProperty(value, "cameras", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{camera})));
        return rt::Value(true);
    });
    script.addCallback("setLuaSpriteScrollFactor", [](const LuaArgs& a) {
        deprecated("setLuaSpriteScrollFactor", "setScrollFactor");
        rt::Value value;
        if (!tagged(a.text(0, "null"), value)) return rt::Value(false);
        // Both factors are set in one call on the existing scrollFactor object, which is not
        // replaced.
        call(rt::getProperty(value, "scrollFactor"), "set", std::array{rt::Value(a.number(1)), rt::Value(a.number(2))});
        return rt::Value(true);
    });
    script.addCallback("scaleLuaSprite", [](const LuaArgs& a) {
        deprecated("scaleLuaSprite", "scaleObject");
        rt::Value value;
        if (!tagged(a.text(0, "null"), value)) return rt::Value(false);
        call(rt::getProperty(scriptSprite(value), "scale"), "set", std::array{rt::Value(a.number(1)), rt::Value(a.number(2))});
        // Must come after the scale is set, since the hitbox is to match the new size.
        rt::callMethod(value, "updateHitbox", {});
        return rt::Value(true);
    });
    script.addCallback("getPropertyLuaSprite", [](const LuaArgs& a) {
        deprecated("getPropertyLuaSprite", "getProperty");
        const std::string tag = a.text(0, "null");
        // Bypasses tagged, so a missing tag gives an empty value and a present null is not
        // rejected at this point.
        if (!variables().exists(tag)) return rt::Value();
        rt::Value current = variables().get(tag);
        // Walks the path one step at a time: "scale.x" reads scale from the object, then x from
        // that result.
        for (const std::string& segment : LuaUtils::split(a.text(1, "null"), '.')) current = rt::getProperty(current, segment);
        return current;
    });
    script.addCallback("setPropertyLuaSprite", [](const LuaArgs& a) {
        deprecated("setPropertyLuaSprite", "setProperty");
        const std::string tag = a.text(0, "null");
        if (!variables().exists(tag)) {
            GroobaLua::luaTrace("setPropertyLuaSprite: Lua sprite with tag: " + tag + " doesn't exist!");
            return rt::Value(false);
        }
        // The new value is passed on as the script gave it, without conversion.
        LuaUtils::setGroupStuff(variables().get(tag), a.text(1, "null"), a.any(2));
        return rt::Value(true);
    });
    script.addCallback("musicFadeIn", [](const LuaArgs& a) {
        // The third argument is 1 when omitted. The fade comes before the warning, unlike in the
        // callbacks above.
        music().fadeIn(a.number(0), a.number(1), a.number(2, 1));
        GroobaLua::luaTrace("musicFadeIn is deprecated! Use soundFadeIn instead.", false, true);
        return rt::Value();
    });
    script.addCallback("musicFadeOut", [](const LuaArgs& a) {
        music().fadeOut(a.number(0), a.number(1));
        GroobaLua::luaTrace("musicFadeOut is deprecated! Use soundFadeOut instead.", false, true);
        return rt::Value();
    });
    script.addCallback("updateHitboxFromGroup", [](const LuaArgs& a) {
        const rt::Value container = rt::getProperty(LuaUtils::getTargetInstance(), a.text(0, "null"));
        if (container.isNull()) rt::throwNullReference();
        // The container may be a plain array or a group that keeps its items in "members"; list is
        // null for the latter. The script's index goes to get unchanged in both cases, and the
        // warning is traced for a plain array only.
        const rt::Array* list = container.asArray();
        const rt::Value item = list ? list->get(a.integer(1)) : rt::deref(rt::getProperty(container, "members").asArray()).get(a.integer(1));
        rt::callMethod(item, "updateHitbox", {});
        if (list) GroobaLua::luaTrace("updateHitboxFromGroup is deprecated! Use updateHitbox instead.", false, true);
        return rt::Value();
    });
}
