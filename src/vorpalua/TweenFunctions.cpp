/*
 * Registers the script functions that start and cancel tweens. Each start function finds its
 * target, builds the options and hands them to OrbTween. With a tag, the tween is stored in the
 * variables map through keep, so that it can be cancelled by name; without one it runs
 * unregistered. Completion callbacks take the entry out of the map and then call the play state's
 * scripts through callOnLuas. startTween takes its hook names from the script's options, while the
 * other functions use the fixed hook "onTweenCompleted".
 */
#include "vorpalua/TweenFunctions.h"

#include <array>
#include <cmath>
#include <functional>

#include "backend/CoolUtil.h"
#include "backend/MusicBeatState.h"
#include "backend/TextUtil.h"
#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/ColorTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"

namespace {

// A hook on the play state's Lua scripts; nothing without a play state.
void callOnLuas(const std::string& hook, std::initializer_list<rt::Value> args) {
    if (!PlayState::instance) return;
    rt::callMethod(rt::Value(static_cast<const rt::Object*>(PlayState::instance)), "callOnLuas",
                   std::array{rt::Value(hook), rt::Value(rt::make<rt::Array>(args))});
}

// Wraps a body as the one-argument function the tween options expect; a call without arguments
// hands the body null.
rt::Value callback(std::function<void(const rt::Value& tween)> body) {
    return rt::Value(rt::makeFunction("tweenCallback", 1, [body = std::move(body)](std::span<const rt::Value> args) {
        body(args.empty() ? rt::Value() : args[0]);
        return rt::Value();
    }));
}

rt::Value options(const std::string& ease, const rt::Value& onComplete = {}) {
    auto record = rt::make<rt::Record>();
    record->set("ease", LuaUtils::getTweenEaseByString(ease));
    // The field is left out when there is no callback, as for untagged tweens.
    if (!onComplete.isNull()) record->set("onComplete", onComplete);
    return rt::Value(record);
}

// The options of a tagged tween: its ease, and a completion that unregisters it from the map it
// was started in and then runs the hook.
rt::Value taggedOptions(const std::string& ease, const std::string& key, std::function<void()> hook) {
    // The map is fetched when the tween is started and held by the callback, so completion removes
    // the key from this map even if getVariables gives another one by then.
    const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
    if (!variables) rt::throwNullReference();
    return options(ease, callback([variables, key, hook = std::move(hook)](const rt::Value&) {
                       // Must come before the hook: a script may start a tween with the same tag
                       // inside it, and a later removal would drop that new entry.
                       variables->remove(key);
                       hook();
                   }));
}

void keep(const std::string& key, const rt::Value& tween) { rt::deref(MusicBeatState::getVariables()).set(key, tween); }

rt::Value fieldRecord(const char* field, const rt::Value& value) {
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{field, value}}));
}

rt::Value keyOrNil(const std::optional<std::string>& key) { return key ? rt::Value(*key) : rt::Value(); }

// The camera path of doTweenZoom: the play state's three cameras by their short names, a camera
// of the script-variables map by its name, else the game camera.
std::string cameraPath(const std::string& camera) {
    // The short names match in any case, so "HUD" gives "camHUD". The map lookup below uses the
    // name as written, so a script's own camera must be spelled exactly.
    const std::string name = TextUtil::toLower(camera);
    if (name == "camgame" || name == "game") return "camGame";
    if (name == "camhud" || name == "hud") return "camHUD";
    if (name == "camother" || name == "other") return "camOther";
    const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
    return variables && variables->get(camera).as<OrbCamera>() ? camera : "camGame";
}

