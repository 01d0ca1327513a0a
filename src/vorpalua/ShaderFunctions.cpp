#include "vorpalua/ShaderFunctions.h"

#include "runtime/Function.h"
#include "vorpalua/GroobaLua.h"

void ShaderFunctions::implement(GroobaLua& script) {
    script.addLocalCallback("initLuaShader", rt::Value(rt::makeFunction("initLuaShader", -1, [&script](std::span<const rt::Value> args) {
                                return rt::Value(script.initLuaShader(LuaArgs(args).text(0, "null")));
                            })));
}
