#pragma once

#include <string>

#include "runtime/Reflect.h"

class GroobaLua;
class OrbRuntimeShader;

// The Lua functions of runtime shaders: loading a shader's sources for the calling script,
// giving a named sprite a new shader built from them or taking it off, and reading and writing
// the uniforms of a sprite's runtime shader by name.
class ShaderFunctions final : public rt::Object {
    RT_CLASS(ShaderFunctions);

public:
    ShaderFunctions() = delete;

    static void implement(GroobaLua& script);
    // The runtime shader of the sprite the path names; null when the sprite has none or one of
    // another kind, and after a message when no sprite is found.
    static rt::Ref<OrbRuntimeShader> getShader(const std::string& obj);
};