// Takes tag, path, values, duration and an options table. The options name Lua functions to call,
// so they can't go to the tween as they are; each name is wrapped in a callback.
rt::Value startTween(const LuaArgs& a) {
    const std::optional<std::string> tag = a.text(0);
    const std::string vars = a.text(1, "null");
    const rt::Value target = LuaUtils::tweenPrepare(tag ? rt::Value(*tag) : rt::Value(), vars);
    if (target.isNull()) {
        GroobaLua::luaTrace("startTween: Couldnt find object: " + vars, false, false, GroobaLua::kRed);
        return rt::Value();
    }
    if (!a.has(2)) {
        GroobaLua::luaTrace("startTween: No values on 2nd argument!", false, false, GroobaLua::kRed);
        return rt::Value();
    }
    const rt::Value record = LuaUtils::getLuaTween(a.any(4));
    const std::optional<std::string> key = tag ? std::optional("tween_" + LuaUtils::formatVariable(*tag)) : std::nullopt;
    // Stays null when the script gives no options, and then no hooks are called.
    rt::Value settings;
    if (!record.isNull()) {
        const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
        // Passes the key (nil without a tag) and the path to the named Lua function. A null name
        // means the script did not ask for that hook.
        const auto hook = [key, vars](const rt::Value& name) {
            if (!name.isNull()) callOnLuas(name.toString(), {keyOrNil(key), rt::Value(vars)});
        };
        auto built = rt::make<rt::Record>();
        for (const char* copied : {"type", "ease", "startDelay", "loopDelay"}) built->set(copied, rt::getField(record, copied));
        // The record is captured and the name is read from it each time the callback runs.
        built->set("onStart", callback([hook, record](const rt::Value&) { hook(rt::getField(record, "onStart")); }));
        built->set("onUpdate", callback([hook, record](const rt::Value&) { hook(rt::getField(record, "onUpdate")); }));
        // Only a one-shot tween is unregistered here. A looping tween can complete a pass and go
        // on, so its entry must stay for it to be cancelled by tag. As in taggedOptions, removal
        // comes before the hook.
        built->set("onComplete", callback([hook, record, key, variables](const rt::Value& tween) {
                       if (key && variables && rt::getField(tween, "type").toInt() == OrbTween::ONESHOT)
                           variables->remove(*key);
                       hook(rt::getField(record, "onComplete"));
                   }));
        settings = rt::Value(built);
    }
    const rt::Value tween(OrbTween::tween(target, a.any(2), a.number(3), settings));
    // An untagged tween is already running at this point; it is just not registered, and the
    // script gets nil.
    if (!key) return rt::Value();
    keep(*key, tween);
    // Gives back the tag as written, where the other tween functions give the map key.
    return rt::Value(*tag);
}

rt::Value doTweenColor(const LuaArgs& a) {
    const std::optional<std::string> tag = a.text(0);
    const std::string vars = a.text(1, "null");
    const rt::Value target = LuaUtils::tweenPrepare(tag ? rt::Value(*tag) : rt::Value(), vars);
    if (target.isNull()) {
        GroobaLua::luaTrace("doTweenColor: Couldnt find object: " + vars, false, false, GroobaLua::kRed);
        return rt::Value();
    }
    // Turns the 0 to 1 alpha into a byte: 0.5 * 255 = 127.5 rounds to 128, and 1.2 gives 306,
    // which is clamped to 255.
    const double alpha = std::clamp(std::round(rt::getProperty(target, "alpha").toFloat() * 255), 0.0, 255.0);
    // Builds the start colour as ARGB. The mask clears the top byte so that the alpha can fill it:
    // colour 0xFF8800 with alpha byte 128 (0x80) gives 0x80FF8800. The shift is done unsigned, as
    // the result may use the sign bit.
    const auto from = static_cast<int32_t>((static_cast<uint32_t>(rt::getProperty(target, "color").toInt()) & 0xFFFFFF) |
                                           (static_cast<uint32_t>(alpha) << 24));
    const int32_t to = CoolUtil::colorFromString(a.text(2, "null"));
    const std::string ease = a.text(4, "linear");
    const rt::Ref<rt::Object> sprite(target.as<OrbSprite>());
    if (!tag) {
        OrbTween::color(sprite, a.number(3), from, to, options(ease));
        return rt::Value();
    }
    const std::string key = LuaUtils::formatVariable("tween_" + *tag);
    // The hook receives the tag as the script wrote it, not the prefixed key. It is copied because
    // the hook runs after this function has returned.
    const std::string tagText = *tag;
    keep(key, rt::Value(OrbTween::color(sprite, a.number(3), from, to, taggedOptions(ease, key, [tagText, vars] {
                                            callOnLuas("onTweenCompleted", {rt::Value(tagText), rt::Value(vars)});
                                        }))));
    return rt::Value(key);
}

}  // namespace

