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

OrbSprite* spriteOf(const std::string& obj) { return ObjectLookup::path(obj).as<OrbSprite>(); }

std::optional<std::string> sourceOf(const rt::Value& text) {
    return text.isNull() ? std::nullopt : std::optional<std::string>(text.toString());
}

// The elements of a Lua sequence read in the uniform's kind; null (which clears the uniform)
// for anything that is no sequence.
rt::Ref<rt::Array> valuesOf(const rt::Value& values, const std::function<rt::Value(const LuaArgs&, size_t)>& read) {
    const rt::Array* list = values.asArray();
    if (!list) return nullptr;
    const LuaArgs items(list->items);
    auto out = rt::make<rt::Array>();
    out->items.reserve(list->items.size());
    for (size_t i = 0; i < list->items.size(); ++i) out->push(read(items, i));
    return out;
}

// A uniform function: the shader of its first argument, or the not-runtime-shader message and
// the failure answer.
void addUniformFunction(GroobaLua& script, const std::string& name, const rt::Value& failure,
                        std::function<rt::Value(OrbRuntimeShader&, const LuaArgs&)> body) {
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

template <class T>
rt::Value optionalValue(const std::optional<T>& value) {
    return value ? rt::Value(*value) : rt::Value();
}

void implementUniforms(GroobaLua& script) {
    const rt::Value none;
    addUniformFunction(script, "getShaderBool", none, [](OrbRuntimeShader& s, const LuaArgs& a) {
        return optionalValue(s.getBool(a.text(1, "null")));
    });
    addUniformFunction(script, "getShaderBoolArray", none, [](OrbRuntimeShader& s, const LuaArgs& a) {
        return listValue(s.getBoolArray(a.text(1, "null")));
    });
    addUniformFunction(script, "getShaderInt", none, [](OrbRuntimeShader& s, const LuaArgs& a) {
        return optionalValue(s.getInt(a.text(1, "null")));
    });
    addUniformFunction(script, "getShaderIntArray", none, [](OrbRuntimeShader& s, const LuaArgs& a) {
        return listValue(s.getIntArray(a.text(1, "null")));
    });
    addUniformFunction(script, "getShaderFloat", none, [](OrbRuntimeShader& s, const LuaArgs& a) {
        return optionalValue(s.getFloat(a.text(1, "null")));
    });
    addUniformFunction(script, "getShaderFloatArray", none, [](OrbRuntimeShader& s, const LuaArgs& a) {
        return listValue(s.getFloatArray(a.text(1, "null")));
    });
    const rt::Value failed(false);
    addUniformFunction(script, "setShaderBool", failed, [](OrbRuntimeShader& s, const LuaArgs& a) {
        s.setBool(a.text(1, "null"), a.boolean(2));
        return rt::Value(true);
    });
    addUniformFunction(script, "setShaderBoolArray", failed, [](OrbRuntimeShader& s, const LuaArgs& a) {
        s.setBoolArray(a.text(1, "null"),
                       valuesOf(a.any(2), [](const LuaArgs& v, size_t i) { return rt::Value(v.boolean(i)); }));
        return rt::Value(true);
    });
    addUniformFunction(script, "setShaderInt", failed, [](OrbRuntimeShader& s, const LuaArgs& a) {
        s.setInt(a.text(1, "null"), a.integer(2));
        return rt::Value(true);
    });
    addUniformFunction(script, "setShaderIntArray", failed, [](OrbRuntimeShader& s, const LuaArgs& a) {
        s.setIntArray(a.text(1, "null"),
                      valuesOf(a.any(2), [](const LuaArgs& v, size_t i) { return rt::Value(v.integer(i)); }));
        return rt::Value(true);
    });
    addUniformFunction(script, "setShaderFloat", failed, [](OrbRuntimeShader& s, const LuaArgs& a) {
        s.setFloat(a.text(1, "null"), a.number(2));
        return rt::Value(true);
    });
    addUniformFunction(script, "setShaderFloatArray", failed, [](OrbRuntimeShader& s, const LuaArgs& a) {
        s.setFloatArray(a.text(1, "null"),
                        valuesOf(a.any(2), [](const LuaArgs& v, size_t i) { return rt::Value(v.number(i)); }));
        return rt::Value(true);
    });
    addUniformFunction(script, "setShaderSampler2D", failed, [](OrbRuntimeShader& s, const LuaArgs& a) {
        const rt::Ref<OrbGraphic> graphic = Paths::image(a.text(2, "null"));
        if (!graphic || !graphic->bitmap) return rt::Value(false);
        s.setSampler2D(a.text(1, "null"), graphic->bitmap);
        return rt::Value(true);
    });
}

}  // namespace

void ShaderFunctions::implement(GroobaLua& script) {
    script.addLocalCallback("initLuaShader", rt::Value(rt::makeFunction("initLuaShader", -1, [&script](std::span<const rt::Value> args) {
                                return rt::Value(script.initLuaShader(LuaArgs(args).text(0, "null")));
                            })));
    script.addLocalCallback("setSpriteShader", rt::Value(rt::makeFunction("setSpriteShader", -1, [&script](std::span<const rt::Value> args) {
                                const LuaArgs a(args);
                                if (!ClientPrefs::data->shaders) return rt::Value(false);
                                const std::string name = a.text(1, "null");
                                if (script.runtimeShaders->get(name).isNull() && !script.initLuaShader(name)) {
                                    GroobaLua::luaTrace("setSpriteShader: Shader " + name + " is missing!", false,
                                                        false, GroobaLua::kRed);
                                    return rt::Value(false);
                                }
                                OrbSprite* sprite = spriteOf(a.text(0, "null"));
                                if (!sprite) return rt::Value(false);
                                const rt::Array* sources = script.runtimeShaders->get(name).asArray();
                                sprite->shader = rt::make<ErrorHandledRuntimeShader>(
                                    name, sourceOf(sources ? sources->get(0) : rt::Value()),
                                    sourceOf(sources ? sources->get(1) : rt::Value()));
                                return rt::Value(true);
                            })));
    script.addCallback("removeSpriteShader", [](const LuaArgs& a) {
        OrbSprite* sprite = spriteOf(a.text(0, "null"));
        if (!sprite) return rt::Value(false);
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
    return rt::Ref<OrbRuntimeShader>(rt::Value(sprite->shader).as<OrbRuntimeShader>());
}

RT_REFLECT(ShaderFunctions, "vorpalua.ShaderFunctions", rt::Object) {
    r.staticMethod("getShader", &ShaderFunctions::getShader);
}
