#pragma once

class GroobaLua;

// The Lua functions of runtime shaders: loading a shader's sources for the calling script.
class ShaderFunctions {
public:
    ShaderFunctions() = delete;

    static void implement(GroobaLua& script);
};
