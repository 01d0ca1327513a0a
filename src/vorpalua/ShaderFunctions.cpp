/*
 * Registers the shader functions on a script and sends all uniform access through one wrapper. A
 * sprite first gets its shader from setSpriteShader, which has initLuaShader fill the script's
 * runtimeShaders map when the name is not there yet. The uniform functions later find that shader
 * again by the sprite's path, through getShader. One UniformKind record per element type lets the
 * same getter and setter templates serve bool, int32_t and double. The two functions that use the
 * script's own map are local callbacks bound to that script.
 */
#include "vorpalua/ShaderFunctions.h"

#include <functional>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/OrbSprite.h"
#include "orb/graphics/OrbGraphic.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "shaders/ErrorHandledRuntimeShader.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/ObjectLookup.h"

namespace {

// Null when the path leads nowhere or to something other than a sprite, so callers test the
// pointer.
OrbSprite* spriteOf(const std::string& obj) { return ObjectLookup::path(obj).as<OrbSprite>(); }

// A null source has to stay absent instead of becoming text, so that the shader constructor can
// tell it from a given source.
std::optional<std::string> sourceOf(const rt::Value& text) {
    return text.isNull() ? std::nullopt : std::optional<std::string>(text.toString());
}

// A uniform function: the shader of its first argument, or the not-runtime-shader message and
// the failure answer.
void addUniformFunction(GroobaLua& script, const std::string& name, const rt::Value& failure,
                        std::function<rt::Value(OrbRuntimeShader&, const LuaArgs&)> body) {
    // The name, failure value and body are copied or moved into the closure, as it is called long
    // after this function has returned. The Ref holds the shader while the body runs, so a body
    // can take it as a plain reference.
    script.addCallback(name, [name, failure, body = std::move(body)](const LuaArgs& a) {
        const rt::Ref<OrbRuntimeShader> shader = ShaderFunctions::getShader(a.text(0, "null"));
        if (!shader) {
            GroobaLua::luaTrace(name + ": Shader is not OrbRuntimeShader!", false, false, GroobaLua::kRed);
            return failure;
        }
        return body(*shader, a);
    });
}

// A uniform's values; nil while it has none.
rt::Value listValue(const rt::Ref<rt::Array>& values) { return values && values->length() > 0 ? rt::Value(values) : rt::Value(); }

// The shader's operations on the uniforms of one element type, and how a Lua value reads as one.
template <class T>
struct UniformKind {
    // Middle part of the Lua names: "Int" yields getShaderInt, getShaderIntArray, setShaderInt and
    // setShaderIntArray.
    const char* name;
    std::optional<T> (OrbRuntimeShader::*get)(const std::string&);
    rt::Ref<rt::Array> (OrbRuntimeShader::*getArray)(const std::string&);
    void (OrbRuntimeShader::*set)(const std::string&, T);
    void (OrbRuntimeShader::*setArray)(const std::string&, const rt::Ref<rt::Array>&);
    // Takes an argument index and a fallback. The array setter also uses it on a list's items,
    // where the index is the element's position.
    T (LuaArgs::*read)(size_t, T) const;
};

// Each record must pair shader members and a LuaArgs reader of the same element type; the template
// parameter makes a mismatch a compile error.
constexpr UniformKind<bool> kBool{"Bool", &OrbRuntimeShader::getBool, &OrbRuntimeShader::getBoolArray,
                                  &OrbRuntimeShader::setBool, &OrbRuntimeShader::setBoolArray, &LuaArgs::boolean};
constexpr UniformKind<int32_t> kInt{"Int", &OrbRuntimeShader::getInt, &OrbRuntimeShader::getIntArray,
                                    &OrbRuntimeShader::setInt, &OrbRuntimeShader::setIntArray, &LuaArgs::integer};
constexpr UniformKind<double> kFloat{"Float", &OrbRuntimeShader::getFloat, &OrbRuntimeShader::getFloatArray,
                                     &OrbRuntimeShader::setFloat, &OrbRuntimeShader::setFloatArray, &LuaArgs::number};

// getShader<Kind> (obj, prop): the uniform's first value; getShader<Kind>Array: its values.
template <class T>
void addGetters(GroobaLua& script, const UniformKind<T>& kind) {
    // An empty optional becomes nil, so a script can tell a uniform without a value from one
    // holding false or 0.
    addUniformFunction(script, std::string("getShader") + kind.name, rt::Value(), [kind](OrbRuntimeShader& s, const LuaArgs& a) {
        const std::optional<T> value = (s.*kind.get)(a.text(1, "null"));
        return value ? rt::Value(*value) : rt::Value();
    });
    addUniformFunction(script, std::string("getShader") + kind.name + "Array", rt::Value(),
                       [kind](OrbRuntimeShader& s, const LuaArgs& a) { return listValue((s.*kind.getArray)(a.text(1, "null"))); });
}

// setShader<Kind> (obj, prop, value) and setShader<Kind>Array (obj, prop, values): true once the
// shader is found. Array values are a Lua sequence, each element read in the uniform's type;
// anything else clears the uniform.
template <class T>
void addSetters(GroobaLua& script, const UniformKind<T>& kind) {
    // A value left out is read with the fallback T(), which is false, 0 or 0.0.
    addUniformFunction(script, std::string("setShader") + kind.name, rt::Value(false), [kind](OrbRuntimeShader& s, const LuaArgs& a) {
        (s.*kind.set)(a.text(1, "null"), (a.*kind.read)(2, T()));
        return rt::Value(true);
    });
    addUniformFunction(script, std::string("setShader") + kind.name + "Array", rt::Value(false),
                       [kind](OrbRuntimeShader& s, const LuaArgs& a) {
                           // Stays null unless the third argument is a list, and that null is what
                           // clears the uniform. An empty list is passed on as an empty array
                           // instead.
                           rt::Ref<rt::Array> values;
                           if (const rt::Array* list = a.any(2).asArray()) {
                               // Wrapping the items as arguments lets the single-value reader
                               // convert each element: for {1, 2, 3} it is called with indexes 0,
                               // 1 and 2.
                               const LuaArgs items(list->items);
                               values = rt::make<rt::Array>();
                               for (size_t i = 0; i < list->items.size(); ++i) values->push(rt::Value((items.*kind.read)(i, T())));
                           }
                           (s.*kind.setArray)(a.text(1, "null"), values);
                           return rt::Value(true);
                       });
}

void implementUniforms(GroobaLua& script) {
    addGetters(script, kBool);
    addGetters(script, kInt);
    addGetters(script, kFloat);
    addSetters(script, kBool);
    addSetters(script, kInt);
    addSetters(script, kFloat);
    // Stands apart from the templates because its value is an image name that must first be
    // resolved to a bitmap.
    addUniformFunction(script, "setShaderSampler2D", rt::Value(false), [](OrbRuntimeShader& s, const LuaArgs& a) {
        const rt::Ref<OrbGraphic> graphic = Paths::image(a.text(2, "null"));
        // Without a bitmap the uniform is left as it was and the script gets false.
        if (!graphic || !graphic->bitmap) return rt::Value(false);
        s.setSampler2D(a.text(1, "null"), graphic->bitmap);
        return rt::Value(true);
    });
}

}  // namespace

