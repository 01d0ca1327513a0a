/*
 * Fills a script interpreter with its starting names in three passes: classes, then native
 * functions, then plain values. Most functions are small lambdas that read their arguments through
 * rt::Args and look up game statics when they are called, so they follow the game as it changes.
 * The input functions share helpers that turn a name into a state on the keyboard, a gamepad or
 * the controls. Functions that depend on the script itself hold a shared handle instead and test
 * it on each call. Plain values are read once, while the preset runs.
 */
#include <algorithm>
#include <cctype>

#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Controls.h"
#include "backend/Countdown.h"
#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "backend/VorpaCamera.h"
#include "objects/Alphabet.h"
#include "objects/Character.h"
#include "objects/Note.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/OrbSprite.h"
#include "orb/addons/display/OrbRuntimeShader.h"
#include "orb/math/OrbMath.h"
#include "orb/text/OrbText.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/util/OrbTimer.h"
#include "orbanimate/VorpaOrbAnimate.h"
#include "platform/filters/ShaderFilter.h"
#include "quorvex/hscript/Printer.h"
#include "quorvex/hscript/proxy/ProxyType.h"
#include "quorvex/rune/lib/StringTools.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "shaders/ErrorHandledRuntimeShader.h"
#include "states/PlayState.h"
#include "vorpalua/CustomOrbColor.h"
#include "vorpalua/File.h"
#include "vorpalua/FileSystem.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/HScript.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/ModSettings.h"
#include "vorpalua/llua/Lua_helper.h"