// An empty result has two meanings: the target was not found, which is traced under funcName, or
// the tween was started without a tag.
std::optional<std::string> TweenFunctions::oldTweenFunction(const std::optional<std::string>& tag,
                                                            const std::string& vars, const rt::Value& values,
                                                            double duration, const std::string& ease,
                                                            const std::string& funcName) {
    const rt::Value target = LuaUtils::tweenPrepare(tag ? rt::Value(*tag) : rt::Value(), vars);
    if (target.isNull()) {
        GroobaLua::luaTrace(funcName + ": Couldnt find object: " + vars, false, false, GroobaLua::kRed);
        return std::nullopt;
    }
    if (!tag) {
        // Without a tag there is no completion callback, so "onTweenCompleted" is not called.
        OrbTween::tween(target, values, duration, options(ease));
        return std::nullopt;
    }
    const std::string key = LuaUtils::formatVariable("tween_" + *tag);
    const std::string tagText = *tag;
    keep(key, rt::Value(OrbTween::tween(target, values, duration, taggedOptions(ease, key, [tagText, vars] {
                                            callOnLuas("onTweenCompleted", {rt::Value(tagText), rt::Value(vars)});
                                        }))));
    return key;
}

std::optional<std::string> TweenFunctions::noteTweenFunction(const std::optional<std::string>& tag, int32_t note,
                                                             const rt::Value& values, double duration,
                                                             const std::string& ease) {
    // Receptors belong to the play state, so without one the call does nothing and traces no
    // message.
    if (!PlayState::instance) return std::nullopt;
    const rt::Value game(static_cast<const rt::Object*>(PlayState::instance));
    const rt::Value receptors = rt::getProperty(game, "strumLineNotes");
    const rt::Array* members = receptors.isNull() ? nullptr : rt::getProperty(receptors, "members").asArray();
    // The lane wraps by the receptor count: with none, the remainder fails with "Mod by 0 Error.".
    const int32_t lane = rt::intMod(note, members ? members->length() : 0);
    // Reading members needs no null check: a null list counts as 0 receptors, and the remainder
    // above has then already failed. With 8 receptors, note 9 wraps to lane 1.
    const rt::Value receptor = members->get(lane);
    if (receptor.isNull()) return std::nullopt;
    if (!tag) {
        OrbTween::tween(receptor, values, duration, options(ease));
        return std::nullopt;
    }
    const std::string key = LuaUtils::formatVariable("tween_" + *tag);
    // The target comes from the receptor list and not through tweenPrepare, so an earlier tween of
    // this tag is cancelled here.
    LuaUtils::cancelTween(key);
    const std::string tagText = *tag;
    // The hook gets just the tag, as there is no object path to report.
    keep(key, rt::Value(OrbTween::tween(receptor, values, duration, taggedOptions(ease, key, [tagText] {
                                            callOnLuas("onTweenCompleted", {rt::Value(tagText)});
                                        }))));
    return key;
}

void TweenFunctions::implement(GroobaLua& script) {
    script.addCallback("startTween", startTween);
    // The four functions differ in the field they tween, so each captures its own name and field;
    // the name also heads the message for a missing object.
    for (const auto& [name, field] : std::array<std::pair<const char*, const char*>, 4>{
             {{"doTweenX", "x"}, {"doTweenY", "y"}, {"doTweenAngle", "angle"}, {"doTweenAlpha", "alpha"}}})
        script.addCallback(name, [name, field](const LuaArgs& a) {
            return keyOrNil(oldTweenFunction(a.text(0), a.text(1, "null"), fieldRecord(field, a.any(2)), a.number(3),
                                             a.text(4, "linear"), name));
        });
    // The resolved camera path is what the hook receives: a tagged zoom of "hud" reports "camHUD".
    script.addCallback("doTweenZoom", [](const LuaArgs& a) {
        return keyOrNil(oldTweenFunction(a.text(0), cameraPath(a.text(1, "null")), fieldRecord("zoom", a.any(2)),
                                         a.number(3), a.text(4, "linear"), "doTweenZoom"));
    });
    script.addCallback("doTweenColor", doTweenColor);
    // The second argument is a receptor number here, not a path, and no function name is captured
    // because noteTweenFunction traces no message.
    for (const auto& [name, field] : std::array<std::pair<const char*, const char*>, 5>{
             {{"noteTweenX", "x"}, {"noteTweenY", "y"}, {"noteTweenAngle", "angle"}, {"noteTweenAlpha", "alpha"},
              {"noteTweenDirection", "direction"}}})
        script.addCallback(name, [field](const LuaArgs& a) {
            return keyOrNil(noteTweenFunction(a.text(0), a.integer(1), fieldRecord(field, a.any(2)), a.number(3),
                                              a.text(4, "linear")));
        });
    script.addCallback("cancelTween", [](const LuaArgs& a) {
        LuaUtils::cancelTween(a.text(0, "null"));
        return rt::Value();
    });
}