void ShaderFunctions::implement(GroobaLua& script) {
    // The script is captured by reference here and in setSpriteShader, so neither function may be
    // called once the script object is gone.
    script.addLocalCallback("initLuaShader", rt::Value(rt::makeFunction("initLuaShader", -1, [&script](std::span<const rt::Value> args) {
                                return rt::Value(script.initLuaShader(LuaArgs(args).text(0, "null")));
                            })));
    script.addLocalCallback("setSpriteShader", rt::Value(rt::makeFunction("setSpriteShader", -1, [&script](std::span<const rt::Value> args) {
                                const LuaArgs a(args);
                                // With shaders turned off in the preferences nothing is looked up
                                // or loaded, and the sprite keeps what it has.
                                if (!ClientPrefs::data->shaders) return rt::Value(false);
                                const std::string name = a.text(1, "null");
                                // Sources already in the map are used as they are; initLuaShader
                                // runs just for a name that has no entry, and its failure ends the
                                // call.
                                if (script.runtimeShaders->get(name).isNull() && !script.initLuaShader(name)) {
                                    GroobaLua::luaTrace("setSpriteShader: Shader " + name + " is missing!", false,
                                                        false, GroobaLua::kRed);
                                    return rt::Value(false);
                                }
                                OrbSprite* sprite = spriteOf(a.text(0, "null"));
                                if (!sprite) return rt::Value(false);
                                // The map is read again because initLuaShader may have filled the
                                // entry a moment ago. Items 0 and 1 are the two sources, and
                                // either may be null.
                                const rt::Array* sources = script.runtimeShaders->get(name).asArray();
                                // A new object is built on each call, so two sprites given the
                                // same shader name do not share uniform values.
                                sprite->shader = rt::make<ErrorHandledRuntimeShader>(
                                    name, sourceOf(sources ? sources->get(0) : rt::Value()),
                                    sourceOf(sources ? sources->get(1) : rt::Value()));
                                return rt::Value(true);
                            })));
    script.addCallback("removeSpriteShader", [](const LuaArgs& a) {
        OrbSprite* sprite = spriteOf(a.text(0, "null"));
        if (!sprite) return rt::Value(false);
        // Only the sprite lets go of the shader; the sources stay in the script's map, so the
        // shader can be set again without loading them.
        sprite->shader = nullptr;
        return rt::Value(true);
    });
    implementUniforms(script);
}

rt::Ref<OrbRuntimeShader> ShaderFunctions::getShader(const std::string& obj) {
    const OrbSprite* sprite = spriteOf(obj);
    if (!sprite) {
        GroobaLua::luaTrace("Error on getting shader: Object " + obj + " not found", false, false, GroobaLua::kRed);
        return nullptr;
    }
    // The shader goes through a Value so that its class can be checked at run time; a null shader
    // or one of another class comes out as null.
    return rt::Ref<OrbRuntimeShader>(rt::Value(sprite->shader).as<OrbRuntimeShader>());
}

// Registers getShader under the class's dotted name so that it can be reached through reflection
// as well as from C++.
RT_REFLECT(ShaderFunctions, "vorpalua.ShaderFunctions", rt::Object) {
    r.staticMethod("getShader", &ShaderFunctions::getShader);
}