// The names every game script starts with: the classes, functions and values through which a
// mod's script reaches the game without importing anything.
namespace {

using rt::Value;

std::string lower(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative arguments,
    // which a plain char holding a non-ASCII byte can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The name and arity go into the function object along with the body; the body is moved, so
// captured handles are not copied again here.
Value fn(const char* name, int32_t arity, rt::NativeFn body) { return Value(rt::makeFunction(name, arity, std::move(body))); }

// The value of a key name on one of the keyboard's key lists.
Value keyState(const char* list, const Value& key) {
    // Two reads by name: first the list on the keyboard object, then the key on that list. The key
    // text is used as given, with no change of case, unlike the action names below.
    return rt::getProperty(rt::getProperty(Value(OrbG::keys), list), rt::Name(key.toString()));
}

// The action name the script functions test: the four lanes by their note actions, any other
// name as it stands (lower case).
std::string actionOf(const Value& name) {
    // A null name becomes empty text, so the lookup that follows gets a string in every case.
    // "LEFT" ends up as "note_left", while "Accept" ends up as "accept". Spaces are kept.
    const std::string n = lower(name.isNull() ? std::string() : name.toString());
    // The conditional operator binds loosest, so the whole chain of comparisons is its test and
    // not just the last one.
    return n == "left" || n == "down" || n == "up" || n == "right" ? "note_" + n : n;
}

// The active gamepad of an id, or null.
OrbGamepad* gamepadOf(const Value& id) { return OrbG::gamepads ? OrbG::gamepads->getByID(id.toInt()) : nullptr; }

// An axis of a gamepad's left or right stick; 0 without such a gamepad or stick.
double stickAxis(const rt::Args& a, bool yAxis) {
    const OrbGamepad* pad = gamepadOf(a.value(0));
    // The mapping is checked along with the pad because the stick is looked up through it on the
    // next lines.
    if (!pad || !pad->mapping) return 0;
    // The second argument picks the left stick when true, and it defaults to true, so a script may
    // pass just the gamepad id.
    const int32_t stickId = a.flag(1, true) ? OrbGamepadInputID::LEFT_ANALOG_STICK : OrbGamepadInputID::RIGHT_ANALOG_STICK;
    const OrbGamepadAnalogStick* stick = pad->mapping->getAnalogStick(stickId);
    if (!stick) return 0;
    // The raw readers take the stick object found in the mapping, not its id.
    return yAxis ? pad->getYAxisRaw(stick) : pad->getXAxisRaw(stick);
}

// Whether a button name holds true on one of a gamepad's button lists.
bool buttonState(const rt::Args& a, const char* list) {
    const OrbGamepad* pad = gamepadOf(a.value(0));
    if (!pad) return false;
    // The button name is the second argument and is used as a property name exactly as the script
    // wrote it.
    const Value held = rt::getProperty(rt::getProperty(Value(pad), list), rt::Name(a.str(1)));
    // Only a real boolean true counts. Any other kind of value answers false, so the script
    // functions built on this give a boolean for whatever name they are passed.
    return held.isBool() && held.rawBool();
}

// Whether any gamepad has the named input in a state (2 just pressed, 1 pressed, -1 just released).
bool anyGamepad(const Value& name, int32_t state) {
    // Without a gamepad manager the test stops at the first operand and answers false. The name
    // reaches fromString unchanged in case, whereas the Lua function of the same purpose converts
    // it to upper case first.
    return OrbG::gamepads && OrbG::gamepads->anyHasState(OrbGamepadInputID::fromString(name.toString()), state);
}

}  // namespace

// The base class goes first, so where a name is set by both, the one from this class is set last.
// The interpreter must exist by the time presetFunctions runs, since that takes a handle from it.
void HScript::preset() {
    Rune::preset();
    presetClasses();
    presetFunctions();
    presetValues();
}

// The name a script sees need not be the class's own: OrbColor gives CustomOrbColor and OrbAnimate
// gives VorpaOrbAnimate. Countdown goes through reflectEnum instead of staticClass; the null
// pointer passed there carries only the type.
void HScript::presetClasses() {
    // The type-reflection class that scripts use is the proxy of the runtime's reflection.
    set("Type", Value(quorvex::hscript::proxy::ProxyType::staticClass()));
    set("File", Value(File::staticClass()));
    set("FileSystem", Value(FileSystem::staticClass()));
    set("OrbG", Value(OrbG::staticClass()));
    set("OrbMath", Value(OrbMath::staticClass()));
    set("OrbSprite", Value(OrbSprite::staticClass()));
    set("OrbText", Value(OrbText::staticClass()));
    set("OrbCamera", Value(OrbCamera::staticClass()));
    set("VorpaCamera", Value(VorpaCamera::staticClass()));
    set("OrbTimer", Value(OrbTimer::staticClass()));
    set("OrbTween", Value(OrbTween::staticClass()));
    set("OrbEase", Value(OrbEase::staticClass()));
    set("OrbColor", Value(CustomOrbColor::staticClass()));
    set("Countdown", Value(reflectEnum(static_cast<Countdown*>(nullptr))));
    set("PlayState", Value(PlayState::staticClass()));
    set("Paths", Value(Paths::staticClass()));
    set("Conductor", Value(Conductor::staticClass()));
    set("ClientPrefs", Value(ClientPrefs::staticClass()));
    set("Achievements", Value(Achievements::staticClass()));
    set("Character", Value(Character::staticClass()));
    set("Alphabet", Value(Alphabet::staticClass()));
    set("Note", Value(Note::staticClass()));
    // Null in a build without script sub-states.
    set("CustomSubstate", quorvex::hscript::proxy::ProxyType::resolveClass("vorpalua.CustomSubstate"));
    set("OrbRuntimeShader", Value(OrbRuntimeShader::staticClass()));
    set("ErrorHandledRuntimeShader", Value(ErrorHandledRuntimeShader::staticClass()));
    set("ShaderFilter", Value(platform::ShaderFilter::staticClass()));
    set("StringTools", Value(quorvex::rune::lib::StringTools::staticClass()));
    set("OrbAnimate", Value(VorpaOrbAnimate::staticClass()));
}

// Lambdas with no capture work from game statics alone. The ones that need this script capture a
// shared handle and never the bare this pointer, so calling one after the script has gone does not
// follow a dangling pointer. New functions that touch the script should keep to that.
void HScript::presetFunctions() {
    set("setVar", fn("setVar", 2, [](std::span<const Value> a) {
        // The map is the one LuaUtils reads when it resolves names, so a variable set here is also
        // found by Lua property lookups. The value is returned so that the call can stand inside
        // an expression.
        MusicBeatState::getVariables()->set(rt::Args(a).str(0), rt::Args(a).value(1));
        return rt::Args(a).value(1);
    }));
    set("getVar", fn("getVar", 1, [](std::span<const Value> a) { return MusicBeatState::getVariables()->get(rt::Args(a).str(0)); }));
    set("removeVar", fn("removeVar", 1, [](std::span<const Value> a) { return Value(MusicBeatState::getVariables()->remove(rt::Args(a).str(0))); }));
    set("debugPrint", fn("debugPrint", 2, [](std::span<const Value> a) {
        const rt::Args args(a);
        // The literal is too large for a signed 32-bit integer; the cast keeps its bits and yields
        // -1. It applies when the script passes no colour.
        const Value colour = args.has(1) ? args.value(1) : Value(static_cast<int32_t>(0xFFFFFFFF));
        // Without a play state the line goes to the console alone.
        if (PlayState::instance) rt::callMethod(Value(PlayState::instance), "addTextToDebug", std::vector<Value>{args.value(0), colour});
        else rt::callValue(print(), args.value(0), Value());
        return Value();
    }));
    // The lambdas copy this shared pointer, which points at a cell holding the script pointer. The
    // cell lives as long as any lambda does, and a null inside it makes the call return null.
    const std::shared_ptr<HScript*> self = self_;
    set("getModSetting", fn("getModSetting", 2, [self](std::span<const Value> a) {
        const rt::Args args(a);
        const HScript* script = *self;
        if (!script) return Value();
        // The folder is chosen in order: the second argument, then the folder of the script's own
        // mod. When both are null the call reports an error at the script's current position and
        // returns null.
        Value mod = args.value(1);
        if (mod.isNull()) mod = script->modFolder;
        if (mod.isNull()) {
            rt::callValue(error(), Value("getModSetting: Argument #2 is null and script is not inside a packed Mod folder!"),
                          script->interp ? script->interp->posInfos() : Value());
            return Value();
        }
        return ModSettings::getModSetting(args.str(0), mod.toString());
    }));
    set("keyboardJustPressed", fn("keyboardJustPressed", 1, [](std::span<const Value> a) { return keyState("justPressed", rt::Args(a).value(0)); }));
    set("keyboardPressed", fn("keyboardPressed", 1, [](std::span<const Value> a) { return keyState("pressed", rt::Args(a).value(0)); }));
    set("keyboardReleased", fn("keyboardReleased", 1, [](std::span<const Value> a) { return keyState("justReleased", rt::Args(a).value(0)); }));
    set("anyGamepadJustPressed", fn("anyGamepadJustPressed", 1, [](std::span<const Value> a) { return Value(anyGamepad(rt::Args(a).value(0), 2)); }));
    set("anyGamepadPressed", fn("anyGamepadPressed", 1, [](std::span<const Value> a) { return Value(anyGamepad(rt::Args(a).value(0), 1)); }));
    set("anyGamepadReleased", fn("anyGamepadReleased", 1, [](std::span<const Value> a) { return Value(anyGamepad(rt::Args(a).value(0), -1)); }));
    set("gamepadAnalogX", fn("gamepadAnalogX", 2, [](std::span<const Value> a) { return Value(stickAxis(rt::Args(a), false)); }));
    set("gamepadAnalogY", fn("gamepadAnalogY", 2, [](std::span<const Value> a) { return Value(stickAxis(rt::Args(a), true)); }));
    set("gamepadJustPressed", fn("gamepadJustPressed", 2, [](std::span<const Value> a) { return Value(buttonState(rt::Args(a), "justPressed")); }));
    set("gamepadPressed", fn("gamepadPressed", 2, [](std::span<const Value> a) { return Value(buttonState(rt::Args(a), "pressed")); }));
    set("gamepadReleased", fn("gamepadReleased", 2, [](std::span<const Value> a) { return Value(buttonState(rt::Args(a), "justReleased")); }));
    set("keyJustPressed", fn("keyJustPressed", 1, [](std::span<const Value> a) { return Value(rt::deref(Controls::instance).justPressed(actionOf(rt::Args(a).value(0)))); }));
    set("keyPressed", fn("keyPressed", 1, [](std::span<const Value> a) { return Value(rt::deref(Controls::instance).pressed(actionOf(rt::Args(a).value(0)))); }));
    set("keyReleased", fn("keyReleased", 1, [](std::span<const Value> a) { return Value(rt::deref(Controls::instance).justReleased(actionOf(rt::Args(a).value(0)))); }));
    set("createGlobalCallback", fn("createGlobalCallback", 2, [](std::span<const Value> a) {
        // Delivery has two halves: Lua scripts already in the play state's list get the function
        // at once, and the shared map keeps it under the same name. List entries of another type,
        // or whose Lua state is absent or closed, are passed over.
        const rt::Args args(a);
        // Without a play state only the scripts started later receive it.
        if (PlayState::instance)
            for (const Value& entry : rt::deref(rt::getField(Value(PlayState::instance), "luaArray").asArray()).items)
                if (const GroobaLua* lua = entry.as<GroobaLua>(); lua && lua->lua && !lua->closed)
                    llua::Lua_helper::add_callback(lua->lua, args.str(0), args.value(1));
        // This runs with or without a play state, and a second call with the same name replaces
        // the entry.
        GroobaLua::customFunctions->set(args.str(0), args.value(1));
        return Value();
    }));
    set("createCallback", fn("createCallback", 3, [self](std::span<const Value> a) {
        const rt::Args args(a);
        const HScript* script = *self;
        if (!script) return Value();
        // A null third argument means the Lua script that owns this one. A third argument of some
        // other type casts to null and takes the same error path as having no parent.
        GroobaLua* lua = args.value(2).isNull() ? script->parentLua.get() : args.value(2).as<GroobaLua>();
        if (!lua) {
            rt::callValue(error(), Value("createCallback (" + args.str(0) + "): 3rd argument is null"),
                          script->interp ? script->interp->posInfos() : Value());
            return Value();
        }
        lua->addLocalCallback(args.str(0), args.value(1));
        return Value();
    }));
    // Writes the variables of this script's interpreter while it lives.
    const quorvex::hscript::InterpHandle handle = interp->handle();
    set("addZuboLibrary", fn("addZuboLibrary", 2, [handle](std::span<const Value> a) {
        const rt::Args args(a);
        const std::string name = args.str(0);
        const std::string package = args.str(1);
        // With the name "Foo", an empty package gives "Foo" and the package "a.b" gives "a.b.Foo".
        // The variable is set under the short name in both cases.
        const std::string path = package.empty() ? name : package + "." + name;
        // The handle is tested before the try block because both the assignment and the error
        // report go through it.
        if (!*handle) return Value();
        try {
            (*handle)->variables->set(name, quorvex::hscript::proxy::ProxyType::resolveClass(path));
        } catch (const rt::Error& e) {
            // Only errors of the interpreter's own type are turned into a printed message.
            // Anything else is rethrown unchanged to the caller of the script.
            const auto* err = e.value().as<quorvex::hscript::Error>();
            if (!err) throw;
            rt::callValue(error(), Value(quorvex::hscript::Printer::errorToString(err, false)), (*handle)->posInfos());
        }
        return Value();
    }));
}

// These are snapshots: "game" stays the state that was current when the preset ran, even after a
// state switch. The two sub-state values are null when that class is not registered, as staticOf
// answers null then. The Function_ names hold the marker texts, the form LuaUtils::isMarker
// compares a script's answer against.
void HScript::presetValues() {
    set("parentLua", Value(parentLua));
    set("this", Value(this));
    set("game", Value(OrbG::get_state()));
    set("controls", Value(Controls::instance));
    set("buildTarget", Value(LuaUtils::getBuildTarget()));
    set("customSubstate", LuaUtils::staticOf("vorpalua.CustomSubstate", "instance"));
    set("customSubstateName", LuaUtils::staticOf("vorpalua.CustomSubstate", "name"));
    set("Function_Stop", Value(LuaUtils::Function_Stop));
    set("Function_Continue", Value(LuaUtils::Function_Continue));
    set("Function_StopLua", Value(LuaUtils::Function_StopLua));
    set("Function_StopHScript", Value(LuaUtils::Function_StopHScript));
    set("Function_StopAll", Value(LuaUtils::Function_StopAll));
}
